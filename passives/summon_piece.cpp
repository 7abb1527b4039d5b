/*
 * Creates, moves, aims and removes the sprite pieces that passives show in the world, and finds
 * the point to aim at on an entity. The functions keep no state: the caller holds the handle from
 * creation until DropPiece and calls the movement helpers as needed.
 */
#include "passives/summon_piece.h"

#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/ranged_entity.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>

namespace Duskreach::Passives {

namespace {
// Above the floor, the bodies and the shots.
constexpr int kPieceSortingOrder = 14;
}

Engine::Object& MakePiece(Engine::World& world, const char* name, const PieceLook& look) {
    Engine::Object& piece = world.CreateObject(name, nullptr, false);
    piece.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = name, .shape = look.shape, .size = look.size, .color = look.fill, .outlineColor = look.outline,
                   .outlineWidth = 0.04f},
        .sortingOrder = kPieceSortingOrder});
    return piece;
}

// An object already being destroyed is not destroyed twice. The handle is cleared in either case,
// so calling this again does nothing.
void DropPiece(Engine::ObjectHandle& piece) {
    if (Engine::Object* o = piece.get(); o && !o->destroying()) o->world().Destroy(*o);
    piece = nullptr;
}

// From 5 units away with a step of 2, the object covers 2/5 of the way and the result is 3 * 3 =
// 9. A result of 0 means it has arrived.
float StepToward(Engine::Object& object, Engine::Vec3 point, float step) {
    const Engine::Vec3 at = object.position();
    const Engine::Vec3 d = point - at;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Landing exactly on the point avoids overshooting, and the tiny-length test keeps a near-zero
    // length out of the division below.
    if (length <= step || length <= 1e-6f) {
        object.SetPosition(point);
        return 0.f;
    }
    object.SetPosition(at + d * (step / length));
    const float left = length - step;
    return left * left;
}

void FaceToward(Engine::Object& object, Engine::Vec3 point) {
    const Engine::Vec3 d = point - object.position();
    // Too close in the plane to give a direction, so the present rotation stays.
    if (d.x * d.x + d.y * d.y < 1e-10f) return;
    // The pieces' long side is their y: point it along the way.
    object.SetRotationZ(std::atan2(d.y, d.x) * 57.29578f - 90.f);
}

// For a = (0, 0) and b = (0, 4) the piece sits at (0, 2) with rotation 90 - 90 = 0 and height 4.
// Length and angle ignore z.
void StretchBetween(Engine::Object& piece, Engine::Vec3 a, Engine::Vec3 b, float width) {
    const Engine::Vec3 d = b - a;
    piece.SetPosition((a + b) * 0.5f);
    piece.SetRotationZ(std::atan2(d.y, d.x) * 57.29578f - 90.f);
    if (auto* sr = piece.GetComponent<Engine::SpriteRenderer>()) sr->SetSize({width, std::sqrt(d.x * d.x + d.y * d.y)});
}

void SetPieceAlpha(Engine::Object& piece, float alpha) {
    if (auto* sr = piece.GetComponent<Engine::SpriteRenderer>()) sr->SetAlpha(alpha);
}

void SetPieceColor(Engine::Object& piece, Engine::Color color) {
    if (auto* sr = piece.GetComponent<Engine::SpriteRenderer>()) sr->SetColor(color);
}

// An entity with a ranged part supplies its own target point; otherwise its position is used.
Engine::Vec3 AimPointOf(const Combat::EntityStats& stats) {
    if (const Combat::IRangedEntity* ranged = stats.RangedEntity.get()) return ranged->GetRangedTarget();
    return stats.object().position();
}

Engine::Vec3 AimPointOf(const Combat::EnemyEntity& enemy) {
    if (const Combat::EntityStats* stats = enemy.entityStats.get()) return AimPointOf(*stats);
    return enemy.object().position();
}

}  // namespace Duskreach::Passives
