#pragma once
// The brain of a boss: an enemy brain whose phases unlock by level and switch at a health
// threshold, with a timed burst, a phase-switch move, totems whose fall staggers it, and a
// slower rhythm when several bosses share the room. It runs the boss states instead of the
// ordinary ones; crowd control, move choice, ranged actions and death stay the ordinary brain's.
#include "enemies/enemy_ai.h"

#include <algorithm>

namespace Duskreach::Enemies {

class BossAI : public EnemyAI {
public:
    bool CanEnterBurstCombat = false;
    bool hasEnteredPhaseSwitchState = false;
    float currentPhaseBurstCooldown = 0.f;
    int totemCount = 0;

    BossAI* AsBoss() override { return this; }

    std::shared_ptr<const Ability> GetBossSpawnAbility() const;
    // A weighted draw over the current phase's burst moves; none (logged) when it has none.
    const Move* GetPhaseBurst();
    bool CanPhaseSwitchTo() const;
    void SwitchPhase();
    const EnemyPhase* GetCurrentPhase() const;
    void LoopMovePerformed() {
        currentPhaseBurstCooldown = 0.f;
        CanEnterBurstCombat = false;
    }
    void ToggleBurstCombatEntry() { CanEnterBurstCombat = false; }
    int standingTotems = 0;
    // A new raise never counts for fewer totems than stand: the older ones still count down.
    void SetTotemCount(int count) { totemCount = std::max(count, standingTotems); }
    // A totem of this boss starts or stops standing.
    void TotemStanding(bool standing) { standingTotems = std::max(standingTotems + (standing ? 1 : -1), 0); }
    Engine::Vec3 GetEndConnector() const { return GetFirePoint(); }
    bool PhaseSwitchTrigger() const { return !inCombat; }
    bool PhaseSwitchPending() const { return phaseSwitch_.alive(); }

    void CombatEvents_OnEnemySpawned(const EnemyDetailsSO* details) override;
    void CombatEvents_OnTakeDamage(float healthPercent, int currentHealth, const Combat::DamageResult& result) override;
    void OnGameEventHandler(std::string_view message) override;
    void StateTick(float deltaTime) override;
    void EnterDeathState(bool selfDestruct) override;
    void CombatEvents_OnEnemyUnTargetable(bool untargetable, bool invisible);
    void CombatEvents_OnTotemDestroyed(bool destroyed);
    void StaticEvents_OnPlayerConditionApplied(ConditionType type, int stacks);
    void StaticEvents_OnBossRoomEnter(int bosses);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Routine PhaseSwitchRoutine(Engine::Handle<BossAI> self);
    Engine::RoutineHandle phaseSwitch_;
};

}  // namespace Duskreach::Enemies
