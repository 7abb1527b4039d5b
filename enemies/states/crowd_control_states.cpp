#include "enemies/states/crowd_control_states.h"

#include "combat/motion_events.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_path_finding.h"
#include "enemies/states/ai_state_factory.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/rigidbody.h"

namespace Duskreach::Enemies::States {

namespace {
EnemyPathFinding* Path(EnemyAI& ai) { return ai.enemy ? ai.enemy->Pathfinder.get() : nullptr; }
void Idle(EnemyAI& ai) {
    if (ai.enemy && ai.enemy->motionEvents) ai.enemy->motionEvents->InvokeIdleEvent();
}
}  // namespace

void EnemyTimedConditionState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    elapsed = 0.f;
    if (EnemyPathFinding* p = Path(ai)) p->TogglePathFinder(false);
    Idle(ai);
}

void EnemyTimedConditionState::UpdateState() {
    elapsed += Engine::Routines::DeltaTime();
    SwitchStateCondition();
}

void EnemyTimedConditionState::SwitchStateCondition() {
    if (elapsed >= duration) SwitchState(StateFactory().Chase());
}

void EnemyTimedConditionState::ExitState() {
    EnemyAI& ai = EnemyUnit();
    ai.currentCondition = Combat::ConditionType::None;
    if (ai.enemy && ai.enemy->Rb) ai.enemy->Rb->SetVelocity({});
}

void EnemyImmobilizedState::UpdateState() {
    EnemyAI& ai = EnemyUnit();
    elapsed += Engine::Routines::DeltaTime();
    if (ai.PlayerInRange(ai.combatRange) && ai.CanEnterCombat())
        SwitchState(StateFactory().Combat());
    else
        SwitchStateCondition();
}

void EnemyKnockBackState::EnterState() {
    EnemyTimedConditionState::EnterState();
    EnemyAI& ai = EnemyUnit();
    Engine::Rigidbody* body = ai.enemy ? ai.enemy->Rb.get() : nullptr;
    if (!body || duration <= 0.f) return;
    const Engine::Vec3 p = ai.object().position();
    Engine::Vec2 away{p.x - source.x, p.y - source.y};
    const float length = away.Magnitude();
    away = length > 0.00001f ? away * (1.f / length) : Engine::Vec2{};
    // The push covers about force units over the duration.
    body->SetVelocity(away * (force / duration));
}

void EnemyStaggerState::EnterState() {
    // Pushed away from the player, who struck it.
    EnemyAI& ai = EnemyUnit();
    source = ai.Player ? ai.Player->position() : ai.object().position();
    EnemyKnockBackState::EnterState();
}

void EnemyFearState::EnterState() {
    EnemyAI& ai = EnemyUnit();
    elapsed = 0.f;
    reached = false;
    if (ai.enemy && ai.enemy->motionEvents)
        reached_ = ai.enemy->motionEvents->OnPositionReached.Subscribe([this] { reached = true; });
    if (EnemyPathFinding* p = Path(ai)) {
        p->TogglePathFinder(true);
        p->MoveTo(ai.FindPositionFurthestFromTarget(9, 202.5f, raycastRange));
    }
    reached = false;
}

void EnemyFearState::SwitchStateCondition() {
    if (elapsed >= duration || reached) SwitchState(StateFactory().Chase());
}

void EnemyFearState::ExitState() {
    reached_.Reset();
    EnemyTimedConditionState::ExitState();
}

}  // namespace Duskreach::Enemies::States
