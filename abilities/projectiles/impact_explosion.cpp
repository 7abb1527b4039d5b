/*
 * Runs one area hit per launch from the pool. Explode arms the child's DamageSource, sets the
 * starting scale and starts the hit window; Tick advances that window and turns its changes into
 * switching the collider on, off, and at last the object itself.
 */
#include "abilities/projectiles/impact_explosion.h"

#include "abilities/utils.h"
#include "combat/damage_source.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"

#include <algorithm>

namespace Duskreach::Abilities::Projectiles {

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
        // Reset before arming, so that the reset cannot touch what this explosion is given.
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
    // The hitbox starts shut; Tick opens it when the window reports Opened.
    if (Engine::Collider* collider = explosionCollider_.get()) collider->SetEnabled(false);
    collisionDuration_ = skillData.collisionDuration;
    window_.Start(skillData);
}

void ImpactExplosion::Tick() {
    if (!window_.running()) return;
    const float dt = Engine::Time::deltaTime();
    if (expand_) {
        expandElapsed_ += dt;
        // Growth is counted from Explode and held at its end value: from scale 1 to 3 over 0.5
        // seconds with a linear ease, it is 2 after 0.25 seconds. Without a duration the full size
        // applies at once.
        const float t = collisionDuration_ > 0.f ? std::min(expandElapsed_ / collisionDuration_, 1.f) : 1.f;
        if (Engine::Object* damage = explosionDamage.get())
            damage->SetLocalScale(startRange_ + (endRange_ - startRange_) * Engine::Evaluate(ease_, t));
    }
    switch (window_.Advance(dt)) {
        case SkillObjects::HitWindow::Change::Opened:
            if (Engine::Collider* collider = explosionCollider_.get()) collider->SetEnabled(true);
            break;
        case SkillObjects::HitWindow::Change::Closed:
            if (Engine::Collider* collider = explosionCollider_.get()) collider->SetEnabled(false);
            break;
        case SkillObjects::HitWindow::Change::Ended: object().SetActive(false); break;
        case SkillObjects::HitWindow::Change::None: break;
    }
}

}  // namespace Duskreach::Abilities::Projectiles
