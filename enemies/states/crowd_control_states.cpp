/*
 * Handles each condition as a state object paired with a routine on the enemy's brain: EnterState
 * sets the enemy up and starts the routine, the routine waits out the duration, and ExitState
 * undoes the set-up. In knock-back, freeze, root and fear the routine raises a flag, and
 * SwitchStateCondition, run from UpdateState, acts on it; in stun and stagger the routine calls
 * SwitchStateCondition itself. The routines read the state's fields, so the values must be in
 * place before the entry. Fear alone keeps the path finder on, because the enemy has to run.
 */
#include "enemies/states/crowd_control_states.h"

#include "combat/combat_events.h"
#include "combat/enemy_details_so.h"
#include "combat/motion_events.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_path_finding.h"
#include "enemies/states/ai_state_factory.h"
#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/flow/ease.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/flow/tweens.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "combat/freeze_material.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Enemies::States {

using Combat::ConditionType;
using Engine::Vec3;

namespace {
// Null without a body or a path finder; TogglePath then does nothing, so the states can call it
// without checks of their own.
EnemyPathFinding* Path(EnemyAI& ai) { return ai.enemy ? ai.enemy->Pathfinder.get() : nullptr; }
void TogglePath(EnemyAI& ai, bool on) {
    if (EnemyPathFinding* p = Path(ai)) p->TogglePathFinder(on);
}
void Idle(EnemyAI& ai) {
    if (ai.enemy && ai.enemy->motionEvents) ai.enemy->motionEvents->InvokeIdleEvent();
}
void Removed(EnemyAI& ai, ConditionType type) {
    if (ai.enemy && ai.enemy->combatEvents) ai.enemy->combatEvents->InvokeConditionRemovedEvent(type);
}
// The unit vector from `from` to `to`, none when they (almost) meet.
Engine::Vec2 Away(Vec3 from, Vec3 to) {
    const Engine::Vec2 d{to.x - from.x, to.y - from.y};
    const float length = d.Magnitude();
    // Below this length the result is a zero vector rather than a division by almost nothing, so
    // an enemy standing right on the source gets no push.
    return length > 0.00001f ? d * (1.f / length) : Engine::Vec2{};
}
}  // namespace

// ---- Knock-back ----

namespace {
Engine::Routine KnockBack(Engine::Handle<EnemyAI> ai, EnemyKnockBackState* state) {
    if (Engine::Rigidbody* body = ai->enemy ? ai->enemy->Rb.get() : nullptr) {
        const Engine::Vec2 direction = Away(state->forceSource, ai->object().position());
        // The mass cancels out in an impulse, so heavy and light bodies gain the same speed: with
        // a force of 1 that is 16 to 24 units per second, as the random factor runs from 1 to 1.5.
        const float magnitude =
            body->mass() * EnemyKnockBackState::kImpulseFactor * (1.f + Engine::Random::Range(0.f, 0.5f)) * state->knockbackForce;
        body->AddForce(direction * magnitude, Engine::ForceMode::Impulse);
    }
    co_await Engine::WaitSeconds(state->duration);
    // The brain can be destroyed during the wait and the state goes with its factory, so the
    // handle is tested before the state is touched.
    if (ai) state->canSwitch = true;
}
}  // namespace

void EnemyKnockBackState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    // The state object is reused, so a flag left over from the last knock-back would end this one
    // on its first update.
    canSwitch = false;
    TogglePath(ai, false);
    ai.currentCombatIdleTime = 0.f;
    // Counts a move cut short by the push as performed.
    ai.actionPerformed = true;
    knockbackCoroutine.Kill();
    knockbackCoroutine = Engine::Routines::Start(ai, KnockBack(&ai, this));
}

void EnemyKnockBackState::SwitchStateCondition() {
    if (canSwitch) SwitchState(StateFactory().ChaseOrBossCombatPrep());
}

void EnemyKnockBackState::ExitState() {
    EnemyAI& ai = EnemyUnit();
    // Left running, the routine would set canSwitch later and could cut a following knock-back
    // short.
    knockbackCoroutine.Kill();
    Removed(ai, ConditionType::Knockback);
    ai.currentCondition = ConditionType::None;
    TogglePath(ai, true);
}

// ---- Freeze ----

EnemyFreezeState::EnemyFreezeState(EnemyAI& unit, AIStateFactory& factory)
    : EnemyBaseState(unit, factory), fadeAmount(Engine::Shader::PropertyToID("_FadeAmount")) {}

namespace {
Engine::Routine Freeze(Engine::Handle<EnemyAI> ai, EnemyFreezeState* state) {
    if (Engine::SpriteRenderer* sr = state->sR.get()) sr->SetSharedMaterial(state->freezeMaterial);
    const float duration = state->duration;
    // This copy of the pointer, shared with the lambda, ties the fade to the material of this
    // freeze, even after a later entry has replaced freezeMaterial.
    auto material = state->freezeMaterial;
    const int id = state->fadeAmount;
    auto set = [material, id](float value) { material->SetFloat(id, value); };
    material->SetFloat(id, EnemyFreezeState::kFadeLow);
    Engine::Sequence look = Engine::Tweens::CreateSequence({.owner = &ai->object()});
    // The two fades together fill the duration: a freeze of 3 seconds rises from -0.1 to 0.7 in
    // 0.99 seconds and falls back in 2.01.
    look.Append(Engine::Tweens::FromTo(EnemyFreezeState::kFadeLow, EnemyFreezeState::kFadeHigh, 0.33f * duration, set,
                                       {.ease = Engine::Ease::InQuad}));
    look.Append(Engine::Tweens::FromTo(EnemyFreezeState::kFadeHigh, EnemyFreezeState::kFadeLow, 0.67f * duration, set,
                                       {.ease = Engine::Ease::OutQuad}));
    state->freezeTween = look;
    co_await Engine::WaitSeconds(duration);
    if (!ai) co_return;
    // ExitState calls Unfreeze again, which covers a freeze that is ended early; after a full one
    // it merely sets the material once more.
    state->Unfreeze();
    state->unfreezed = true;
}
}  // namespace

void EnemyFreezeState::Unfreeze() {
    Engine::SpriteRenderer* sr = sR.get();
    if (!sr) return;
    const EnemyDetailsSO* kind = EnemyUnit().kind();
    // The renderer gets a copy of its own, not the material object that the kind holds.
    if (kind && kind->enemyStandardMaterial)
        sr->SetSharedMaterial(std::make_shared<Engine::Material>(*kind->enemyStandardMaterial));
    else
        sr->SetSharedMaterial(previousMaterial_);
}

void EnemyFreezeState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    unfreezed = false;
    sR = ai.enemy ? ai.enemy->Sr : Engine::Handle<Engine::SpriteRenderer>{};
    // A freeze on a freeze keeps the material from before the first one.
    if (Engine::SpriteRenderer* sr = sR.get(); sr && sr->sharedMaterial() != freezeMaterial) previousMaterial_ = sr->sharedMaterial();
    TogglePath(ai, false);
    if (Engine::Animator* animator = ai.object().GetComponent<Engine::Animator>()) {
        // Read before the speed is set to zero, because ExitState restores this value.
        animatorSpeed = animator->speed();
        animator->SetSpeed(0.f);
    }
    ai.currentCombatIdleTime = 0.f;
    ai.actionPerformed = true;
    // Replaced only now, since the test above needs the copy of the previous freeze, but before
    // the routine starts, which uses the material at once.
    freezeMaterial = Combat::MakeFreezeMaterial();  // a new copy per freeze
    freezeCoroutine.Kill();
    freezeCoroutine = Engine::Routines::Start(ai, Freeze(&ai, this));
}

void EnemyFreezeState::SwitchStateCondition() {
    if (unfreezed) SwitchState(StateFactory().ChaseOrBossCombatPrep());
}

void EnemyFreezeState::ExitState() {
    EnemyAI& ai = EnemyUnit();
    freezeTween.Kill(true);
    freezeTween.Reset();
    freezeCoroutine.Kill();
    // Unfreeze finds the renderer through sR, so the handle is let go only at the end.
    Unfreeze();
    if (Engine::Animator* animator = ai.object().GetComponent<Engine::Animator>()) animator->SetSpeed(animatorSpeed);
    Removed(ai, ConditionType::Freeze);
    ai.currentCondition = ConditionType::None;
    TogglePath(ai, true);
    sR.Reset();
}

// ---- Stun ----

namespace {
Engine::Routine Stun(Engine::Handle<EnemyAI> ai, EnemyStunState* state) {
    const EnemyDetailsSO* kind = ai->kind();
    // A kind without a stun animation, or an enemy without details, is put into idle instead.
    if (!kind || !kind->hasStunAnimation) Idle(*ai);
    co_await Engine::WaitSeconds(state->duration);
    // The switch runs ExitState, which kills this very routine, so this has to stay the last step.
    if (ai) state->SwitchStateCondition();
}
}  // namespace

void EnemyStunState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    TogglePath(ai, false);
    ai.currentCombatIdleTime = 0.f;
    stunCoroutine.Kill();
    stunCoroutine = Engine::Routines::Start(ai, Stun(&ai, this));
}

void EnemyStunState::SwitchStateCondition() { SwitchState(StateFactory().ChaseOrBossCombatPrep()); }

void EnemyStunState::ExitState() {
    EnemyAI& ai = EnemyUnit();
    stunCoroutine.Kill();
    Removed(ai, ConditionType::Stun);
    ai.currentCondition = ConditionType::None;
    TogglePath(ai, true);
}

// ---- Root ----

namespace {
Engine::Routine Root(Engine::Handle<EnemyAI> ai, EnemyImmobilizedState* state) {
    Idle(*ai);
    co_await Engine::WaitSeconds(state->duration);
    if (ai) state->canMove = true;
}
}  // namespace

void EnemyImmobilizedState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    canMove = false;
    TogglePath(ai, false);
    ai.currentCombatIdleTime = 0.f;
    ai.actionPerformed = true;
    immobilizedCoroutine.Kill();
    immobilizedCoroutine = Engine::Routines::Start(ai, Root(&ai, this));
}

void EnemyImmobilizedState::SwitchStateCondition() {
    EnemyAI& ai = EnemyUnit();
    // Reach is tested on each update, not just when the time is up. If both hold in the same
    // update, an ordinary enemy goes to Combat and not to Chase; with neither, the root goes on.
    const bool inReach = ai.PlayerInRange(ai.combatRange) && ai.CanEnterCombat();
    // A boss fights only from its own preparation: its ordinary combat would idle for good.
    if (ai.AsBoss()) {
        if (inReach || canMove) SwitchState(StateFactory().ChaseOrBossCombatPrep());
    } else if (inReach)
        SwitchState(StateFactory().Combat());
    else if (canMove)
        SwitchState(StateFactory().Chase());
}

void EnemyImmobilizedState::ExitState() {
    EnemyAI& ai = EnemyUnit();
    immobilizedCoroutine.Kill();
    Removed(ai, ConditionType::Root);
    ai.currentCondition = ConditionType::None;
    // SwitchState runs this exit before the next entry, so Combat can still turn the path finder
    // off for itself.
    TogglePath(ai, true);
}

// ---- Fear ----

namespace {
Engine::Routine Fear(Engine::Handle<EnemyAI> ai, EnemyFearState* state) {
    co_await Engine::WaitSeconds(state->fearDuration);
    if (ai) state->fearEnded = true;
}
}  // namespace

void EnemyFearState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    fearEnded = false;
    // Fear ends with whichever comes first, the arrival at the goal or the end of the duration;
    // both set the same flag.
    if (ai.enemy && ai.enemy->motionEvents)
        reached_ = ai.enemy->motionEvents->OnPositionReached.Subscribe([this] { fearEnded = true; });
    // Runs also when Combat had turned the path finder off.
    TogglePath(ai, true);
    if (EnemyPathFinding* p = Path(ai)) p->MoveTo(ai.FindPositionFurthestFromTarget(raysNumber, angleSpread, raycastRange));
    fearCoroutine.Kill();
    fearCoroutine = Engine::Routines::Start(ai, Fear(&ai, this));
}

void EnemyFearState::SwitchStateCondition() {
    if (fearEnded) SwitchState(StateFactory().ChaseOrBossCombatPrep());
}

void EnemyFearState::ExitState() {
    EnemyAI& ai = EnemyUnit();
    fearCoroutine.Kill();
    // Drops the subscription, so arrivals during other states no longer reach this object.
    reached_.Reset();
    ai.currentCondition = ConditionType::None;
}

// ---- Stagger ----

namespace {
// Eases the body out along the push on the physics step.
Engine::Routine Stagger(Engine::Handle<EnemyAI> ai, EnemyStaggerState* state) {
    // The start is read once and each step is worked out from it, so rounding and frame rate do
    // not add up to a different distance.
    const Vec3 from = ai->object().position();
    const Engine::Vec2 direction = ai->Player ? Away(ai->Player->position(), from) : Engine::Vec2{};
    const Vec3 to{from.x + direction.x * state->distance, from.y + direction.y * state->distance, from.z};
    const float duration = state->staggerDuration;
    float t = 0.f;
    while (t < duration) {
        co_await Engine::NextFrame();
        if (!ai) co_return;
        t += Engine::Routines::DeltaTime();
        const float u = duration > 0.f ? std::min(t / duration, 1.f) : 1.f;
        // Fast at first, then slowing: at half the time u is 0.5 and eased is 0.75, so a push of 2
        // units has already covered 1.5. Since u is capped at 1, the last step lands exactly on
        // the target.
        const float eased = 1.f - (1.f - u) * (1.f - u);
        const Vec3 p{from.x + (to.x - from.x) * eased, from.y + (to.y - from.y) * eased, from.z};
        if (Engine::Rigidbody* body = ai->enemy ? ai->enemy->Rb.get() : nullptr)
            body->MovePosition({p.x, p.y});
        else
            ai->object().SetPosition(p);
    }
    state->SwitchStateCondition();
}
}  // namespace

void EnemyStaggerState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    TogglePath(ai, false);
    Idle(ai);
    staggerCoroutine.Kill();
    // Runs on the physics segment because the routine moves the rigidbody.
    staggerCoroutine = Engine::Routines::Start(ai, Stagger(&ai, this), {.segment = Engine::RoutineSegment::Physics});
}

void EnemyStaggerState::SwitchStateCondition() { SwitchState(StateFactory().Chase()); }

void EnemyStaggerState::ExitState() {
    EnemyAI& ai = EnemyUnit();
    staggerCoroutine.Kill();
    ai.currentCondition = ConditionType::None;
    TogglePath(ai, true);
}

}  // namespace Duskreach::Enemies::States
