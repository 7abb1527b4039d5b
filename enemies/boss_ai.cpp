/*
 * Adds phases, burst moves, totems and reactions to the player's state on top of EnemyAI. The
 * spawn event resets the fight, forces the spawn state and starts the routine that ticks states
 * and cooldowns. Damage that takes health under the phase's threshold starts PhaseSwitchRoutine,
 * which waits for a fitting moment and forces the phase switch state; SwitchPhase then moves on to
 * the next phase and its move set. The waiting routine is held in phaseSwitch_ and is killed on
 * spawn, disable, death and the player's defeat, so it can't force a state at the wrong time.
 */
#include "enemies/boss_ai.h"

#include "abilities/move.h"
#include "combat/combat_events.h"
#include "combat/health.h"
#include "enemies/enemy.h"
#include "enemies/enemy_phase.h"
#include "enemies/states/ai_state_factory.h"
#include "enemies/states/enemy_base_state.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/w_random_selector.h"

#include <algorithm>

namespace Duskreach::Enemies {

using Abilities::MoveUtilityType;

void BossAI::OnEnable() {
    EnemyAI::OnEnable();
    if (Combat::CombatEvents* hub = object().GetComponent<Combat::CombatEvents>()) {
        Keep(hub->OnEnemyUnTargetable.Subscribe(this, &BossAI::CombatEvents_OnEnemyUnTargetable));
        Keep(hub->OnTotemDestroyed.Subscribe(this, &BossAI::CombatEvents_OnTotemDestroyed));
    }
    Keep(Foundation::GameStaticEvents::OnPlayerConditionApplied.Subscribe(this, &BossAI::StaticEvents_OnPlayerConditionApplied));
    Keep(Foundation::GameStaticEvents::OnBossRoomEnter.Subscribe(this, &BossAI::StaticEvents_OnBossRoomEnter));
}

void BossAI::OnDisable() {
    // A switch still waiting must not go on once the boss is out of play.
    phaseSwitch_.Kill();
    EnemyAI::OnDisable();
}

// Gives null for an empty phase list as well as for an index out of range, so callers test the
// result.
const EnemyPhase* BossAI::GetCurrentPhase() const {
    if (currentPhaseIndex < 0 || currentPhaseIndex >= static_cast<int>(Phases.size())) return nullptr;
    return Phases[static_cast<std::size_t>(currentPhaseIndex)].get();
}

void BossAI::CombatEvents_OnEnemySpawned(const EnemyDetailsSO* details) {
    if (!details) return;
    if (!enemy) enemy = object().GetComponent<Enemy>();
    InitializeEnemyAI(*details);
    phaseSwitch_.Kill();
    hasEnteredPhaseSwitchState = false;
    totemCount = 0;
    standingTotems = 0;
    const EnemyPhase* phase = GetCurrentPhase();
    // The first burst comes between half and one and a half cooldowns after the spawn.
    const float c = phase ? phase->phaseBurstCooldown : 0.f;
    // With a cooldown of 10 the counter starts between -5 and 5 and needs 5 to 15 seconds to reach
    // 10. The random start keeps bosses from bursting in unison.
    currentPhaseBurstCooldown = c > 0.f ? Engine::Random::Range(-0.5f * c, 0.5f * c) : 0.f;
    CanEnterBurstCombat = false;
    SelectAbility();
    // The old state is left and cleared here, so the spawn state starts with no state before it.
    if (currentState) currentState->ExitState();
    currentState = nullptr;
    ForceState(states().BossSpawn());
    if (phase && phase->hasSwitchPhase) phaseSwitchAbility = phase->phaseSwitchAction;
    // A boss spawned again may still have its earlier tick; two running together would advance the
    // cooldowns twice as fast.
    stateTick_.Kill();
    stateTick_ = Engine::Routines::Start(*this, StateTickRoutine(this));
}

void BossAI::StateTick(float deltaTime) {
    // Once the burst is ready the counter stops, and it stays ready until CanEnterBurstCombat is
    // lowered elsewhere.
    if (const EnemyPhase* phase = GetCurrentPhase(); phase && phase->hasPhaseBurst && !CanEnterBurstCombat) {
        currentPhaseBurstCooldown += deltaTime;
        if (currentPhaseBurstCooldown >= phase->phaseBurstCooldown) CanEnterBurstCombat = true;
    }
    // Runs after the burst check, so a state sees a burst that became ready in this same tick.
    if (currentState) currentState->UpdateState();
    TickMoveCooldowns(deltaTime);
}

// The first OnSpawn move in the set's order wins. Null means there is no phase or no such move,
// and a move without an ability gives null too.
std::shared_ptr<const Abilities::Ability> BossAI::GetBossSpawnAbility() const {
    const EnemyPhase* phase = GetCurrentPhase();
    if (!phase) return nullptr;
    for (const auto& move : phase->moveSet)
        if (move && move->moveUtilityType == MoveUtilityType::OnSpawn) return move->ability;
    return nullptr;
}

const Abilities::Move* BossAI::GetPhaseBurst() {
    const EnemyPhase* phase = GetCurrentPhase();
    if (!phase || !phase->hasPhaseBurst) return nullptr;
    const int level = enemy ? enemy->Level : 1;
    Foundation::WRandomSelector<const Move*>& selector = moveSelector_;
    // The selector is a member that is used again, so choices left from an earlier draw have to go
    // first.
    selector.Clear();
    // A move's weight grows with the enemy's level: base 10 and scaler 0.5 at level 4 give 12. The
    // pointer returned belongs to the phase's move set and is valid only as long as that move is.
    for (const auto& move : phase->moveSet)
        if (move && move->phaseBurst) selector.AddItem(move.get(), move->baseWeight + move->levelScaler * static_cast<float>(level));
    if (selector.Count() == 0) {
        Engine::Log::Error("No burst move found in the current phase");
        return nullptr;
    }
    return selector.GetRandomItem();
}

// The level is compared with the unlock level of the current phase, not of the one to come.
bool BossAI::CanPhaseSwitchTo() const {
    if (Phases.size() < 2) return false;
    const EnemyPhase* phase = GetCurrentPhase();
    const int level = enemy ? enemy->Level : 1;
    return phase && level >= phase->unlockPhaseLevel;
}

void BossAI::SwitchPhase() {
    if (Phases.empty()) return;
    // Lowered so that damage taken in the new phase can start another switch.
    hasEnteredPhaseSwitchState = false;
    // The index stops at the last phase: with three phases it goes 0, 1, 2 and then stays at 2.
    currentPhaseIndex = std::min(currentPhaseIndex + 1, static_cast<int>(Phases.size()) - 1);
    const EnemyPhase* phase = GetCurrentPhase();
    if (phase)
        currentMoveSet.assign(phase->moveSet.begin(), phase->moveSet.end());
    else
        currentMoveSet.clear();
    // A phase without a switch action of its own leaves the previous one in place.
    if (phase && phase->hasSwitchPhase && phase->phaseSwitchAction) phaseSwitchAbility = phase->phaseSwitchAction;
    // Must follow the change of move set, since it works on the moves just copied.
    PhaseMoveSetWeights(currentMoveSet);
}

void BossAI::CombatEvents_OnTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& result) {
    // The base handler goes first, so the isDead test below already sees any death it recorded.
    EnemyAI::CombatEvents_OnTakeDamage(healthPercent, currentHealth, result);
    if (currentHealth <= 0 || isDead) return;
    const EnemyPhase* phase = GetCurrentPhase();
    if (!phase || !CanPhaseSwitchTo() || hasEnteredPhaseSwitchState || !phase->hasSwitchPhase) return;
    // healthPercent is a fraction and the threshold a percentage: with 50 the switch starts below
    // 0.5, and exactly 0.5 is not enough.
    if (healthPercent >= phase->hpToTransitionToNextPhase / 100.f) return;
    // Further hits can arrive before the switch state is entered; killing the earlier routine
    // leaves just one waiting.
    phaseSwitch_.Kill();
    phaseSwitch_ = Engine::Routines::Start(*this, PhaseSwitchRoutine(this));
}

// Takes a handle because the boss may be destroyed while the routine sleeps. In combat it waits
// for PhaseSwitchTrigger, otherwise for one frame; an empty handle also ends the wait, and the
// check after it stops the routine.
Engine::Routine BossAI::PhaseSwitchRoutine(Engine::Handle<BossAI> self) {
    if (self->inCombat)
        co_await Engine::WaitUntil([self] { return !self || self->PhaseSwitchTrigger(); });
    else
        co_await Engine::NextFrame();
    // A boss that died while the switch waited stays dead.
    if (!self || self->isDead) co_return;
    self->ForceState(self->states().PhaseSwitch());
}

void BossAI::EnterDeathState(bool selfDestruct) {
    // Killed before the base enters death, so a waiting switch can't pull the boss back out of it.
    phaseSwitch_.Kill();
    EnemyAI::EnterDeathState(selfDestruct);
}

// Three conditions carry weight for move choice, with the stack count passed on as the value; the
// others are ignored.
void BossAI::StaticEvents_OnPlayerConditionApplied(ConditionType type, int stacks) {
    const float value = static_cast<float>(stacks);
    switch (type) {
        case ConditionType::Poison: UpdatePhaseMoveSetWeights(MoveUtilityType::PoisonOnPlayer, nullptr, nullptr, value); break;
        case ConditionType::Bleed: UpdatePhaseMoveSetWeights(MoveUtilityType::BleedOnPlayer, nullptr, nullptr, value); break;
        case ConditionType::Decay: UpdatePhaseMoveSetWeights(MoveUtilityType::DecayOnPlayer, nullptr, nullptr, value); break;
        default: break;
    }
}

void BossAI::CombatEvents_OnEnemyUnTargetable(bool untargetable, bool invisible) {
    if (Enemy* e = enemy.get()) {
        // The two flags are independent, so a boss can be untargetable and still visible. The
        // first is inverted because EnemyEnable takes the opposite sense.
        e->EnemyEnable(!untargetable);
        e->SetInvisible(invisible);
    }
}

void BossAI::CombatEvents_OnTotemDestroyed(bool destroyed) {
    if (!destroyed || isDead) return;
    totemCount = std::max(totemCount - 1, 0);
    // The stagger waits for the last totem: from a count of 3, the first two losses only count
    // down.
    if (totemCount != 0) return;
    const EnemyPhase* phase = GetCurrentPhase();
    ForceState(states().BossStaggered(phase ? phase->afterBurstCooldownTime : 0.f));
}

// One boss gives a factor of 1, two give 1.5 and three give 2; a count of 0 is treated like one
// boss.
void BossAI::StaticEvents_OnBossRoomEnter(int bosses) {
    // The room's count sets the factor; a second raise for the same room must not slow it again.
    actionCooldownFactor = 1.f + 0.5f * static_cast<float>(std::max(bosses - 1, 0));
    RecomputeActionCooldown();
}

void BossAI::OnGameEventHandler(std::string_view message) {
    // Messages that come before the first state or after death are ignored, so neither can force a
    // state then.
    if (isDead || !currentState) return;
    if (message == Foundation::Settings::characterDeath) {
        // A phase switch still waiting would otherwise replace the PlayerDefeated state.
        phaseSwitch_.Kill();
        ForceState(states().PlayerDefeated());
    } else if (message == Foundation::Settings::characterRevive) {
        // After a revive the burst has to charge for the full cooldown from zero, without the
        // random start used at spawn.
        currentPhaseBurstCooldown = 0.f;
        CanEnterBurstCombat = false;
        ForceState(states().BossCombatPrep(ActionCooldown));
    }
}

}  // namespace Duskreach::Enemies
