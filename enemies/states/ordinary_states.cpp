/*
 * Runs an ordinary enemy from its spawn through idling, roaming, chasing and fighting to fleeing,
 * recovering and death. States test ranges, timers and flags and leave through SwitchState, while
 * work that spans several frames runs in routines that are started on entry. A fight alternates
 * between CombatIdle, which waits until the brain allows an attack, and Combat, which activates
 * the selected ability, waits for actionPerformed and picks the next ability on its way out. The
 * states share the brain's currentCombatIdleTime, actionPerformed and inCombat, so the order in
 * which these are reset matters.
 */
#include "enemies/states/ordinary_states.h"

#include "abilities/ability.h"
#include "abilities/utils.h"
#include "combat/combat_events.h"
#include "combat/enemy_details_so.h"
#include "combat/health.h"
#include "combat/heal_type.h"
#include "combat/motion_events.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_path_finding.h"
#include "enemies/enemy_phase.h"
#include "enemies/states/ai_state_factory.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/physics.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/skill_action.h"

namespace Duskreach::Enemies::States {

using Engine::Vec3;

namespace {
Enemy* Body(EnemyAI& ai) { return ai.enemy.get(); }
// The helpers that use this do nothing when the body or its path finder is missing, so the states
// call them without checks.
EnemyPathFinding* Path(EnemyAI& ai) {
    Enemy* e = Body(ai);
    return e ? e->Pathfinder.get() : nullptr;
}
void Idle(EnemyAI& ai) {
    if (Enemy* e = Body(ai))
        if (e->motionEvents) e->motionEvents->InvokeIdleEvent();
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
float Dt() { return Engine::Routines::DeltaTime(); }
}  // namespace

// ---- Spawn ----

void EnemySpawnState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    Idle(ai);
    Enemy* e = Body(ai);
    if (!e) return;
    e->EnemyEnable(false);
    // The switch to Idle hangs on this callback alone; UpdateState does not look for the end of
    // the spawn.
    e->MaterializeEnemy([this] { SwitchStateCondition(); });
}

void EnemySpawnState::UpdateState() { EnemyUnit().currentCombatIdleTime = 0.f; }

void EnemySpawnState::SwitchStateCondition() { SwitchState(StateFactory().Idle()); }

void EnemySpawnState::ExitState() {
    EnemyAI& ai = EnemyUnit();
    if (Enemy* e = Body(ai)) e->EnemyEnable(true);
    // Counts the whole action cooldown as already waited, after UpdateState has held the time at
    // zero, so this timer does not delay the first attack.
    ai.currentCombatIdleTime = ai.ActionCooldown;
}

// ---- Idle ----

void EnemyIdleState::EnterState() {
    currentIdleTime = 0.f;
    Idle(EnemyUnit());
}

void EnemyIdleState::UpdateState() {
    currentIdleTime += Dt();
    SwitchStateCondition();
}

void EnemyIdleState::SwitchStateCondition() {
    EnemyAI& ai = EnemyUnit();
    // Tested first, so a stationary enemy goes straight to CombatIdle and neither chases nor roams
    // from here. For the others a player in range comes before the end of the idle time.
    if (ai.StationaryBehaviour)
        SwitchState(StateFactory().CombatIdle());
    else if (ai.PlayerInRange(ai.AggroRange))
        SwitchState(StateFactory().Chase());
    else if (currentIdleTime >= ai.IdleTime)
        SwitchState(StateFactory().Roam());
}

// ---- Roam ----

namespace {
Engine::Routine Roaming(Engine::Handle<EnemyAI> ai, EnemyRoamState* state) {
    for (;;) {
        if (!ai) co_return;
        // With a sampling time of 4 seconds the wait is between 3 and 5. The next goal is given
        // when it ends, whether or not the last one was reached.
        const float wait = Engine::Random::Range(0.75f * ai->RoamSamplingTime, 1.25f * ai->RoamSamplingTime);
        MoveTo(*ai, state->RoamPosition(ai->object().position()));
        co_await Engine::WaitSeconds(wait);
    }
}
}  // namespace

Vec3 EnemyRoamState::RoamPosition(Vec3 from) const {
    EnemyAI& ai = EnemyUnit();
    const float x = Engine::Random::Range(-1.f, 1.f);
    const float y = Engine::Random::Range(-1.f, 1.f);
    Vec3 d{x, y, 0.f};
    const float length = d.Magnitude();
    // A draw of almost exactly zero has no direction and leaves the candidate at the starting
    // point.
    d = length > 0.00001f ? Vec3{d.x / length, d.y / length, 0.f} : Vec3{};
    const Vec3 candidate{from.x + d.x * ai.RoamDistance, from.y + d.y * ai.RoamDistance, from.z};
    auto& physics = ai.object().world().GetService<Engine::Physics>();
    const Engine::RaycastHit hit = physics.Raycast({from.x, from.y}, {d.x, d.y}, ai.RoamDistance, ai.raycastFilterLayer);
    if (!hit) return candidate;
    // Stops half a unit short of the obstacle: from (0, 0) heading along x with a wall at 3, the
    // goal is (2.5, 0). With a wall closer than half a unit the goal falls slightly behind the
    // start.
    return {hit.point.x - 0.5f * d.x, hit.point.y - 0.5f * d.y, 0.f};
}

void EnemyRoamState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    ai.inCombat = false;
    roamingCoroutine.Kill();
    roamingCoroutine = Engine::Routines::Start(ai, Roaming(&ai, this));
}

void EnemyRoamState::SwitchStateCondition() {
    EnemyAI& ai = EnemyUnit();
    if (ai.PlayerInRange(ai.AggroRange)) SwitchState(StateFactory().Chase());
}

void EnemyRoamState::ExitState() {
    StopMove(EnemyUnit());
    // The loop has no end of its own while the brain lives, and would go on handing out roam goals
    // during the next state.
    roamingCoroutine.Kill();
}

// ---- Chase ----

void EnemyChaseState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    TogglePath(ai, true);
    StopMove(ai);
    chaseStateTimer = 0.f;
}

void EnemyChaseState::UpdateState() {
    EnemyAI& ai = EnemyUnit();
    SwitchStateCondition();
    MoveTo(ai, ai.GetChaseOffsetPosition());
    // A limit of zero or less means the chase may last indefinitely. When a limit runs out,
    // another ability is selected by way of CombatIdle, which returns to Chase with a fresh timer
    // if the player is still out of reach.
    if (ai.maxChaseTime > 0.f) {
        chaseStateTimer += Dt();
        if (chaseStateTimer >= ai.maxChaseTime) {
            ai.RevertBehaviourChanges();
            ai.SelectAbility();
            SwitchState(StateFactory().CombatIdle());
        }
    }
}

void EnemyChaseState::SwitchStateCondition() {
    EnemyAI& ai = EnemyUnit();
    // With a combat range of 3 and a chase range of 12, a player at 2 starts the fight, one at 8
    // keeps the chase going and one at 15 sends the enemy to Idle. Idle resumes the chase within
    // AggroRange, so a value above ChaseRange would make the enemy flip between the two states.
    if (ai.PlayerInRange(ai.combatRange)) {
        if (ai.CanEnterCombat())
            SwitchState(StateFactory().Combat());
        else
            SwitchState(StateFactory().CombatIdle());
    } else if (!ai.PlayerInRange(ai.ChaseRange)) {
        SwitchState(StateFactory().Idle());
    }
}

void EnemyChaseState::ExitState() { StopMove(EnemyUnit()); }

// ---- CombatIdle ----

void EnemyCombatIdleState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    TogglePath(ai, true);
    StopMove(ai);
    Idle(ai);
}

void EnemyCombatIdleState::SwitchStateCondition() {
    EnemyAI& ai = EnemyUnit();
    // In range but not yet allowed to attack, the enemy waits here, unless it needs a line of
    // sight and can move to find one. A stationary enemy stays even when the player is out of
    // range.
    if (ai.PlayerInRange(ai.combatRange)) {
        if (ai.CanEnterCombat())
            SwitchState(StateFactory().Combat());
        else if (ai.RequireLineOfSight() && !ai.StationaryBehaviour)
            SwitchState(StateFactory().CheckLineOfSight());
    } else if (!ai.StationaryBehaviour) {
        SwitchState(StateFactory().Chase());
    }
}

// ---- Combat ----

namespace {
Engine::Routine PerformAction(Engine::Handle<EnemyAI> ai, EnemyCombatState* state) {
    ai->AlignToTarget();
    const Abilities::Ability* ability = ai->SelectedAbility.get();
    if (ability) {
        auto keep = ai->SelectedAbility;  // the move may be chosen anew while it runs
        keep->Activate(ai->object(), Player::SkillAction::None);
        ai->StartMoveCooldown(keep.get());
    } else {
        // Nothing to do: the action counts as performed.
        ai->actionPerformed = true;
    }
    // The handle is tested first, so the wait also ends when the brain is destroyed.
    co_await Engine::WaitUntil([ai] { return !ai || ai->actionPerformed; });
    if (!ai) co_return;
    // These resets come before the switch, because the switch runs ExitState, which kills this
    // routine.
    ai->inCombat = false;
    ai->actionPerformed = false;
    ai->currentCombatIdleTime = 0.f;
    state->SwitchStateCondition();
}
}  // namespace

void EnemyCombatState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    ai.inCombat = true;
    // Cleared before the routine starts: a move that finishes at once sets the flag during
    // Activate, and clearing it afterwards would leave the routine waiting for good.
    ai.actionPerformed = false;
    TogglePath(ai, false);
    Idle(ai);
    performActionCoroutine.Kill();
    performActionCoroutine = Engine::Routines::Start(ai, PerformAction(&ai, this));
}

// Holds the time at zero during the attack, so the count towards the next one starts only after
// it.
void EnemyCombatState::UpdateState() { EnemyUnit().currentCombatIdleTime = 0.f; }

void EnemyCombatState::SwitchStateCondition() { SwitchState(StateFactory().CombatIdle()); }

void EnemyCombatState::ExitState() {
    EnemyAI& ai = EnemyUnit();
    performActionCoroutine.Kill();
    // Runs on a forced exit too, so an interrupted attack also ends with its changes reverted and
    // a new ability selected.
    ai.RevertBehaviourChanges();
    ai.SelectAbility();
}

// ---- CheckLineOfSight ----

namespace {
Engine::Routine SightChecks(Engine::Handle<EnemyAI> ai, EnemyCheckLineOfSightState* state) {
    for (;;) {
        if (!ai) co_return;
        // The result is refreshed every quarter of a second, so the state may act on a sight check
        // that is up to that old.
        state->hasLineOfSight = ai->IsTargetInLineOfSight(ai->combatRange);
        co_await Engine::WaitSeconds(0.25f);
    }
}
}  // namespace

void EnemyCheckLineOfSightState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    StopMove(ai);
    hasLineOfSight = false;
    checkLineOfSightCoroutine.Kill();
    checkLineOfSightCoroutine = Engine::Routines::Start(ai.object(), SightChecks(&ai, this));
}

void EnemyCheckLineOfSightState::SwitchStateCondition() {
    EnemyAI& ai = EnemyUnit();
    // All three tests must pass to attack. Until then each call sets a new goal from the player's
    // current position, with half the combat range as the search distance, 3 for a range of 6; a
    // player who walks out of range is followed from here, without a return to Chase.
    if (ai.PlayerInRange(ai.combatRange) && ai.CanEnterCombat() && hasLineOfSight) {
        SwitchState(StateFactory().Combat());
        return;
    }
    if (ai.Player) MoveTo(ai, ai.FindPositionInLineOfSight(ai.Player->position(), 12, 360.f, 0.5f * ai.combatRange));
}

void EnemyCheckLineOfSightState::ExitState() {
    // The checks run on the object and not on the brain, and their loop does not look at the
    // current state, so they have to be stopped here.
    checkLineOfSightCoroutine.Kill();
    StopMove(EnemyUnit());
}

// ---- Flee ----

void EnemyFleeState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    isFleePositionReached = false;
    fleeTime = 0.f;
    if (Enemy* e = Body(ai))
        if (e->motionEvents) reached_ = e->motionEvents->OnPositionReached.Subscribe([this] { isFleePositionReached = true; });
    TogglePath(ai, true);
    MoveTo(ai, ai.FindPositionFurthestFromTarget(raysNumber, angleSpread, raycastRange));
    // The goal was only just given: a stop raised while setting out is no arrival.
    isFleePositionReached = false;
}

void EnemyFleeState::UpdateState() {
    fleeTime += Dt();
    // Giving up counts as arriving, so a goal that cannot be reached does not hold the enemy in
    // this state.
    if (fleeTime >= kGiveUpSeconds) isFleePositionReached = true;
    SwitchStateCondition();
}

void EnemyFleeState::SwitchStateCondition() {
    if (!isFleePositionReached) return;
    EnemyAI& ai = EnemyUnit();
    // A player still within reach at the end of the flight means a fight at once, without asking
    // CanEnterCombat; recovery is only for an enemy that got away.
    if (ai.PlayerInRange(ai.combatRange))
        SwitchState(StateFactory().Combat());
    else
        SwitchState(StateFactory().Recover());
}

void EnemyFleeState::ExitState() { reached_.Reset(); }

// ---- Recover ----

int EnemyRecoverState::TickAmount() const {
    const Enemy* e = EnemyUnit().enemy.get();
    const Combat::Health* h = e ? e->health.get() : nullptr;
    const float maxHp = h ? static_cast<float>(h->GetMaxHP()) : 0.f;
    const float u = Engine::Random::Range(-0.1f, 0.1f);
    // With 200 maximum health and 0.05 per tick the base is 10, and the random tenth either way
    // makes it 9 to 11. Without a health component the result is 0.
    return Engine::RoundToInt(static_cast<double>(maxHp * EnemyUnit().healthRecoverPerTick * (1.f + u)));
}

namespace {
Engine::Routine Recovering(Engine::Handle<EnemyAI> ai, EnemyRecoverState* state) {
    state->isRecovering = true;
    for (;;) {
        if (!ai) co_return;
        Combat::Health* h = ai->enemy ? ai->enemy->health.get() : nullptr;
        // Healing goes on while health is at or below the threshold: with 0.5 of 200 it still
        // heals at 100 and stops at 101. The test comes before the heal, so an enemy already above
        // the threshold gets nothing, and the last tick may carry it past the mark.
        if (!state->isRecovering || !h ||
            !(ai->recoverThreshold * static_cast<float>(state->maxHealth) >= static_cast<float>(h->GetCurrentHp()))) {
            state->isRecovering = false;
            co_return;
        }
        h->Heal(static_cast<float>(state->TickAmount()), Combat::HealType::None);
        co_await Engine::WaitSeconds(ai->recoverTickInterval);
    }
}
}  // namespace

void EnemyRecoverState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    ai.inCombat = false;
    const Enemy* e = Body(ai);
    maxHealth = e && e->health ? e->health->GetMaxHP() : 0;
    recoverCoroutine.Kill();
    recoverCoroutine = Engine::Routines::Start(ai, Recovering(&ai, this));
}

void EnemyRecoverState::SwitchStateCondition() {
    if (!isRecovering) SwitchState(StateFactory().Idle());
}

void EnemyRecoverState::ExitState() {
    recoverCoroutine.Kill();
    isRecovering = false;
}

// ---- Death ----

namespace {
void FinishDeath(EnemyAI& ai) {
    Enemy* e = ai.enemy.get();
    if (!e) return;
    if (e->EnemyDetails && e->EnemyDetails->hasDeathAnimation && e->combatEvents) e->combatEvents->InvokeDeathAnimationEvent();
    e->DematerializeEnemy();
}

// The ability is taken by value, so the routine keeps its own share of it for as long as it runs.
Engine::Routine DeathMove(Engine::Handle<EnemyAI> ai, std::shared_ptr<const Abilities::Ability> ability) {
    ability->Activate(ai->object(), Player::SkillAction::None);
    // Waits as a wait until does: tested from the next frame on.
    float waited = 0.f;
    // The time limit lets the body disappear even when the move never reports that it is done.
    do {
        co_await Engine::NextFrame();
        waited += Engine::Routines::DeltaTime();
    } while (ai && !ai->actionPerformed && waited < EnemyDeathState::kDeathMoveSeconds);
    if (ai) FinishDeath(*ai);
}
}  // namespace

void EnemyDeathState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    Enemy* e = Body(ai);
    if (e && e->health) e->health->KillEntity();
    StopMove(ai);
    if (e) {
        e->EnemyEnable(false);
        e->SetActiveColliders(false);
    }
    // Crowd-control states leave this flag set, and DeathMove would then end on its first test.
    ai.actionPerformed = false;
    // A self-destruct skips both the death move and the dematerializing and disables the unit
    // directly.
    if (selfDestruct) {
        Foundation::GameStaticEvents::InvokeEnemySelfDestructedEvent();
        if (e) e->DisableEnemyUnit();
        return;
    }
    onDeathAbility.reset();
    for (const auto& phase : ai.Phases) {
        if (!phase) continue;
        // The break leaves only the inner loop: within a phase the first OnDeath move counts, but
        // a later phase replaces the choice of an earlier one. If the first and third phases both
        // have such a move, the third phase's is used.
        for (const auto& move : phase->moveSet)
            if (move && move->moveUtilityType == Abilities::MoveUtilityType::OnDeath) {
                onDeathAbility = move->ability;
                break;
            }
    }
    if (onDeathAbility) {
        // Not the brain's: leaving the state does not end the last blow.
        Engine::Routines::Start(ai.object(), DeathMove(&ai, onDeathAbility));
        return;
    }
    // Without a death move the body goes at once; otherwise DeathMove makes this call when the
    // move is over.
    FinishDeath(ai);
}

// ---- PlayerDefeated ----

void EnemyOnPlayerDefeatedState::EnterState() { StopMove(EnemyUnit()); }

}  // namespace Duskreach::Enemies::States
