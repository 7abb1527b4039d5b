/*
 * Steps a thrown boomerang through its phases. InitializeBoomerang arms the dealer, switches the
 * object on and starts the outbound leg; Tick then ages the throw, moves the current leg and picks
 * the next phase. reachedTarget_ links the parts: a finished leg or an enemy contact sets it, Tick
 * reads it to begin the hover, and the contact handler reads it to let the thrower catch. The
 * throw ends by deactivating the object, and OnDisable clears the state for the next one.
 */
#include "abilities/projectiles/boomerang_projectile.h"

#include "abilities/targeting/targeting_strategy.h"
#include "combat/contact_damage_dealer.h"
#include "combat/entity_stats.h"
#include "combat/player_entity.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "foundation/audio/sound_effect_manager.h"

namespace Duskreach::Abilities::Projectiles {

void BoomerangProjectile::OnCreate() {
    if (!contactDamageDealer) contactDamageDealer = object().GetComponent<Combat::ContactDamageDealer>();
}

// The object must already stand at its launch point, since the distance and the first leg are
// measured from its present position.
void BoomerangProjectile::InitializeBoomerang(const DamageSkillData& skillData, Engine::Object* owner,
                                              Engine::Vec3 targetPosition, Engine::LayerMask layerMask,
                                              const Foundation::SoundEffectSO* loopSfx) {
    owner_ = owner;
    reachedTarget_ = false;
    targetPosition_ = targetPosition;
    skillData_ = skillData;
    loopSfx_ = loopSfx;

    if (Combat::ContactDamageDealer* dealer = contactDamageDealer.get()) {
        // The run's upgrade is injected into a clone, so the skill's own damage record stays as it
        // was for later throws.
        Combat::DamageParameters parameters = skillData.damageParameters.Clone();
        if (owner && owner->GetComponent<Combat::PlayerEntity>())
            if (const Foundation::RunController* run = Foundation::RunController::Current())
                if (const Combat::DamageParameters* upgrade = run->SkillDamageUpgrade(skillData.skillAction))
                    parameters.Inject(upgrade->Clone());
        // Without a stat sheet the dealer keeps what it was last armed with.
        if (Combat::EntityStats* stats = owner ? owner->GetComponent<Combat::EntityStats>() : nullptr)
            dealer->InitializeContactDamageDealer(stats, parameters, skillData.skillAction, skillData.passiveCategory,
                                                  Combat::ReactionType::None, 1.f);
        dealer->SetContactLayerMask(layerMask);
        dealer->SetContactCooldown(skillData.contactCooldown);
        dealer->SetImpactEffectOnContact(skillData.impactEffect);
        dealer->SetElement(skillData.GetElement(), 1.f, true);
        dealer->SetConditionOnContact(skillData.conditionParameters.get(), true);
    }

    object().SetActive(true);
    loopSound_.Kill();
    phase_ = Phase::Outbound;
    lifetime_ = 0.f;
    // Tick skips this frame, so neither lifetime nor movement uses a delta time that began before
    // the throw.
    launchFrame_ = Engine::Time::frameCount();
    const float distance = (targetPosition - object().position()).Magnitude();
    // At no speed it never gets there; its lifetime ends it.
    const float speed = skillData.motionSpeed;
    // Clearing the leg matters at zero speed, when no new one starts. Otherwise the duration is
    // distance over speed: 12 units at speed 8 take 1.5 seconds.
    leg_ = {};
    if (speed > 0.f) StartLeg(targetPosition, distance / speed, skillData.motionEase, true);
}

void BoomerangProjectile::StartLeg(Engine::Vec3 to, float duration, Engine::Ease ease, bool reachesTarget) {
    leg_ = Leg{.from = object().position(), .to = to, .duration = duration, .ease = ease, .active = true,
               .reachesTarget = reachesTarget};
}

// The position is worked out from the leg's fixed ends, not added up frame by frame. A leg without
// duration counts as complete on its first step.
void BoomerangProjectile::StepLeg(float dt) {
    if (!leg_.active) return;
    leg_.elapsed += dt;
    const float t = leg_.duration > 0.f ? leg_.elapsed / leg_.duration : 1.f;
    object().SetPosition(leg_.from + (leg_.to - leg_.from) * Engine::Evaluate(leg_.ease, t));
    if (t < 1.f) return;
    leg_.active = false;
    if (leg_.reachesTarget) reachedTarget_ = true;
}

void BoomerangProjectile::Tick() {
    if (phase_ == Phase::Idle || Engine::Time::frameCount() == launchFrame_) return;
    const float dt = Engine::Time::deltaTime();
    lifetime_ += dt;
    // Despite its name this limit runs from the throw, not from a collision, and it is tested
    // before any movement, in whichever phase the boomerang is.
    if (lifetime_ >= skillData_.afterCollisionTimer) {
        object().SetActive(false);
        return;
    }
    if (spinDegreesPerSecond != 0.f) object().SetRotationZ(object().rotationZ() - spinDegreesPerSecond * dt);
    // Legs step before the switch, so an arrival starts the hover in the same frame, and the push
    // after an enemy contact keeps moving the object while it hovers.
    StepLeg(dt);
    switch (phase_) {
        case Phase::Outbound:
            if (!reachedTarget_) break;
            if (loopSfx_)
                if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance())
                    loopSound_ = Engine::Routines::Start(*this, sounds->PlaySoundEffectOnLoop(loopSfx_, object().position()),
                                                         {.killOnDisable = true});
            hoverLeft_ = skillData_.collisionDuration;
            phase_ = Phase::Hovering;
            break;
        case Phase::Hovering:
            hoverLeft_ -= dt;
            if (hoverLeft_ > 0.f) break;
            // A push still under way must stop here, or it would write positions against the
            // return.
            leg_.active = false;
            returnSpeed_ = skillData_.motionSpeed;
            phase_ = Phase::Returning;
            // Falls through so that the return takes its first step in the frame the hover ends.
            [[fallthrough]];
        case Phase::Returning: {
            const Engine::Object* owner = owner_.get();
            if (!owner) {
                phase_ = Phase::Resting;
                break;
            }
            // The way back is measured anew from the owner's present position, so it follows a
            // moving thrower.
            const Engine::Vec3 to = owner->position() - object().position();
            const float distance = to.Magnitude();
            if (distance <= kRestDistance) {
                phase_ = Phase::Resting;
                break;
            }
            const float step = returnSpeed_ * dt;
            // A step that would pass the owner lands on it instead. Speed rises after the move: at
            // speed 10, acceleration 20 and 0.1 second frames, the steps are 1 and then 1.2 units.
            object().SetPosition(step >= distance ? owner->position() : object().position() + to * (step / distance));
            returnSpeed_ += skillData_.motionAcceleration * dt;
            break;
        }
        case Phase::Idle:
        case Phase::Resting:
            break;
    }
}

void BoomerangProjectile::OnTriggerEnter(Engine::Collider& other) {
    if (phase_ == Phase::Idle) return;
    // The flag keeps the thrower from catching it while it is still on its way out.
    if (reachedTarget_ && owner_ && &other.object() == owner_.get()) {
        object().SetActive(false);
        return;
    }
    if (!reachedTarget_ && other.CompareTag(Foundation::Settings::enemyTag)) {
        reachedTarget_ = true;
        const Engine::Vec3 along = Targeting::NormalizedOrZero(targetPosition_ - object().position());
        // The push goes on towards the aimed point: hit at x 2 with the aim at x 10, it ends at x
        // 6. It replaces the outbound leg, and as the flag is now set, later enemies no longer
        // redirect the flight.
        StartLeg(object().position() + along * kEnemyPushDistance, skillData_.collisionDuration, skillData_.ease, false);
    }
}

void BoomerangProjectile::OnDisable() {
    reachedTarget_ = false;
    phase_ = Phase::Idle;
    leg_.active = false;
    loopSound_.Kill();
}

}  // namespace Duskreach::Abilities::Projectiles
