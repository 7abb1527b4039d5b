#pragma once
// The states a condition forces on an enemy: pushed back, frozen, stunned, rooted, feared or
// staggered. Each takes the body over for its duration and hands back to the chase (or, for
// knock-back, freeze and stun on a boss, to the boss's preparation); every exit sets the
// brain's current condition back to None. The brain always enters them by a forced entry, so a
// second condition of the same kind restarts the state with the new values.
#include "enemies/states/enemy_base_state.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "engine/flow/tween.h"

#include <memory>

namespace Duskreach::Engine {
class Material;
class SpriteRenderer;
}  // namespace Duskreach::Engine

namespace Duskreach::Enemies::States {

class EnemyKnockBackState : public EnemyBaseState, public IStateParamChange {
public:
    using EnemyBaseState::EnemyBaseState;
    static constexpr float kImpulseFactor = 16.f;
    float duration = 0.f;
    float knockbackForce = 0.f;
    Engine::Vec3 forceSource{};
    bool canSwitch = false;
    Engine::RoutineHandle knockbackCoroutine;
    void EnterState() override;
    void UpdateState() override { SwitchStateCondition(); }
    void ExitState() override;
    void SwitchStateCondition() override;
    void UpdateStateParam(bool, float stateFloat1, float stateFloat2, Engine::Vec3 stateDirection) override {
        duration = stateFloat1;
        knockbackForce = stateFloat2;
        forceSource = stateDirection;
    }
};

class EnemyFreezeState : public EnemyBaseState, public IStateParamChange {
public:
    EnemyFreezeState(EnemyAI& unit, AIStateFactory& factory);
    static constexpr float kFadeLow = -0.1f;
    static constexpr float kFadeHigh = 0.7f;
    float duration = 0.f;
    Engine::Tween freezeTween;
    Engine::Handle<Engine::SpriteRenderer> sR;
    Engine::RoutineHandle freezeCoroutine;
    float animatorSpeed = 1.f;
    bool unfreezed = false;
    const int fadeAmount;
    std::shared_ptr<Engine::Material> freezeMaterial;
    void EnterState() override;
    void UpdateState() override { SwitchStateCondition(); }
    void ExitState() override;
    void SwitchStateCondition() override;
    void UpdateStateParam(bool, float stateFloat1, float, Engine::Vec3) override { duration = stateFloat1; }
    // Puts the kind's standard material back (the one the renderer had when there is none).
    void Unfreeze();

private:
    std::shared_ptr<Engine::Material> previousMaterial_;
};

class EnemyStunState : public EnemyBaseState, public IStateParamChange {
public:
    using EnemyBaseState::EnemyBaseState;
    float duration = 0.f;
    Engine::RoutineHandle stunCoroutine;
    void EnterState() override;
    void UpdateState() override {}
    void ExitState() override;
    void SwitchStateCondition() override;
    void UpdateStateParam(bool, float stateFloat1, float, Engine::Vec3) override { duration = stateFloat1; }
};

class EnemyImmobilizedState : public EnemyBaseState, public IStateParamChange {
public:
    using EnemyBaseState::EnemyBaseState;
    float duration = 0.f;
    bool canMove = false;
    Engine::RoutineHandle immobilizedCoroutine;
    void EnterState() override;
    void UpdateState() override { SwitchStateCondition(); }
    void ExitState() override;
    // Rooted, the enemy still attacks what comes into its reach, and that ends the root.
    void SwitchStateCondition() override;
    void UpdateStateParam(bool, float stateFloat1, float, Engine::Vec3) override { duration = stateFloat1; }
};

class EnemyFearState : public EnemyBaseState, public IStateParamChange {
public:
    using EnemyBaseState::EnemyBaseState;
    static constexpr int raysNumber = 9;
    static constexpr float angleSpread = 202.5f;
    float fearDuration = 0.f;
    float raycastRange = 0.f;
    bool fearEnded = false;
    Engine::RoutineHandle fearCoroutine;
    void EnterState() override;
    void UpdateState() override { SwitchStateCondition(); }
    void ExitState() override;
    void SwitchStateCondition() override;
    void UpdateStateParam(bool, float stateFloat1, float stateFloat2, Engine::Vec3) override {
        fearDuration = stateFloat1;
        raycastRange = stateFloat2;
    }

private:
    Engine::Connection reached_;
};

class EnemyStaggerState : public EnemyBaseState, public IStateParamChange {
public:
    using EnemyBaseState::EnemyBaseState;
    float staggerDuration = 0.f;
    float distance = 0.f;
    Engine::RoutineHandle staggerCoroutine;
    void EnterState() override;
    void UpdateState() override {}
    void ExitState() override;
    void SwitchStateCondition() override;
    void UpdateStateParam(bool, float stateFloat1, float stateFloat2, Engine::Vec3) override {
        staggerDuration = stateFloat1;
        distance = stateFloat2;
    }
};

}  // namespace Duskreach::Enemies::States
