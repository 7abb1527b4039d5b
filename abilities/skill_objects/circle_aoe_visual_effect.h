#pragma once
// A pooled damaging area a skill leaves: its hitbox opens after the skill's delay (or on the next
// frame), stays open for the collision time, and the object goes after the linger time. Timed by
// frames, so that spawning one allocates nothing once its pool is warm.
#include "combat/damageable_skill.h"
#include "abilities/skill_objects/hit_window.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Engine {
class PolygonCollider;
}
namespace Duskreach::Combat {
class DamageSource;
}

namespace Duskreach::Abilities::SkillObjects {

class CircleAoeVisualEffect : public Engine::Component, public IDamageableSkill {
public:
    void InitializeDamageSkill(Combat::EntityStats* applier, const DamageSkillData& skillData,
                               Engine::Vec3 facingDirection) override;
    Engine::Object* GetGameObject() override;
    bool colliderOpen() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void Tick() override;

private:
    Engine::Handle<Combat::DamageSource> damageSource_;
    Engine::Handle<Engine::PolygonCollider> collider_;
    HitWindow window_;
};

}  // namespace Duskreach::Abilities::SkillObjects
