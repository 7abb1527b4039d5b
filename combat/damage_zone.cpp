/*
 * Drives a zone's movement, lifetime, pull and sound, while contact damage is left to the
 * ContactDamageDealer on the same object. InitializeDamageZone activates the object and starts the
 * routines that its arguments ask for; pull, slide and scaling are started by separate calls. The
 * routines hold a handle to the zone and test it again after waiting, since the zone may be gone
 * by then. They share speed_ and scalingDuration_ with the set-up calls, and disabling the zone
 * ends them.
 */
#include "combat/damage_zone.h"

#include "engine/core/same_ignoring_case.h"

#include "combat/damage_skill_data.h"
#include "combat/contact_damage_dealer.h"
#include "combat/reaction_effect.h"
#include "engine/physics/collider.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/flow/tweens.h"
#include "engine/core/world.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "combat/utils.h"

#include <cctype>

namespace Duskreach::Combat {

using Engine::Vec2;
using Engine::Vec3;
using Foundation::GameStaticEvents;

void DamageZone::OnCreate() { contactDamageDealer_ = object().GetComponent<ContactDamageDealer>(); }

ContactDamageDealer* DamageZone::dealer() const { return contactDamageDealer_.get(); }

void DamageZone::OnEnable() {
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &DamageZone::HandleGameEvent));
    if (isToggleable && !toggleableString.empty()) {
        Keep(GameStaticEvents::OnToggleableAbilityActivated.Subscribe(this, &DamageZone::HandleToggle));
        Keep(GameStaticEvents::OnAbilityToggledOff.Subscribe(this, &DamageZone::HandleToggledOff));
    }
}

void DamageZone::OnDisable() {
    // A pooled zone may be reused without a scaling effect; clearing the duration keeps Lifetime
    // from shrinking it with a value from the previous use.
    scalingDuration_ = 0.f;
    // Roam and Follow have no stored handle to kill; they end through killOnDisable.
    damageZoneCoroutine_.Kill();
    attractionForceCoroutine_.Kill();
    zoneLoopSfxCoroutine_.Kill();
}

void DamageZone::InitializeDamageZoneEffects(EntityStats* creator, const DamageParameters& damageParameters,
                                             const Element* element, float chanceToApply,
                                             const ConditionParameters* conditionParameters, float contactCooldown,
                                             bool dealsDamage, Player::SkillAction skillAction,
                                             Player::PassiveCategory passiveCat, ReactionType reactionType) {
    ContactDamageDealer* d = dealer();
    // On an object without a contact dealer the zone can still move and pull, but this set-up does
    // nothing.
    if (!d) return;
    // Every player contact of a zone adds an action-chain stack.
    d->InitializeContactDamageDealer(creator, damageParameters, skillAction, passiveCat, reactionType, 1.f);
    d->SetElement(element, chanceToApply, true);
    d->SetConditionOnContact(conditionParameters, dealsDamage);
    d->SetContactCooldown(contactCooldown);
}

void DamageZone::InitializeDamageSkill(EntityStats* applier, const Abilities::DamageSkillData& skillData, Vec3 /*facing*/) {
    InitializeDamageZoneEffects(applier, Utils::UpgradedSkillDamage(skillData), skillData.GetElement(), 1.f, skillData.conditionParameters.get(),
                                skillData.contactCooldown, true, skillData.skillAction, skillData.passiveCategory,
                                ReactionType::None);
}

void DamageZone::InitializeDamageZone(Engine::Object* target, bool followsTarget, bool roaming, float roamingRadius,
                                      float speed, float duration, const Foundation::SoundEffectSO* loopSfx) {
    speed_ = speed;
    // A pooled zone starts afresh: a death seen in an earlier use must not keep it from following.
    isPlayerDead_ = false;
    // Activation comes before the routines start, because they are tied to the component being
    // enabled.
    object().SetActive(true);
    if (roaming) Engine::Routines::Start(*this, Roam(this, roamingRadius), {.killOnDisable = true});
    if (followsTarget && target)
        Engine::Routines::Start(*this, Follow(this, Engine::Handle<Engine::Object>(target)), {.killOnDisable = true});
    // A duration of zero or less starts no timer, and the zone stays until something else switches
    // it off.
    if (duration > 0.f) {
        // A timer left from an earlier call would otherwise end the new use too soon.
        damageZoneCoroutine_.Kill();
        damageZoneCoroutine_ = Engine::Routines::Start(*this, Lifetime(this, duration), {.killOnDisable = true});
    }
    zoneLoopSfxCoroutine_.Kill();
    zoneLoopSfxCoroutine_ = ReactionEffect::PlaySoundOnLoop(*this, loopSfx, object().position());
}

Engine::Routine DamageZone::Roam(Engine::Handle<DamageZone> self, float radius) {
    for (;;) {
        if (!self) co_return;
        const Foundation::RunController* run = Foundation::RunController::Current();
        // Roaming ends for good without a run, a current room or a positive speed. The speed test
        // also protects the division below.
        if (!run || !run->GetCurrentRoom() || self->speed_ <= 0.f) co_return;
        Engine::Object& zone = self->object();
        const Vec3 next = run->SuitablePositionInCurrentRoom(zone.position(), radius);
        // Time is distance over speed, so the pace is the same on long and short legs: 6 units at
        // speed 3 take 2 seconds. A change of speed_ counts from the next leg.
        const float seconds = (next - zone.position()).Magnitude() / self->speed_;
        Engine::Tween move = Engine::Tweens::Move(zone, next, seconds, {.ease = Engine::Ease::Linear});
        co_await move;
        // A zero-length move completes at once; give the frame back before the next pick.
        co_await Engine::NextFrame();
    }
}

Engine::Routine DamageZone::Follow(Engine::Handle<DamageZone> self, Engine::Handle<Engine::Object> target) {
    for (;;) {
        co_await Engine::NextFrame();
        if (!self || self->isPlayerDead_) co_return;
        const Engine::Object* t = target.get();
        // With its target gone the zone stays where it is and keeps checking each frame.
        if (!t) continue;
        Engine::Object& zone = self->object();
        const Vec2 toward = (t->position() - zone.position()).xy();
        // Scaling by the frame time makes the pace independent of frame rate: speed 4 and a frame
        // of 0.02 seconds give a step of 0.08 units. Only x and y change; the zone keeps its
        // depth.
        const Vec2 step = toward.Normalized() * (self->speed_ * Engine::Time::deltaTime());
        zone.SetPosition(zone.position() + Vec3(step));
    }
}

Engine::Routine DamageZone::Lifetime(Engine::Handle<DamageZone> self, float duration) {
    co_await Engine::WaitSeconds(duration);
    if (!self) co_return;
    // The shrink comes on top of the duration: 5 seconds of life and a scaling duration of 0.5
    // switch the zone off after about 5.5 seconds.
    if (self->scalingDuration_ > 0.f) {
        co_await Engine::Tweens::LocalScale(self->object(), Vec3{0.f, 0.f, 0.f}, self->scalingDuration_);
        if (!self) co_return;
    }
    // Deactivation runs OnDisable, which kills this very routine, so it has to stay the last step.
    self->object().SetActive(false);
}

void DamageZone::InitializeAttractionForce(float attractionForce, float radius, Engine::LayerMask layerMask) {
    // Only one pull runs at a time; a new call replaces the old force, radius and mask.
    attractionForceCoroutine_.Kill();
    attractionForceCoroutine_ = Engine::Routines::Start(*this, Pull(this, attractionForce, radius, layerMask),
                                                        {.segment = Engine::RoutineSegment::Physics, .killOnDisable = true});
}

Engine::Routine DamageZone::Pull(Engine::Handle<DamageZone> self, float force, float radius, Engine::LayerMask mask) {
    for (;;) {
        if (!self) co_return;
        Engine::Object& zone = self->object();
        auto& physics = zone.world().GetService<Engine::Physics>();
        const Vec2 center = zone.position().xy();
        // The member array is reused on every step and holds kPullBuffer entries. Only the first n
        // belong to this query; the rest may be left from earlier ones.
        const int n = physics.OverlapCircle(center, radius, self->colliders_, mask);
        for (int i = 0; i < n; ++i) {
            Engine::Collider* c = self->colliders_[static_cast<std::size_t>(i)];
            // With force 10, a collider 3 units left of the centre has direction (1, 0) and its
            // body receives (10, 0). Colliders without a body are skipped.
            if (Engine::Rigidbody* body = c->attachedRigidbody()) body->AddForce((center - c->center()).Normalized() * force);
        }
        co_await Engine::NextFrame();
    }
}

void DamageZone::StartMotionEffect(Vec3 motionDirection, float motionDuration, float range, Engine::Ease easeMode) {
    Engine::Object& zone = object();
    // The direction is not normalized, so its length counts too: (2, 0, 0) with range 3 moves the
    // zone 6 units.
    Engine::Tweens::Move(zone, zone.position() + motionDirection * range, motionDuration, {.ease = easeMode});
}

void DamageZone::StartScalingEffect(Vec3 startScale, Vec3 endScale, float scalingDuration) {
    // Kept for Lifetime, which shrinks the zone over the same time as it grew.
    scalingDuration_ = scalingDuration;
    // The start scale is set first because the tween runs from the current scale.
    object().SetLocalScale(startScale);
    Engine::Tweens::LocalScale(object(), endScale, scalingDuration);
}

void DamageZone::HandleGameEvent(std::string_view name) {
    if (name == Foundation::Settings::characterDeath) isPlayerDead_ = true;
    // A revived player is followed again.
    else if (name == Foundation::Settings::characterRevive)
        isPlayerDead_ = false;
}

void DamageZone::HandleToggle(const std::string& name, bool isActive, Player::SkillAction /*skill*/) {
    if (Engine::SameIgnoringCase(name, toggleableString)) object().SetActive(isActive);
}

void DamageZone::HandleToggledOff(Player::SkillAction /*skill*/) { object().SetActive(false); }

}  // namespace Duskreach::Combat
