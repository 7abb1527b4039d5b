#pragma once
// The straight-flying projectile, and the base of the kinds that steer or arc. A launcher takes
// it from the pool by its data's key and arms it through InitialiseProjectile; it then charges
// (when its kind has a charge time), flies along its direction until its range is used up, and
// ends by deactivating its object, which hands it back to its pool. Its DamageSource, armed at
// launch, deals the damage on its own trigger contacts; the projectile shows the impact, leaves
// the explosion of an upgraded kind and ends the flight. The flight step is plain arithmetic per
// frame: a shot allocates nothing once its pool is warm.
#include "combat/damage_parameters.h"
#include "combat/damage_skill_data.h"
#include "combat/element_type.h"
#include "combat/fireable.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <memory>
#include <optional>

namespace Duskreach::Engine {
class BoxCollider;
class CapsuleCollider;
class Collider;
class SpriteRenderer;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
class DamageSource;
}

namespace Duskreach::Abilities::Projectiles {

class BaseProjectile : public Engine::Component, public IFireable {
public:
    // Parts of the object; found on it and its children on creation when not wired.
    Engine::Handle<Engine::SpriteRenderer> mainSprite;
    Engine::Handle<Engine::SpriteRenderer> coreSprite;
    Engine::Handle<Combat::DamageSource> damageSource;
    Engine::Handle<Engine::CapsuleCollider> capsuleCollider;
    Engine::Handle<Engine::BoxCollider> boxCollider;

    void InitialiseProjectile(const ProjectileData* projectileData, Engine::Object* owner, Engine::Object* target,
                              Engine::Vec3 movingDirection,
                              const std::shared_ptr<const Combat::ConditionParameters>& conditionParameters,
                              Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                              const Combat::Element* element) override;
    Engine::Object* GetGameObject() override { return &object(); }

    void OnTriggerEnter(Engine::Collider& other) override;

    // Ends the flight: back to the pool, or destroyed for a kind that is not pooled.
    void DisableProjectile();
    // Leaves the explosion of the data at the position and ends the flight; nothing without the
    // owner's stat sheet.
    void ExplosionOnImpact(DamageSkillData& data, Engine::Vec3 position);
    // The data's current impact visual (and its sound); nothing for one without a visual.
    void PlayImpactEffect(Engine::Vec3 position);

    float speed() const { return speed_; }
    float remainingRange() const { return range_; }
    float chargeTimeLeft() const { return projectileChargeTime_; }
    Engine::Vec3 movingDirection() const { return movingDirection_; }
    const Combat::DamageParameters& damageParameters() const { return damageParameters_; }

protected:
    void OnCreate() override;
    void Tick() override;
    virtual void MoveProjectile(float dt);
    void SetDamageSource(const Combat::DamageParameters& parameters, Engine::Object* owner,
                         const std::shared_ptr<const Combat::ConditionParameters>& conditions, Player::SkillAction action,
                         Player::PassiveCategory category, const Combat::Element* element);

    const ProjectileData* projectileData_ = nullptr;
    // The kind outlives its launcher while this flies: an enemy's shot may still be in the air
    // when the enemy and its abilities are freed.
    std::shared_ptr<const ProjectileData> heldData_;
    Engine::ObjectHandle owner_;
    Engine::Vec3 movingDirection_{};

private:
    void ApplySpriteLook(bool charging);
    void SetCollider();

    float speed_ = 0.f;
    float acceleration_ = 0.f;
    float range_ = 0.f;
    float projectileChargeTime_ = 0.f;
    float chargeElapsed_ = 0.f;
    bool isProjectileMaterialSet_ = false;
    std::optional<DamageSkillData> skillData_;
    Combat::ElementType projectileElement_ = Combat::ElementType::None;
    Combat::DamageParameters damageParameters_;
};

}  // namespace Duskreach::Abilities::Projectiles
