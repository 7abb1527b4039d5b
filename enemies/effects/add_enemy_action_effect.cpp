/*
 * Sends one event on the acting enemy's combat hub as the step starts and, when asked, leaves a
 * timer routine behind to send the matching end event. Completion is called in the same pass, so
 * it says nothing about whether the action is over. A user without a hub is logged as an error,
 * and the step still completes.
 */
#include "enemies/effects/add_enemy_action_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "enemies/effects/effect_support.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Enemies::Effects {
namespace {

Engine::Routine ActionEnd(Engine::Handle<Enemy> enemy, EnemyAction action, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    // The wait can outlast the enemy, so the handle is tested again before use; an enemy that died
    // or lost its hub meanwhile gets no end event.
    if (enemy && !enemy->IsDead() && enemy->combatEvents) enemy->combatEvents->InvokeEnemyActionDurationEndedEvent(action);
}

}  // namespace

void AddEnemyActionEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                       Abilities::AbilityEffects::EffectFinished finished) {
    Enemy* enemy = EnemyOf(data ? data->GetUser() : nullptr);
    if (enemy && enemy->combatEvents) {
        enemy->combatEvents->InvokeEnemyActionEvent(enemyAction, data->targetPoint, allineateWithTarget);
        if (invokeActionEnd)
            Engine::Routines::Start(enemy->object(), ActionEnd(enemy, enemyAction, actionDuration), {.killOnDisable = true});
    } else {
        Engine::Log::Error("User does not have CombatEvents component");
    }
    if (finished) finished();
}

void AddEnemyActionEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "enemyAction", enemyAction);
    ReadMember(data, "allineateWithTarget", allineateWithTarget);
    ReadMember(data, "invokeActionEnd", invokeActionEnd);
    ReadMember(data, "actionDuration", actionDuration);
}

}  // namespace Duskreach::Enemies::Effects
