#pragma once
// The look of an enemy kind, put on a pooled body at each spawn: its figure (a generated shape
// until the kind has art), scales and offsets, body mass and colliders, its damage rig and its
// sounds. Designer data: sounds are asset addresses.
#include "combat/damage_parameters.h"
#include "engine/core/math.h"
#include "engine/save/json.h"

#include <memory>
#include <string>

namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Enemies {

// The enemy's damage rig: the hitbox its melee actions swing and the point its shots leave
// from, copied onto the body as "DamageColliderRotationPoint".
struct EnemyCollidersDef {
    float meleeReach = 0.8f;   // the hitbox's distance from the body
    float meleeRadius = 0.7f;
    Engine::Vec2 firePoint{0.f, 0.4f};
    // The hit of the kind's own actions: the melee swing and the ground strike of a cast.
    Combat::DamageParameters damage{.multiplier = 1.f};
};

class EnemyPrefabConfig {
public:
    // The generated figure: "Capsule", "Circle", "Box" or "Diamond".
    std::string shape = "Capsule";
    Engine::Vec2 figureSize{0.7f, 0.9f};
    Engine::Color figureColor{0.8f, 0.3f, 0.3f, 1.f};
    Engine::Vec3 prefabScale{1.f, 1.f, 1.f};
    Engine::Vec3 statusOffset{0.f, 1.1f, 0.f};
    Engine::Vec3 hitBoxesScale{1.f, 1.f, 1.f};
    Engine::Vec3 shadowScale{1.f, 1.f, 1.f};
    Engine::Vec3 shadowOffset{0.f, -0.15f, 0.f};
    float rigidbodyMass = 64.f;
    // The kind spawns on the boss body (a boss brain and the boss states).
    bool bossBody = false;
    Engine::Vec2 capsuleColliderSize{0.5f, 0.7f};
    float circleColliderRadius = 0.3f;
    EnemyCollidersDef enemyColliders;
    std::shared_ptr<const Foundation::SoundEffectSO> deathSfx;
    std::shared_ptr<const Foundation::SoundEffectSO> hitSfx;
    std::shared_ptr<const Foundation::SoundEffectSO> critHitSfx;
};

void from_json(const Engine::Json& json, EnemyPrefabConfig& config);

}  // namespace Duskreach::Enemies
