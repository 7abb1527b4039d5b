#pragma once
// The cycle of a boss: materialize with an optional spawn move, wait out the action cooldown
// keeping distance and sight, attack with one move or with a phase burst, rest, and start over;
// chase when the player is out of reach, switch phase below the health threshold, and stand
// staggered when the last totem falls. Every state that turns crowd-control immunity on turns
// it off again in its exit, so a boss forced out early is not left immune.
#include "enemies/states/enemy_base_state.h"
#include "engine/core/connection.h"
#include "engine/flow/routine.h"

namespace Duskreach::Enemies {
class BossAI;
}

namespace Duskreach::Enemies::States {

class BossStateBase : public EnemyBaseState {
public:
    using EnemyBaseState::EnemyBaseState;
    BossAI& Boss() const;
    void SwitchStateCondition() override {}
};

class BossSpawnState : public BossStateBase {
public:
    using BossStateBase::BossStateBase;
    bool materialized = false;
    Engine::RoutineHandle spawnAbilityCoroutine;
    void EnterState() override;
    void UpdateState() override {}
    void ExitState() override;
};

class BossPreparationState : public BossStateBase, public IStateParamChange {
public:
    using BossStateBase::BossStateBase;
    static constexpr float adjustPositionCheckCD = 0.1f;
    static constexpr float spacingRangeRatio = 0.5f;
    static constexpr float lineOfSightCheckCD = 0.1f;
    float actionCooldown = 0.f;
    bool isAdjustingPosition = false;
    bool hasLineOfSight = false;
    bool canEnterCombat = false;
    Engine::RoutineHandle checkPreprationCoroutine, checkLineOfSightCoroutine, checkSpacingCoroutine;
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void SwitchStateCondition() override;
    void UpdateStateParam(bool, float stateFloat1, float, Engine::Vec3) override { actionCooldown = stateFloat1; }

private:
    Engine::Connection reached_;
};

class BossChaseState : public BossStateBase {
public:
    using BossStateBase::BossStateBase;
    Engine::RoutineHandle checkChaseStateCoroutine;
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
};

class BossCombatState : public BossStateBase {
public:
    using BossStateBase::BossStateBase;
    Engine::RoutineHandle performActionCoroutine;
    void EnterState() override;
    void UpdateState() override {}
    void ExitState() override;
};

class BossBurstCombatState : public BossStateBase {
public:
    using BossStateBase::BossStateBase;
    Engine::RoutineHandle performBurstAbilityCoroutine;
    void EnterState() override;
    void UpdateState() override {}
    void ExitState() override;
};

class BossCooldownState : public BossStateBase, public IStateParamChange {
public:
    using BossStateBase::BossStateBase;
    float cooldownTime = 0.f;
    Engine::RoutineHandle cooldownCoroutine;
    void EnterState() override;
    void UpdateState() override {}
    void ExitState() override;
    void UpdateStateParam(bool, float stateFloat1, float, Engine::Vec3) override { cooldownTime = stateFloat1; }
};

class BossSwitchPhaseState : public BossStateBase {
public:
    using BossStateBase::BossStateBase;
    static constexpr float safeEndDuration = 2.5f;
    bool safeExit = false;
    Engine::RoutineHandle _phaseSwitchActionCoroutine, _safeEndPhaseSwitchCoroutine;
    void EnterState() override;
    void UpdateState() override {}
    void ExitState() override;
};

class BossStaggeredState : public BossStateBase, public IStateParamChange {
public:
    using BossStateBase::BossStateBase;
    float staggerDuration = 0.f;
    Engine::RoutineHandle staggerCoroutine;
    void EnterState() override;
    void UpdateState() override {}
    void ExitState() override;
    void UpdateStateParam(bool, float stateFloat1, float, Engine::Vec3) override { staggerDuration = stateFloat1; }
};

}  // namespace Duskreach::Enemies::States
