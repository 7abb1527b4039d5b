/*
 * Turns conditions reported by the combat events into holds on the player: stun, freeze,
 * knock-back and root. Each hold is an entry in a shared set plus a timed routine. Applying one
 * goes through Begin, which asks the Character for permission, records the type and stops the
 * earlier routine; the new routine takes control away, waits and calls End. Input returns only
 * once CanAct finds no stun, freeze or knock-back left. A cleanse of everything or the death event
 * cuts all holds short through EndAll. Speed changes are merely passed on to the motion events.
 */
#include "player/character_crowd_control_states.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/motion_events.h"
#include "engine/core/object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/flow/tweens.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "combat/freeze_material.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "player/character_details_so.h"
#include "player/player_controller.h"

#include <cmath>

namespace Duskreach::Player {

using Combat::ConditionType;
using Foundation::FeedbackEffectType;
using Foundation::GameStaticEvents;

namespace {

// Base strength of a throw, before mass, random spread and the condition's own thrust are
// multiplied in.
constexpr float kKnockbackForce = 16.f;
// The freeze look starts and finishes at the low value and peaks at the high one.
constexpr float kFreezeFadeLow = -0.1f;
constexpr float kFreezeFadeHigh = 0.7f;

void Feedback(FeedbackEffectType type) { GameStaticEvents::InvokeFeedbackEffectActivatedEvent(type); }

}  // namespace

// The shader property is looked up once here, and every freeze look reuses the id.
CharacterCrowdControlStates::CharacterCrowdControlStates() : fadeAmount_(Engine::Shader::PropertyToID("_FadeAmount")) {}

void CharacterCrowdControlStates::OnCreate() {
    character_ = object().GetComponent<Character>();
    sR_ = object().GetComponent<Engine::SpriteRenderer>();
}

// Reads the class asset, so the Character must have been set up by now; otherwise the fallback
// "Normal" material is what the sprite gets after a freeze. The asset's material is copied, not
// shared.
void CharacterCrowdControlStates::OnStart() {
    const Character* c = character_.get();
    const CharacterDetailsSO* details = c ? c->characterDetails : nullptr;
    normalMaterial_ = details && details->charNormalMaterial ? std::make_shared<Engine::Material>(*details->charNormalMaterial)
                                                             : std::make_shared<Engine::Material>("Normal");
    freezeMaterial_ = Combat::MakeFreezeMaterial();
}

void CharacterCrowdControlStates::OnEnable() {
    // The lookup is repeated in case the handle is still empty. Without a Character or its combat
    // hub no condition reaches this component, but the game event below is subscribed regardless.
    if (!character_) character_ = object().GetComponent<Character>();
    if (const Character* c = character_.get()) {
        if (Combat::CombatEvents* hub = c->combatEvents.get()) {
            Keep(hub->OnConditionApplied.Subscribe(this, &CharacterCrowdControlStates::OnConditionApplied));
            Keep(hub->OnConditionsCleansed.Subscribe(this, &CharacterCrowdControlStates::OnConditionsCleansed));
        }
    }
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &CharacterCrowdControlStates::OnGameEvent));
}

// A root does not count: a rooted character cannot walk but may still act, so RootRoutine never
// touches the input switch.
bool CharacterCrowdControlStates::CanAct() const {
    return !ccConditions_.contains(ConditionType::Freeze) && !ccConditions_.contains(ConditionType::Stun) &&
           !ccConditions_.contains(ConditionType::Knockback);
}

// ---- dispatch --------------------------------------------------------------------------------

void CharacterCrowdControlStates::OnConditionApplied(ConditionType type, float duration, float conditionValue,
                                                     Engine::Vec3 source, Combat::EntityStats*) {
    // The condition value means different things by type: the thrust of a knock-back, or the speed
    // value of a slow or speed-up. Stun, freeze and root use the duration alone.
    Character* c = character_.get();
    switch (type) {
        case ConditionType::Freeze: FreezeCharacter(duration); break;
        case ConditionType::Stun: StunCharacter(duration); break;
        case ConditionType::Knockback: KnockbackCharacter(duration, conditionValue, source); break;
        case ConditionType::Root: ImmobilizeCharacter(duration); break;
        case ConditionType::Slow:
            // A slow skips Begin, so the immunity question has to be asked here. Neither speed
            // change enters the set, so End and EndAll do not deal with them.
            if (c && c->CanApplyCondition(ConditionType::Slow))
                if (Combat::MotionEvents* motion = c->motionEvents.get()) motion->InvokeMoveSpeedChangedEvent(conditionValue, duration);
            break;
        case ConditionType::MoveSpeedUp:
            if (Combat::MotionEvents* motion = c ? c->motionEvents.get() : nullptr)
                motion->InvokeMoveSpeedChangedEvent(conditionValue, duration);
            break;
        default: break;
    }
}

// Anything other than freeze, stun or knock-back falls through to the root's handle, so call it
// only with the four types that have a routine.
Engine::RoutineHandle& CharacterCrowdControlStates::RoutineOf(ConditionType type) {
    switch (type) {
        case ConditionType::Freeze: return freezeRoutine_;
        case ConditionType::Stun: return stunRoutine_;
        case ConditionType::Knockback: return knockbackRoutine_;
        default: return immobilizedRoutine_;
    }
}

// Gate for all four holds. When refused it changes nothing, so a hold of that type already running
// goes on.
bool CharacterCrowdControlStates::Begin(ConditionType type, float) {
    Character* c = character_.get();
    if (!c || !c->CanApplyCondition(type)) return false;
    ccConditions_.insert(type);
    // Stops the earlier routine before it can reach End and lift the renewed hold. The newest
    // duration replaces the old one, neither added nor compared: a 3 s stun renewed after 1 s with
    // a 1 s stun ends at 2 s.
    RoutineOf(type).Kill();
    return true;
}

void CharacterCrowdControlStates::SetInput(bool enabled) const {
    const Character* c = character_.get();
    if (PlayerController* controller = c ? c->playerController.get() : nullptr) controller->SetEnableCharacter(enabled);
}

void CharacterCrowdControlStates::StunCharacter(float duration) {
    if (!Begin(ConditionType::Stun, duration)) return;
    stunRoutine_ = Engine::Routines::Start(*this, StunRoutine(this, duration));
    // Announces the start with true; End or EndAll sends the matching false. A renewal sends true
    // again with no false in between, so listeners must cope with repeated starts.
    if (const Character* c = character_.get(); c && c->characterEvents)
        c->characterEvents->InvokeCrowdControlAppliedEvent(ConditionType::Stun, duration, true);
}

void CharacterCrowdControlStates::FreezeCharacter(float duration) {
    if (!Begin(ConditionType::Freeze, duration)) return;
    freezeRoutine_ = Engine::Routines::Start(*this, FreezeRoutine(this, duration));
    if (const Character* c = character_.get(); c && c->characterEvents)
        c->characterEvents->InvokeCrowdControlAppliedEvent(ConditionType::Freeze, duration, true);
}

void CharacterCrowdControlStates::KnockbackCharacter(float duration, float thrust, Engine::Vec3 sourcePosition) {
    if (!Begin(ConditionType::Knockback, duration)) return;
    // Runs in the physics segment because the routine pushes a rigidbody.
    knockbackRoutine_ = Engine::Routines::Start(*this, KnockbackRoutine(this, duration, thrust, sourcePosition),
                                                {.segment = Engine::RoutineSegment::Physics});
    Feedback(FeedbackEffectType::Shake02);
    if (const Character* c = character_.get(); c && c->characterEvents)
        c->characterEvents->InvokeCrowdControlAppliedEvent(ConditionType::Knockback, duration, true);
}

void CharacterCrowdControlStates::ImmobilizeCharacter(float duration) {
    if (!Begin(ConditionType::Root, duration)) return;
    immobilizedRoutine_ = Engine::Routines::Start(*this, RootRoutine(this, duration));
    if (const Character* c = character_.get(); c && c->characterEvents)
        c->characterEvents->InvokeCrowdControlAppliedEvent(ConditionType::Root, duration, true);
}

// ---- the routines ----------------------------------------------------------------------------

Engine::Routine CharacterCrowdControlStates::StunRoutine(Engine::Handle<CharacterCrowdControlStates> self, float duration) {
    self->SetInput(false);
    co_await Engine::WaitSeconds(duration);
    // The component may be destroyed during the wait, so the handle is tested again before use.
    if (self) self->End(ConditionType::Stun, duration);
}

Engine::Routine CharacterCrowdControlStates::FreezeRoutine(Engine::Handle<CharacterCrowdControlStates> self, float duration) {
    Feedback(FeedbackEffectType::Frozen);
    self->SetInput(false);
    // The look runs on its own, so that a cleanse leaves it to fade out.
    Engine::Routines::Start(*self, FreezeLook(self, duration));
    co_await Engine::WaitSeconds(duration);
    if (self) self->End(ConditionType::Freeze, duration);
}

Engine::Routine CharacterCrowdControlStates::FreezeLook(Engine::Handle<CharacterCrowdControlStates> self, float duration) {
    self->freezeTween_.Kill();
    if (Engine::SpriteRenderer* sprite = self->sR_.get()) sprite->SetSharedMaterial(self->freezeMaterial_);
    if (auto material = self->freezeMaterial_) {
        const int id = self->fadeAmount_;
        // The setter holds its own shared pointer to the material, so the tween never writes to a
        // freed one.
        auto set = [material, id](float value) { material->SetFloat(id, value); };
        Engine::Sequence look = Engine::Tweens::CreateSequence({.owner = &self->object()});
        // The two parts add up to the whole duration: a 3 s freeze rises for 0.99 s and falls for
        // 2.01 s, finishing together with the wait below.
        look.Append(Engine::Tweens::FromTo(kFreezeFadeLow, kFreezeFadeHigh, 0.33f * duration, set, {.ease = Engine::Ease::InQuad}));
        look.Append(Engine::Tweens::FromTo(kFreezeFadeHigh, kFreezeFadeLow, 0.67f * duration, set, {.ease = Engine::Ease::OutQuad}));
        // Kept so that End, or the next freeze look, can stop it.
        self->freezeTween_ = look;
    }
    co_await Engine::WaitSeconds(duration);
    if (!self) co_return;
    if (Engine::SpriteRenderer* sprite = self->sR_.get()) sprite->SetSharedMaterial(self->normalMaterial_);
}

Engine::Routine CharacterCrowdControlStates::KnockbackRoutine(Engine::Handle<CharacterCrowdControlStates> self, float duration,
                                                              float thrust, Engine::Vec3 source) {
    self->SetInput(false);
    const Character* c = self->character_.get();
    if (Engine::Rigidbody* body = c ? c->rb.get() : nullptr) {
        const Engine::Vec3 away = self->object().position() - source;
        const float length = away.Magnitude();
        // With the source practically on top of the player there is no direction to take; the zero
        // vector avoids a division by zero, and the player is held without being thrown.
        const Engine::Vec2 direction = length > 1e-5f ? Engine::Vec2{away.x / length, away.y / length} : Engine::Vec2{};
        const float spread = 1.f + Engine::Random::Range(0.f, 0.5f);
        // Multiplying by mass cancels it out of the resulting speed, so heavy and light bodies fly
        // alike. With thrust 1 the factor besides mass lies between 16 and 24, depending on the
        // spread.
        const Engine::Vec2 impulse = direction * (body->mass() * kKnockbackForce * spread * thrust);
        // A thrust or source that is not a number would put the player nowhere; it only stuns.
        if (std::isfinite(impulse.x) && std::isfinite(impulse.y))
            body->AddForce(impulse, Engine::ForceMode::Impulse);
        else
            Engine::Log::Error("A knock-back thrust of {} is not a finite number; the player is not thrown.", thrust);
    }
    co_await Engine::WaitSeconds(duration);
    if (self) self->End(ConditionType::Knockback, duration);
}

Engine::Routine CharacterCrowdControlStates::RootRoutine(Engine::Handle<CharacterCrowdControlStates> self, float duration) {
    const Character* c = self->character_.get();
    // Root blocks movement through the controller's own switch instead of SetInput, and End
    // releases the same switch.
    if (PlayerController* controller = c ? c->playerController.get() : nullptr) controller->ImmobilizeCharacter(true);
    co_await Engine::WaitSeconds(duration);
    if (self) self->End(ConditionType::Root, duration);
}

// Regular finish of one hold, called by its routine after the wait. The type leaves the set first,
// so listeners to the events below, and the CanAct test at the bottom, already see it gone.
void CharacterCrowdControlStates::End(ConditionType type, float duration) {
    ccConditions_.erase(type);
    RoutineOf(type).Reset();
    const Character* c = character_.get();
    if (type == ConditionType::Freeze) {
        freezeTween_.Kill(true);
        freezeTween_.Reset();
    }
    if (type == ConditionType::Root)
        if (PlayerController* controller = c ? c->playerController.get() : nullptr) controller->ImmobilizeCharacter(false);
    if (c && c->combatEvents) c->combatEvents->InvokeConditionRemovedEvent(type);
    if (c && c->characterEvents) c->characterEvents->InvokeCrowdControlAppliedEvent(type, duration, false);
    if (type == ConditionType::Freeze) Feedback(FeedbackEffectType::Unfrozen);
    // Overlapping holds keep input off until the last one ends: with a 2 s stun at 0 s and a 3 s
    // freeze at 1 s, the stun's end at 2 s changes nothing and control returns at 4 s.
    if (CanAct()) SetInput(true);
}

// ---- cleanse and death -----------------------------------------------------------------------

void CharacterCrowdControlStates::EndAll(bool handInputBack) {
    // Routines are stopped first, so none can wake later and call End for a hold already lifted
    // here.
    for (Engine::RoutineHandle* routine : {&stunRoutine_, &freezeRoutine_, &knockbackRoutine_, &immobilizedRoutine_}) {
        routine->Kill();
        routine->Reset();
    }
    const Character* c = character_.get();
    // The loop walks a copy because a listener may change the set while the events go out, which
    // could invalidate the iteration.
    const std::set<ConditionType> ended = ccConditions_;
    for (ConditionType type : ended) {
        if (c && c->combatEvents) c->combatEvents->InvokeConditionRemovedEvent(type);
        if (c && c->characterEvents) c->characterEvents->InvokeCrowdControlAppliedEvent(type, 0.f, false);
    }
    ccConditions_.clear();
    if (!handInputBack) return;
    // Sent whether or not a root was held. Input then needs no CanAct test, as the set has just
    // been emptied.
    if (PlayerController* controller = c ? c->playerController.get() : nullptr) controller->ImmobilizeCharacter(false);
    SetInput(true);
}

void CharacterCrowdControlStates::OnConditionsCleansed(bool all, ConditionType) {
    if (all) EndAll(true);
}

void CharacterCrowdControlStates::OnGameEvent(std::string_view name) {
    // Death ends the holds but does not hand input back, so a dead player does not regain control
    // through this path.
    if (name == Foundation::Settings::characterDeath) EndAll(false);
}

}  // namespace Duskreach::Player
