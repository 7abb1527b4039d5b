#include "abilities/skill_objects/circle_aoe_visual_effect.h"

#include "abilities/utils.h"
#include "combat/damage_skill_data.h"
#include "combat/damage_source.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/shape_colliders.h"

namespace Duskreach::Abilities::SkillObjects {

namespace {
constexpr float kTimeSlack = 1e-4f;
constexpr float kZeroFacing = 1e-10f;
}  // namespace

void CircleAoeVisualEffect::OnCreate() {
    damageSource_ = object().GetComponent<Combat::DamageSource>();
    collider_ = object().GetComponent<Engine::PolygonCollider>();
}

void CircleAoeVisualEffect::OnStart() {
    if (Engine::PolygonCollider* collider = collider_.get()) collider->SetEnabled(false);
}

Engine::Object* CircleAoeVisualEffect::GetGameObject() { return &object(); }

bool CircleAoeVisualEffect::colliderOpen() const {
    const Engine::PolygonCollider* collider = collider_.get();
    return collider && collider->enabled();
}

void CircleAoeVisualEffect::InitializeDamageSkill(Combat::EntityStats* applier, const DamageSkillData& skillData,
                                                  Engine::Vec3 facingDirection) {
    if (Combat::DamageSource* source = damageSource_.get()) {
        source->ResetDamageEffects();
        Utils::SetDamageSource(*source, applier, skillData);
    }
    // The tilt of the view is drawn, not simulated: only the facing turns the object.
    if (facingDirection.x * facingDirection.x + facingDirection.y * facingDirection.y + facingDirection.z * facingDirection.z >=
        kZeroFacing)
        object().SetRotationZ(Utils::GetAngleFromVector(facingDirection));
    object().SetActive(true);
    if (Engine::PolygonCollider* collider = collider_.get()) collider->SetEnabled(false);
    initialDelay_ = skillData.initialDelay;
    collisionDuration_ = skillData.collisionDuration;
    afterCollisionTimer_ = skillData.afterCollisionTimer;
    phase_ = Phase::Waiting;
    elapsed_ = 0.f;
}

void CircleAoeVisualEffect::Tick() {
    if (phase_ == Phase::Idle) return;
    elapsed_ += Engine::Time::deltaTime();
    Engine::PolygonCollider* collider = collider_.get();
    switch (phase_) {
        case Phase::Waiting:
            if (initialDelay_ > 0.f && elapsed_ + kTimeSlack < initialDelay_) return;
            if (collider) collider->SetEnabled(true);
            phase_ = Phase::Hitting;
            elapsed_ = 0.f;
            return;
        case Phase::Hitting:
            if (elapsed_ + kTimeSlack < collisionDuration_) return;
            if (collider) collider->SetEnabled(false);
            phase_ = Phase::Lingering;
            elapsed_ = 0.f;
            return;
        case Phase::Lingering:
            if (elapsed_ + kTimeSlack < afterCollisionTimer_) return;
            phase_ = Phase::Idle;
            object().SetActive(false);
            return;
        case Phase::Idle: return;
    }
}

}  // namespace Duskreach::Abilities::SkillObjects
