#pragma once
// The states a condition forces on an enemy: pushed back, frozen, stunned, rooted, feared or
// staggered. Each holds the body still (or moves it itself) for its duration, records nothing
// of its own beyond its values, and on its exit sets the brain's current condition back to None.
#include "enemies/states/enemy_base_state.h"
#include "engine/core/connection.h"
#include "engine/flow/routine.h"

namespace Duskreach::Enemies::States {

// A timed hold: the path follower paused, the body idle, then back to the chase.
class EnemyTimedConditionState : public EnemyBaseState, public IStateParamChange {
public:
    using EnemyBaseState::EnemyBaseState;
    float duration = 0.f;
    float elapsed = 0.f;
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void SwitchStateCondition() override;
    void UpdateStateParam(bool, float stateFloat1, float, Engine::Vec3) override { duration = stateFloat1; }
};

class EnemyFreezeState : public EnemyTimedConditionState {
public:
    using EnemyTimedConditionState::EnemyTimedConditionState;
};

class EnemyStunState : public EnemyTimedConditionState {
public:
    using EnemyTimedConditionState::EnemyTimedConditionState;
};

class EnemyImmobilizedState : public EnemyTimedConditionState {
public:
    using EnemyTimedConditionState::EnemyTimedConditionState;
    // Rooted, the enemy still attacks what comes into its reach.
    void UpdateState() override;
};

class EnemyKnockBackState : public EnemyTimedConditionState {
public:
    using EnemyTimedConditionState::EnemyTimedConditionState;
    float force = 0.f;
    Engine::Vec3 source{};
    void EnterState() override;
    void UpdateStateParam(bool, float stateFloat1, float stateFloat2, Engine::Vec3 stateDirection) override {
        duration = stateFloat1;
        force = stateFloat2;
        source = stateDirection;
    }
};

class EnemyStaggerState : public EnemyKnockBackState {
public:
    using EnemyKnockBackState::EnemyKnockBackState;
    void UpdateStateParam(bool, float stateFloat1, float stateFloat2, Engine::Vec3) override {
        duration = stateFloat1;
        force = stateFloat2;
    }
    void EnterState() override;
};

class EnemyFearState : public EnemyTimedConditionState {
public:
    using EnemyTimedConditionState::EnemyTimedConditionState;
    float raycastRange = 0.f;
    bool reached = false;
    void EnterState() override;
    void ExitState() override;
    void SwitchStateCondition() override;
    void UpdateStateParam(bool, float stateFloat1, float stateFloat2, Engine::Vec3) override {
        duration = stateFloat1;
        raycastRange = stateFloat2;
    }

private:
    Engine::Connection reached_;
};

}  // namespace Duskreach::Enemies::States
