#pragma once
// The pooled area hit that an exploding projectile leaves where it touched an enemy: a child
// hitbox armed from the explosion's skill data, open for the skill's collision time after its
// delay, the object gone after the linger time. Timed by frames, not a routine, so that an
// explosion allocates nothing once its pool is warm.
#include "abilities/skill_objects/hit_window.h"
#include "combat/damage_skill_data.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace Duskreach::Engine {
class Collider;
}
namespace Duskreach::Combat {
class DamageSource;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Abilities::Projectiles {

class ImpactExplosion : public Engine::Component {
public:
    // The child carrying the DamageSource and its collider.
    Engine::ObjectHandle explosionDamage;

    void Explode(Combat::EntityStats* caster, const DamageSkillData& skillData);
    bool colliderOpen() const;

protected:
    void OnCreate() override;
    void Tick() override;

private:
    Engine::Handle<Combat::DamageSource> damageSource_;
    Engine::Handle<Engine::Collider> explosionCollider_;
    SkillObjects::HitWindow window_;
    float collisionDuration_ = 0.f;
    bool expand_ = false;
    Engine::Vec3 startRange_{1.f, 1.f, 1.f};
    Engine::Vec3 endRange_{1.f, 1.f, 1.f};
    Engine::Ease ease_ = Engine::Ease::Linear;
    float expandElapsed_ = 0.f;
};

}  // namespace Duskreach::Abilities::Projectiles
