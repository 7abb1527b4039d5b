/*
 * Runs a boss's fight as states whose timing lives in coroutines started on the brain. Spawning
 * leads to preparation, which goes on to a chase, a single move or a burst; a move returns to
 * preparation, a burst passes through a cooldown first, and a phase switch goes straight into a
 * burst. EnterState resets flags and starts the routines, the routines wait on time or on the
 * brain's actionPerformed flag, and ExitState kills them, so a forced exit leaves no routine to
 * switch states later. Pathfinding, immunity and damageability are shared with the other states,
 * so a state that changes them restores them on exit.
 */
#include "enemies/states/boss_states.h"

#include "abilities/ability.h"
#include "abilities/move.h"
#include "combat/combat_events.h"
#include "combat/enemy_action.h"
#include "combat/enemy_details_so.h"
#include "combat/health.h"
#include "combat/motion_events.h"
#include "enemies/boss_ai.h"
#include "enemies/enemy.h"
#include "enemies/enemy_path_finding.h"
#include "enemies/enemy_phase.h"
#include "enemies/states/ai_state_factory.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/skill_action.h"

namespace Duskreach::Enemies::States {

using Engine::Vec3;

namespace {
// Null without an enemy or a pathfinder, which turns the movement helpers below into no-ops.
EnemyPathFinding* Path(EnemyAI& ai) { return ai.enemy ? ai.enemy->Pathfinder.get() : nullptr; }
void Idle(EnemyAI& ai) {
    if (ai.enemy && ai.enemy->motionEvents) ai.enemy->motionEvents->InvokeIdleEvent();
}
void StopMove(EnemyAI& ai) {
    if (EnemyPathFinding* p = Path(ai)) p->StopMove();
}
void TogglePath(EnemyAI& ai, bool on) {
    if (EnemyPathFinding* p = Path(ai)) p->TogglePathFinder(on);
}
void MoveTo(EnemyAI& ai, Vec3 goal) {
    if (EnemyPathFinding* p = Path(ai)) p->MoveTo(goal);
}
void Immunity(EnemyAI& ai, bool on) {
    if (ai.enemy && ai.enemy->combatEvents) ai.enemy->combatEvents->InvokeCrowdControlImmunityEvent(on);
}
void Activate(EnemyAI& ai, const Abilities::Ability& ability) { ability.Activate(ai.object(), Player::SkillAction::None); }
// The stun animation where the kind has one, else standing idle.
void StunOrIdle(EnemyAI& ai) {
    const EnemyDetailsSO* kind = ai.kind();
    // Without a player the event carries the zero vector as its position; without details or
    // combat events the boss stands idle.
    if (kind && kind->hasStunAnimation && ai.enemy && ai.enemy->combatEvents)
        ai.enemy->combatEvents->InvokeEnemyActionEvent(EnemyAction::Stunned, ai.Player ? ai.Player->position() : Vec3{}, false);
    else
        Idle(ai);
}
// The player within reach: a burst when its timer ran out, else one move.
void EnterCombat(BossStateBase& state) {
    BossAI& boss = state.Boss();
    if (boss.CanEnterBurstCombat)
        state.SwitchState(state.StateFactory().BossBurstCombat());
    else
        state.SwitchState(state.StateFactory().BossCombat());
}
std::string StateName(EnemyAI& ai) { return ai.states().NameOf(ai.currentState); }
}  // namespace

// The states here call this without a check of their own, so they may only be created for a brain
// whose AsBoss() is not null.
BossAI& BossStateBase::Boss() const {
    BossAI* boss = EnemyUnit().AsBoss();
    DUSKREACH_ASSERT(boss, "a boss state runs on a boss brain");
    return *boss;
}

// ---- BossSpawn ----

namespace {
Engine::Routine SpawnRoutine(Engine::Handle<BossAI> boss, BossSpawnState* state) {
    Immunity(*boss, true);
    if (auto ability = boss->GetBossSpawnAbility())
        Activate(*boss, *ability);
    else
        boss->actionPerformed = true;
    // Both conditions must hold, in either order: the body has materialized and the ability has
    // finished. The null test comes first so that a destroyed boss ends the wait instead of being
    // dereferenced.
    co_await Engine::WaitUntil([boss, state] { return !boss || (state->materialized && boss->actionPerformed); });
    if (!boss) co_return;
    boss->actionPerformed = false;
    Immunity(*boss, false);
    // Zero seconds of preparation, so the first attack is not held back by an action cooldown. The
    // switch comes last because ExitState kills this very routine.
    state->SwitchState(state->StateFactory().BossCombatPrep(0.f));
}
}  // namespace

void BossSpawnState::EnterState() {
    BossAI& boss = Boss();
    // Both flags are cleared before MaterializeEnemy and the routine start; clearing them
    // afterwards could wipe out a completion that was reported at once, and the wait would never
    // end.
    materialized = false;
    boss.actionPerformed = false;
    if (Enemy* e = boss.enemy.get()) {
        e->EnemyEnable(false);
        e->MaterializeEnemy([this] { materialized = true; });
    } else {
        // There is no body to materialize, so that half of the wait counts as done.
        materialized = true;
    }
    spawnAbilityCoroutine.Kill();
    spawnAbilityCoroutine = Engine::Routines::Start(boss, SpawnRoutine(&boss, this));
}

void BossSpawnState::ExitState() {
    BossAI& boss = Boss();
    spawnAbilityCoroutine.Kill();
    // Repeats what the routine does at its end, so that leaving before the wait is over also lifts
    // immunity. The enemy is enabled only here, whichever way the state ends.
    Immunity(boss, false);
    if (Enemy* e = boss.enemy.get()) e->EnemyEnable(true);
}

// ---- BossCombatPrep ----

namespace {
Engine::Routine PrepWait(Engine::Handle<BossAI> boss, BossPreparationState* state, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (boss) state->canEnterCombat = true;
}
Engine::Routine SightChecks(Engine::Handle<BossAI> boss, BossPreparationState* state) {
    for (;;) {
        if (!boss) co_return;
        // The result is stored and read by SwitchStateCondition on each update, so it can be up to
        // one check interval old. The loop has no end of its own; ExitState kills it.
        state->hasLineOfSight = boss->IsTargetInLineOfSight(boss->combatRange);
        co_await Engine::WaitSeconds(BossPreparationState::lineOfSightCheckCD);
    }
}
Engine::Routine SpacingChecks(Engine::Handle<BossAI> boss, BossPreparationState* state) {
    while (boss && !state->canEnterCombat) {
        // Closer than this share of the combat range counts as too close: with a range of 8 and a
        // ratio of 0.5 the boss backs off inside 4. The flag prevents a second move order until
        // OnPositionReached clears it, and the checks stop once combat may begin.
        const float keep = boss->combatRange * BossPreparationState::spacingRangeRatio;
        if (boss->PlayerInRange(keep) && !state->isAdjustingPosition) {
            state->isAdjustingPosition = true;
            MoveTo(*boss, boss->FindPositionFurthestFromTarget(11, 330.f, keep));
        }
        co_await Engine::WaitSeconds(BossPreparationState::adjustPositionCheckCD);
    }
}
}  // namespace

void BossPreparationState::EnterState() {
    BossAI& boss = Boss();
    StopMove(boss);
    // Reset before the subscription and the routines, because a routine can already write a flag
    // in its first step, as SightChecks does.
    isAdjustingPosition = hasLineOfSight = canEnterCombat = false;
    if (boss.enemy && boss.enemy->motionEvents)
        reached_ = boss.enemy->motionEvents->OnPositionReached.Subscribe([this] { isAdjustingPosition = false; });
    Idle(boss);
    checkPreprationCoroutine.Kill();
    // The seconds are copied into the routine, so a later fetch with another cooldown does not
    // change a wait already running.
    checkPreprationCoroutine = Engine::Routines::Start(boss, PrepWait(&boss, this, actionCooldown));
    checkLineOfSightCoroutine.Kill();
    // When sight is not required hasLineOfSight simply stays false; it is only consulted together
    // with RequireLineOfSight().
    if (boss.RequireLineOfSight()) checkLineOfSightCoroutine = Engine::Routines::Start(boss, SightChecks(&boss, this));
    checkSpacingCoroutine.Kill();
    if (boss.spacingBehaviour) checkSpacingCoroutine = Engine::Routines::Start(boss, SpacingChecks(&boss, this));
}

void BossPreparationState::UpdateState() {
    // While walking to a new spot the boss does not turn to the player.
    if (!isAdjustingPosition) EnemyUnit().AlignToTarget();
    SwitchStateCondition();
}

void BossPreparationState::SwitchStateCondition() {
    // Nothing is decided until PrepWait has run out. After that, a player in range and in view
    // means combat, and one out of range means a chase, except for a stationary boss, which stays
    // here until the player comes close.
    if (!canEnterCombat) return;
    BossAI& boss = Boss();
    if (boss.PlayerInRange(boss.combatRange)) {
        if (boss.RequireLineOfSight() && !hasLineOfSight) {
            // Blocked: walk round the obstacle to where the player can be seen.
            isAdjustingPosition = true;
            const Vec3 player = boss.Player ? boss.Player->position() : boss.object().position();
            // The present distance to the player is passed to the search: a boss at (0, 0) and a
            // player at (3, 4) give 5. Without a player the boss's own position stands in and the
            // distance is 0.
            const float distance = (player - boss.object().position()).Magnitude();
            MoveTo(boss, boss.FindPositionInLineOfSight(player, 12, 360.f, distance));
            return;
        }
        EnterCombat(*this);
    } else if (!boss.StationaryBehaviour) {
        SwitchState(StateFactory().BossChase());
    }
}

void BossPreparationState::ExitState() {
    // Dropped with the routines, so a later arrival in another state no longer touches this one's
    // flag.
    reached_.Reset();
    checkLineOfSightCoroutine.Kill();
    checkSpacingCoroutine.Kill();
    checkPreprationCoroutine.Kill();
}

// ---- BossChase ----

namespace {
Engine::Routine ChaseLimit(Engine::Handle<BossAI> boss, BossChaseState* state) {
    co_await Engine::WaitSeconds(boss->maxChaseTime);
    if (!boss) co_return;
    // Reached only if the player stayed out of range for the whole maxChaseTime. Giving up picks a
    // new ability, as the end of a move does in BossCombatState::ExitState. ActionCooldown is read
    // after both calls, so any change they make to it counts.
    boss->RevertBehaviourChanges();
    boss->SelectAbility();
    state->SwitchState(state->StateFactory().BossCombatPrep(boss->ActionCooldown));
}
}  // namespace

void BossChaseState::EnterState() {
    BossAI& boss = Boss();
    checkChaseStateCoroutine.Kill();
    checkChaseStateCoroutine = Engine::Routines::Start(boss, ChaseLimit(&boss, this));
}

void BossChaseState::UpdateState() {
    BossAI& boss = Boss();
    // Range is tested before moving, so a player already close leads to combat without another
    // path request. The switch runs ExitState, which ends the time limit and the movement.
    if (boss.PlayerInRange(boss.combatRange))
        EnterCombat(*this);
    else
        MoveTo(boss, boss.GetChaseOffsetPosition());
}

void BossChaseState::ExitState() {
    checkChaseStateCoroutine.Kill();
    StopMove(EnemyUnit());
}

// ---- BossCombat ----

namespace {
Engine::Routine BossAction(Engine::Handle<BossAI> boss, BossCombatState* state) {
    if (auto ability = boss->SelectedAbility) {
        Activate(*boss, *ability);
        boss->StartMoveCooldown(ability.get());
    } else {
        Engine::Log::Error("{} can't perform action (SelectedAbility null). {} status: {}", boss->object().name(),
                           boss->object().name(), StateName(*boss));
        // Lets the wait below pass, so a boss without a selected ability returns to preparation
        // instead of standing in combat forever.
        boss->actionPerformed = true;
    }
    co_await Engine::WaitUntil([boss] { return !boss || boss->actionPerformed; });
    if (!boss) co_return;
    boss->inCombat = false;
    boss->actionPerformed = false;
    // The cooldown is evaluated as an argument before SwitchState runs ExitState, so it is read
    // before the behaviour changes are reverted and the next ability is selected.
    state->SwitchState(state->StateFactory().BossCombatPrep(boss->ActionCooldown));
}
}  // namespace

void BossCombatState::EnterState() {
    BossAI& boss = Boss();
    TogglePath(boss, false);
    Idle(boss);
    boss.inCombat = true;
    // Must precede the routine start: a flag left over from an earlier action would end the wait
    // at once, and one cleared later could erase the new ability's completion.
    boss.actionPerformed = false;
    boss.AlignToTarget();
    performActionCoroutine.Kill();
    performActionCoroutine = Engine::Routines::Start(boss, BossAction(&boss, this));
}

void BossCombatState::ExitState() {
    BossAI& boss = Boss();
    performActionCoroutine.Kill();
    // Pathfinding is off for the whole move and comes back here, so a forced exit restores it too.
    TogglePath(boss, true);
    boss.RevertBehaviourChanges();
    boss.SelectAbility();
}

// ---- BossBurstCombat ----

namespace {
// The move pointer is held across every wait, so the move must stay alive for the whole burst. A
// null move skips the strikes but still ends in the cooldown state.
Engine::Routine Burst(Engine::Handle<BossAI> boss, BossBurstCombatState* state, const Abilities::Move* move) {
    bool waited = false;
    if (!move) {
        Engine::Log::Error("{} can't perform burst ability (move null). {} status: {}", boss->object().name(),
                           boss->object().name(), StateName(*boss));
        Immunity(*boss, false);
    } else {
        Immunity(*boss, true);
        if (move->needPreparation && move->preparationAbility) {
            boss->AlignToTarget();
            Activate(*boss, *move->preparationAbility);
            co_await Engine::WaitUntil([boss] { return !boss || boss->actionPerformed; });
            if (!boss) co_return;
            waited = true;
            // Cleared after each wait, or the next one would see the old completion and pass at
            // once.
            boss->actionPerformed = false;
        }
        // A burstTimes of 3 gives three activations, each turned to the target anew and started
        // only when the one before has finished. Zero skips the loop, and a missing ability counts
        // as finished immediately.
        for (int count = 0; count < move->burstTimes; ++count) {
            boss->AlignToTarget();
            if (move->ability) Activate(*boss, *move->ability);
            else boss->actionPerformed = true;
            co_await Engine::WaitUntil([boss] { return !boss || boss->actionPerformed; });
            if (!boss) co_return;
            waited = true;
            boss->actionPerformed = false;
        }
    }
    // A burst with nothing to wait for would switch inside its own entry, before it is even
    // current; it leaves on the next frame instead.
    if (!waited) {
        co_await Engine::NextFrame();
        if (!boss) co_return;
    }
    boss->LoopMovePerformed();
    boss->inCombat = false;
    const EnemyPhase* phase = boss->GetCurrentPhase();
    // Without a current phase the cooldown lasts 0 seconds. Immunity is still on here: this
    // state's exit lifts it, and the cooldown's own routine turns it on again.
    state->SwitchState(state->StateFactory().Cooldown(phase ? phase->afterBurstCooldownTime : 0.f));
}
}  // namespace

void BossBurstCombatState::EnterState() {
    BossAI& boss = Boss();
    TogglePath(boss, false);
    Idle(boss);
    boss.inCombat = true;
    boss.actionPerformed = false;
    boss.ToggleBurstCombatEntry();
    const Abilities::Move* move = boss.GetPhaseBurst();
    performBurstAbilityCoroutine.Kill();
    performBurstAbilityCoroutine = Engine::Routines::Start(boss, Burst(&boss, this, move));
}

void BossBurstCombatState::ExitState() {
    BossAI& boss = Boss();
    // The only place where immunity is lifted after a burst that had a move, so it covers both the
    // normal end and a forced exit.
    Immunity(boss, false);
    TogglePath(boss, true);
    performBurstAbilityCoroutine.Kill();
    boss.RevertBehaviourChanges();
    boss.SelectAbility();
}

// ---- Cooldown ----

namespace {
// Immune for the wait, then back to the preparation.
Engine::Routine ImmuneWait(Engine::Handle<BossAI> boss, EnemyBaseState* state, float seconds) {
    // Used by both the cooldown and the stagger state, which is why it takes the base type. The
    // seconds are fixed at entry.
    Immunity(*boss, true);
    co_await Engine::WaitSeconds(seconds);
    if (!boss) co_return;
    Immunity(*boss, false);
    state->SwitchState(state->StateFactory().BossCombatPrep(boss->ActionCooldown));
}
}  // namespace

void BossCooldownState::EnterState() {
    BossAI& boss = Boss();
    StopMove(boss);
    boss.AlignToTarget();
    StunOrIdle(boss);
    cooldownCoroutine.Kill();
    cooldownCoroutine = Engine::Routines::Start(boss, ImmuneWait(&boss, this, cooldownTime));
}

void BossCooldownState::ExitState() {
    cooldownCoroutine.Kill();
    // Forced out before the wait ended (a freeze, a phase switch): immunity must not outlive it.
    Immunity(EnemyUnit(), false);
}

// ---- PhaseSwitch ----

namespace {
Engine::Routine SwitchMove(Engine::Handle<BossAI> boss, BossSwitchPhaseState* state) {
    if (auto ability = boss->phaseSwitchAbility) {
        Activate(*boss, *ability);
        co_await Engine::WaitUntil([boss, state] { return !boss || boss->actionPerformed || state->safeExit; });
    } else {
        // With no ability to wait for, one frame must pass; otherwise the switch would happen
        // inside EnterState and be overwritten when SwitchState makes this state current.
        co_await Engine::NextFrame();
    }
    if (!boss) co_return;
    // The phase has to advance before the burst is entered, because
    // BossBurstCombatState::EnterState asks the brain for the current phase's burst move.
    boss->SwitchPhase();
    state->SwitchState(state->StateFactory().BossBurstCombat());
}
Engine::Routine SafeEnd(Engine::Handle<BossAI> boss, BossSwitchPhaseState* state) {
    co_await Engine::WaitSeconds(BossSwitchPhaseState::safeEndDuration);
    if (boss) state->safeExit = true;
}
}  // namespace

void BossSwitchPhaseState::EnterState() {
    BossAI& boss = Boss();
    Immunity(boss, true);
    // Besides control effects, damage is also blocked for the length of the switch; ExitState
    // undoes both.
    if (boss.enemy && boss.enemy->health) boss.enemy->health->UnDamageable();
    safeExit = false;
    // Cleared before SwitchMove starts, since a phase switch can interrupt another action whose
    // completion would otherwise end this wait.
    boss.actionPerformed = false;
    boss.hasEnteredPhaseSwitchState = true;
    StopMove(boss);
    _phaseSwitchActionCoroutine.Kill();
    _safeEndPhaseSwitchCoroutine.Kill();
    _phaseSwitchActionCoroutine = Engine::Routines::Start(boss, SwitchMove(&boss, this));
    // The switch move may have ended the state already in its first step.
    if (boss.currentState == this)
        _safeEndPhaseSwitchCoroutine = Engine::Routines::Start(boss, SafeEnd(&boss, this));
}

void BossSwitchPhaseState::ExitState() {
    BossAI& boss = Boss();
    _phaseSwitchActionCoroutine.Kill();
    _safeEndPhaseSwitchCoroutine.Kill();
    boss.hasEnteredPhaseSwitchState = false;
    Immunity(boss, false);
    if (boss.enemy && boss.enemy->health) boss.enemy->health->Damageable();
}

// ---- BossStaggered ----

void BossStaggeredState::EnterState() {
    BossAI& boss = Boss();
    StopMove(boss);
    StunOrIdle(boss);
    staggerCoroutine.Kill();
    // Same wait as the cooldown: the boss is immune to further crowd control while staggered, then
    // returns to preparation with its ordinary action cooldown.
    staggerCoroutine = Engine::Routines::Start(boss, ImmuneWait(&boss, this, staggerDuration));
}

void BossStaggeredState::ExitState() {
    staggerCoroutine.Kill();
    // Covers an exit before the wait is over, when ImmuneWait never reaches its own off call.
    Immunity(EnemyUnit(), false);
}

}  // namespace Duskreach::Enemies::States
