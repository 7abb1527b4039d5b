#include "abilities/projectiles/impact_explosion.h"

#include "abilities/utils.h"
#include "combat/damage_source.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"

#include <algorithm>

namespace Duskreach::Abilities::Projectiles {

namespace {
constexpr float kTimeSlack = 1e-4f;
}

void ImpactExplosion::OnCreate() {
    if (Engine::Object* damage = explosionDamage.get()) {
        damageSource_ = damage->GetComponent<Combat::DamageSource>();
        explosionCollider_ = damage->GetComponent<Engine::Collider>();
    }
}

bool ImpactExplosion::colliderOpen() const {
    const Engine::Collider* collider = explosionCollider_.get();
    return collider && collider->enabled();
}

void ImpactExplosion::Explode(Combat::EntityStats* caster, const DamageSkillData& skillData) {
    if (Combat::DamageSource* source = damageSource_.get()) {
        source->ResetDamageEffects();
        Utils::SetDamageSource(*source, caster, skillData);
    }
    object().SetActive(true);
    expand_ = skillData.expandRange;
    startRange_ = skillData.startRange;
    endRange_ = skillData.endRange;
    ease_ = skillData.ease;
    expandElapsed_ = 0.f;
    if (expand_)
        if (Engine::Object* damage = explosionDamage.get()) damage->SetLocalScale(startRange_);
    if (Engine::Collider* collider = explosionCollider_.get()) collider->SetEnabled(false);
    initialDelay_ = skillData.initialDelay;
    collisionDuration_ = skillData.collisionDuration;
    afterCollisionTimer_ = skillData.afterCollisionTimer;
    phase_ = Phase::Waiting;
    elapsed_ = 0.f;
}

void ImpactExplosion::Tick() {
    if (phase_ == Phase::Idle) return;
    const float dt = Engine::Time::deltaTime();
    if (expand_) {
        expandElapsed_ += dt;
        const float t = collisionDuration_ > 0.f ? std::min(expandElapsed_ / collisionDuration_, 1.f) : 1.f;
        if (Engine::Object* damage = explosionDamage.get())
            damage->SetLocalScale(startRange_ + (endRange_ - startRange_) * Engine::Evaluate(ease_, t));
    }
    elapsed_ += dt;
    switch (phase_) {
        case Phase::Waiting:
            // Without a delay the hitbox opens on the next frame.
            if (initialDelay_ > 0.f && elapsed_ + kTimeSlack < initialDelay_) return;
            if (Engine::Collider* collider = explosionCollider_.get()) collider->SetEnabled(true);
            phase_ = Phase::Hitting;
            elapsed_ = 0.f;
            return;
        case Phase::Hitting:
            if (elapsed_ + kTimeSlack < collisionDuration_) return;
            if (Engine::Collider* collider = explosionCollider_.get()) collider->SetEnabled(false);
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

}  // namespace Duskreach::Abilities::Projectiles
