#pragma once
// The states through which an ordinary enemy materializes, stands, wanders, chases, waits for
// its next move, attacks, looks for a clear line of sight, flees, recovers, dies and waits once
// the player has fallen. A routine a state starts runs its first step at once, inside the call
// that starts it, and is killed by the state's exit unless said otherwise.
#include "enemies/states/enemy_base_state.h"
#include "engine/core/connection.h"
#include "engine/flow/routine.h"

#include <memory>

namespace Duskreach::Abilities {
class Ability;
}

namespace Duskreach::Enemies::States {

class EnemySpawnState : public EnemyBaseState {
public:
    using EnemyBaseState::EnemyBaseState;
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void SwitchStateCondition() override;
};

class EnemyIdleState : public EnemyBaseState {
public:
    using EnemyBaseState::EnemyBaseState;
    float currentIdleTime = 0.f;
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override {}
    void SwitchStateCondition() override;
};

class EnemyRoamState : public EnemyBaseState {
public:
    using EnemyBaseState::EnemyBaseState;
    Engine::RoutineHandle roamingCoroutine;
    void EnterState() override;
    void UpdateState() override { SwitchStateCondition(); }
    void ExitState() override;
    void SwitchStateCondition() override;
    // Up to RoamDistance along a random direction, half a unit short of an obstacle.
    Engine::Vec3 RoamPosition(Engine::Vec3 from) const;
};

class EnemyChaseState : public EnemyBaseState {
public:
    using EnemyBaseState::EnemyBaseState;
    float chaseStateTimer = 0.f;
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void SwitchStateCondition() override;
};

class EnemyCombatIdleState : public EnemyBaseState {
public:
    using EnemyBaseState::EnemyBaseState;
    void EnterState() override;
    void UpdateState() override { SwitchStateCondition(); }
    void ExitState() override {}
    void SwitchStateCondition() override;
};

class EnemyCombatState : public EnemyBaseState {
public:
    using EnemyBaseState::EnemyBaseState;
    Engine::RoutineHandle performActionCoroutine;
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void SwitchStateCondition() override;
};

class EnemyCheckLineOfSightState : public EnemyBaseState {
public:
    using EnemyBaseState::EnemyBaseState;
    Engine::RoutineHandle checkLineOfSightCoroutine;
    bool hasLineOfSight = false;
    void EnterState() override;
    void UpdateState() override { SwitchStateCondition(); }
    void ExitState() override;
    void SwitchStateCondition() override;
};

class EnemyRecoverState : public EnemyBaseState {
public:
    using EnemyBaseState::EnemyBaseState;
    bool isRecovering = false;
    int maxHealth = 0;
    Engine::RoutineHandle recoverCoroutine;
    void EnterState() override;
    void UpdateState() override { SwitchStateCondition(); }
    void ExitState() override;
    void SwitchStateCondition() override;
    // One tick: max HP x healthRecoverPerTick x (1 + u), u in [-0.1, 0.1], rounded half to even.
    int TickAmount() const;
};

class EnemyFleeState : public EnemyBaseState, public IStateParamChange {
public:
    // A flee point the body never reaches would hold the enemy for good: it gives up after
    // this long as if it had arrived.
    static constexpr float kGiveUpSeconds = 5.f;

    using EnemyBaseState::EnemyBaseState;
    float raycastRange = 0.f;
    int raysNumber = 9;
    float angleSpread = 202.5f;
    bool isFleePositionReached = false;
    float fleeTime = 0.f;
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void SwitchStateCondition() override;
    void UpdateStateParam(bool, float stateFloat1, float, Engine::Vec3) override { raycastRange = stateFloat1; }

private:
    Engine::Connection reached_;
};

class EnemyDeathState : public EnemyBaseState, public IStateParamChange {
public:
    // An on-death move that never reports its action performed would leave the body dead on the
    // floor for good: the dissolve starts after this long anyway.
    static constexpr float kDeathMoveSeconds = 2.5f;

    using EnemyBaseState::EnemyBaseState;
    std::shared_ptr<const Abilities::Ability> onDeathAbility;
    bool selfDestruct = false;
    void EnterState() override;
    void UpdateState() override {}
    void ExitState() override {}
    void SwitchStateCondition() override {}
    void UpdateStateParam(bool stateBool, float, float, Engine::Vec3) override { selfDestruct = stateBool; }
};

class EnemyOnPlayerDefeatedState : public EnemyBaseState {
public:
    using EnemyBaseState::EnemyBaseState;
    void EnterState() override;
    void UpdateState() override {}
    void ExitState() override {}
    void SwitchStateCondition() override {}
};

}  // namespace Duskreach::Enemies::States
