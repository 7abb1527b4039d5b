#pragma once
// One brain's cache of state objects: each state is made on first use and the same object comes
// back every later time; a state that takes values gets them on every fetch. Fetching never
// enters or leaves a state, and fetching a state already made allocates nothing.
#include "engine/core/math.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Duskreach::Enemies {
class EnemyAI;
}

namespace Duskreach::Enemies::States {

class EnemyBaseState;

class AIStateFactory {
public:
    explicit AIStateFactory(EnemyAI& unit);
    ~AIStateFactory();

    EnemyBaseState& Spawn();
    EnemyBaseState& Idle();
    EnemyBaseState& Roam();
    EnemyBaseState& Chase();
    EnemyBaseState& CombatIdle();
    EnemyBaseState& Combat();
    EnemyBaseState& CheckLineOfSight();
    EnemyBaseState& Recover();
    EnemyBaseState& Flee(float castRange);
    EnemyBaseState& Death(bool selfDestruct);
    EnemyBaseState& PlayerDefeated();
    EnemyBaseState& KnockedBack(float duration, float force, Engine::Vec2 source);
    EnemyBaseState& Freeze(float duration);
    EnemyBaseState& Stun(float duration);
    EnemyBaseState& Immobilize(float duration);
    EnemyBaseState& Fear(float fearDuration, float raycastRange);
    EnemyBaseState& Stagger(float staggerDuration, float force);
    // The boss states; only a boss brain asks for them.
    EnemyBaseState& BossSpawn();
    EnemyBaseState& BossCombatPrep(float actionCooldown);
    EnemyBaseState& BossChase();
    EnemyBaseState& BossCombat();
    EnemyBaseState& BossBurstCombat();
    EnemyBaseState& Cooldown(float cooldownTime);
    EnemyBaseState& PhaseSwitch();
    EnemyBaseState& BossStaggered(float staggerDuration);
    // Chase, or BossCombatPrep with the action cooldown on a boss brain.
    EnemyBaseState& ChaseOrBossCombatPrep();
    // Makes the states every strike goes through (combat idle and combat, and the boss's combat),
    // so that a body makes them when it spawns rather than at its first strike. Enters nothing.
    void MakeFightStates();

    using Maker = std::function<std::unique_ptr<EnemyBaseState>()>;
    EnemyBaseState& GetState(std::string_view stateName, const Maker& createState);
    EnemyBaseState& GetState(std::string_view stateName, const Maker& createState, bool stateBool, float stateFloat1,
                             float stateFloat2, Engine::Vec3 stateDirection);
    // A state already made, or none.
    EnemyBaseState* Find(std::string_view stateName) const;
    // The cache name of a state made here; "none" for any other.
    std::string NameOf(const EnemyBaseState* state) const;

private:
    EnemyAI& enemyUnit_;
    std::map<std::string, std::unique_ptr<EnemyBaseState>, std::less<>> states_;
};

}  // namespace Duskreach::Enemies::States
