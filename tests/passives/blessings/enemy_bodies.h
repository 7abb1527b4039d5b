#pragma once
// Physics for the passive rig's enemy stand-ins, as the enemy template gives it: a body on the
// "Enemy" layer, a ground hurtbox child tagged "GroundHitbox" and a contact ledger. Both colliders
// are triggers, so the stand-ins never shove one another or the player.
#include "../passive_rig.h"
#include "combat/contact_damage_receiver.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"

namespace Duskreach::Testing {

inline Testing::EnemyStandIn& BodiedEnemy(PassiveRig& f, Engine::Vec3 at, float mass = 1.f, bool boss = false) {
    EnemyStandIn& e = f.Enemy(at);
    Engine::Object& o = e.object();
    o.SetLayer(Engine::LayerMask::NameToLayer("Enemy"));
    if (boss) o.SetTag(std::string(Foundation::Settings::bossTag));
    o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.mass = mass, .gravityScale = 0.f, .sleepMode = Engine::SleepMode::NeverSleep});
    o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
    o.AddComponent<Combat::ContactDamageReceiver>();
    Engine::Object& ground = f.rig.world.CreateObject("GroundHitbox", &o);
    ground.SetTag(std::string(Foundation::Settings::groundHitbox));
    ground.SetLayer(Engine::LayerMask::NameToLayer("GroundHitbox"));
    ground.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.3f, .isTrigger = true});
    return e;
}

}  // namespace Duskreach::Testing
