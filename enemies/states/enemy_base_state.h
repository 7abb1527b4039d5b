#pragma once
// The base of every enemy state. A state decides from its own checks when to leave and which
// state comes next, and leaves through SwitchState: nothing for the state that is already
// current, else this state's exit, the new state's entry, and only then the new state becomes
// current. A state object lives as long as its brain's factory and keeps its fields between
// visits, so each sets up on entry whatever it needs.
#include "engine/core/math.h"

namespace Duskreach::Enemies {
class EnemyAI;
}

namespace Duskreach::Enemies::States {

class AIStateFactory;

class EnemyBaseState {
public:
    EnemyBaseState(EnemyAI& unit, AIStateFactory& factory) : enemyUnit_(unit), factory_(factory) {}
    virtual ~EnemyBaseState() = default;
    EnemyBaseState(const EnemyBaseState&) = delete;
    EnemyBaseState& operator=(const EnemyBaseState&) = delete;

    virtual void EnterState() = 0;
    virtual void UpdateState() = 0;
    virtual void ExitState() = 0;
    virtual void SwitchStateCondition() = 0;

    void SwitchState(EnemyBaseState& newState);

    EnemyAI& EnemyUnit() const { return enemyUnit_; }
    AIStateFactory& StateFactory() const { return factory_; }

private:
    EnemyAI& enemyUnit_;
    AIStateFactory& factory_;
};

// A state that takes values each time it is fetched.
class IStateParamChange {
public:
    virtual ~IStateParamChange() = default;
    virtual void UpdateStateParam(bool stateBool, float stateFloat1, float stateFloat2, Engine::Vec3 stateDirection) = 0;
};

}  // namespace Duskreach::Enemies::States
