#pragma once
// Small pieces every enemy move effect shares: rounding of shield and heal amounts, the user's
// enemy and health, the entities behind a set of colliders (each entity once), the gated attack
// sound and the designer fields they all read the same way.
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/save/json.h"
#include "foundation/resources/sound_effect_so.h"

#include <optional>
#include <span>
#include <vector>

namespace Duskreach::Engine {
class Object;
class Collider;
class Physics;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
class Health;
class CombatEvents;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Enemies {
class Enemy;
}

namespace Duskreach::Enemies::Effects {

// Nearest integer, ties to the even one (12.5 -> 12, 1.5 -> 2).
int RoundHalfEven(double value);

Engine::Physics& PhysicsOf(const Engine::Object& object);
Enemy* EnemyOf(Engine::Object* object);
// The live enemy on the object; none for a missing or dead one.
Enemy* LiveEnemyOf(Engine::Object* object);
Combat::Health* HealthOf(Engine::Object* object);
bool IsAlive(Engine::Object* object);

// The health behind a collider: on its own object or, for a hit box, the nearest parent with one.
Combat::Health* HealthBehind(const Engine::Collider& collider);

// The living entities behind the colliders, each once however many of its colliders were found,
// in the order first found. With onlyTriggers / onlyBodies the other kind of collider is skipped.
enum class ColliderKind { Any, Triggers, Bodies };
std::vector<Combat::Health*> DistinctLivingEntities(std::span<Engine::Collider* const> colliders, ColliderKind kind);

// An enemy attack sound: plays only while the attack-sound setting is on.
void PlayAttackSound(const std::optional<Foundation::SoundEffectSO>& sound, Engine::Vec3 position);
void PlaySound(const std::optional<Foundation::SoundEffectSO>& sound, Engine::Vec3 position);

Engine::LayerMask ReadMask(const Engine::Json& data, const char* member, Engine::LayerMask fallback);

}  // namespace Duskreach::Enemies::Effects
