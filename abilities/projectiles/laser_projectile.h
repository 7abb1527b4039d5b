#pragma once
// The beam: it does not travel; it grows from its origin along its direction to the kind's
// range, stays for its lifetime, shrinks and switches itself off (back to its pool). It is drawn
// as a two-point line in its own frame or as a stretched sprite, may sweep through an angle
// while it lives, and hurts through a box collider that grows with it: every contactCooldown
// while something stays inside (ContactDamageDealer), or once per entry (DamageSource). Each
// shot resolves its own copy of the kind's damage, so the first owner's resolution never leaks
// into another shot of the same kind.
#include "combat/damage_parameters.h"
#include "combat/fireable.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/flow/tween.h"

#include <memory>
#include <utility>
#include <vector>

namespace Duskreach::Engine {
class BoxCollider;
class LineRenderer;
class SpriteRenderer;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
class ContactDamageDealer;
class DamageSource;
}  // namespace Duskreach::Combat

namespace Duskreach::Abilities::Projectiles {

class LaserProjectile : public Engine::Component, public IFireable {
public:
    // Parts of the object, found on it on creation when not wired. The start visual is a child
    // scaled up as the beam grows.
    Engine::Handle<Engine::LineRenderer> lineRenderer;
    Engine::Handle<Engine::SpriteRenderer> mainSprite;
    Engine::Handle<Engine::BoxCollider> boxCollider;
    Engine::Handle<Combat::ContactDamageDealer> contactDamageDealer;
    Engine::Handle<Combat::DamageSource> damageSource;
    Engine::ObjectHandle startVfx;

    void InitialiseProjectile(const ProjectileData* projectileData, Engine::Object* owner, Engine::Object* target,
                              Engine::Vec3 movingDirection,
                              const std::shared_ptr<const Combat::ConditionParameters>& conditionParameters,
                              Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                              const Combat::Element* element) override;
    Engine::Object* GetGameObject() override { return &object(); }
    // Growth, life and shrink of its data; 0 before its first launch.
    float GetLaserProjectileLifeTime() const;

    void OnTriggerStay(Engine::Collider& other) override;

    const Combat::DamageParameters& damageParameters() const { return damageParameters_; }
    const ProjectileData* projectileData() const { return projectileData_; }
    bool growing() const { return growing_; }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void SetDamage(Engine::Object* owner, const std::shared_ptr<const Combat::ConditionParameters>& conditions,
                   Player::SkillAction skillAction, Player::PassiveCategory passiveCategory,
                   const Combat::Element* element);
    void SetDirection(Engine::Vec3 movingDirection);
    void SetLook();
    void StartEffect();
    void ResizeCollider(float startLength, float endWidth, float length, float growth, float t);
    static Engine::Routine Beam(Engine::Handle<LaserProjectile> self);
    static Engine::Routine LineGrowth(Engine::Handle<LaserProjectile> self);
    static Engine::Routine LineShrink(Engine::Handle<LaserProjectile> self);
    static Engine::Routine SpriteGrowth(Engine::Handle<LaserProjectile> self);
    static Engine::Routine SpriteShrink(Engine::Handle<LaserProjectile> self);

    const ProjectileData* projectileData_ = nullptr;
    // Kept alive while the beam is on: its launcher may be freed first.
    std::shared_ptr<const ProjectileData> heldData_;
    Combat::DamageParameters damageParameters_;
    Engine::Vec2 colliderInitialSize_{};
    Engine::Vec2 colliderInitialOffset_{};
    bool lineRendererBased_ = true;
    bool growing_ = false;
    Engine::Tween sweep_;
    Engine::Tween startVfxTween_;
    Engine::RoutineHandle beam_;
    // When each touched body last showed its impact: once a contact cooldown, not every step.
    std::vector<std::pair<Engine::ObjectHandle, float>> lastImpacts_;
};

}  // namespace Duskreach::Abilities::Projectiles
