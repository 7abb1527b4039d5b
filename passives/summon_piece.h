#pragma once
// The flying and orbiting pieces of the summoning blessings and their enemy copies. Each user
// makes and keeps its own pieces for its whole life instead of taking them from a shared pool,
// so no other user can take a piece that is resting between two uses. A piece is a root object
// with one generated shape, a light fill with a dark outline so it reads on every floor.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace Duskreach::Engine {
class World;
}
namespace Duskreach::Combat {
class EnemyEntity;
class EntityStats;
}

namespace Duskreach::Passives {

struct PieceLook {
    Engine::Shape shape = Engine::Shape::Diamond;
    Engine::Vec2 size{0.25f, 0.6f};
    Engine::Color fill{1.f, 1.f, 1.f, 1.f};
    Engine::Color outline{0.05f, 0.05f, 0.1f, 1.f};
};

// A new piece, switched off, at the origin.
Engine::Object& MakePiece(Engine::World& world, const char* name, const PieceLook& look);
// Destroys the piece if it still exists.
void DropPiece(Engine::ObjectHandle& piece);

// Moves the object toward the point by at most step, never past it; the squared distance left.
float StepToward(Engine::Object& object, Engine::Vec3 point, float step);
// Lays a line piece (a box) from a to b, width wide.
void StretchBetween(Engine::Object& piece, Engine::Vec3 a, Engine::Vec3 b, float width);
// Sets the piece's fill alpha.
void SetPieceAlpha(Engine::Object& piece, float alpha);
void SetPieceColor(Engine::Object& piece, Engine::Color color);

// Turns the object's z rotation to point from it toward the point.
void FaceToward(Engine::Object& object, Engine::Vec3 point);

inline float DistanceSqr(Engine::Vec3 a, Engine::Vec3 b) {
    const Engine::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Where shots at the enemy go: its aim point, or its position without one.
Engine::Vec3 AimPointOf(const Combat::EnemyEntity& enemy);
// The same for any entity with a stat sheet.
Engine::Vec3 AimPointOf(const Combat::EntityStats& stats);

}  // namespace Duskreach::Passives
