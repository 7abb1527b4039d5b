/*
 * Translates a configured event into one call on the user's combat hub, aimed from the user's
 * position at the ability's target point. Without a hub nothing is raised, yet the step still
 * reports completion, so the ability's sequence goes on.
 */
#include "abilities/effects/add_combat_event.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/combat_events.h"
#include "combat/enemy_action.h"
#include "engine/core/object.h"

namespace Duskreach::Abilities::AbilityEffects {

using Combat::CombatEventEnum;

void AddCombatEvent::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "combatEvent", combatEvent);
    ReadMember(data, "skillAction", skillAction);
    ReadMember(data, "skillIndex", skillIndex);
    // Held as a number, written in data by the action's name.
    auto action = static_cast<Enemies::EnemyAction>(enemyAction);
    // Read through the enum type so that the name in the data is converted, then stored back as
    // the plain number.
    ReadMember(data, "enemyAction", action);
    enemyAction = static_cast<int>(action);
    ReadMember(data, "allineateWithTarget", allineateWithTarget);
}

void AddCombatEvent::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    if (Combat::CombatEvents* hub = data->UserCombatEvents()) {
        const Engine::Object* user = data->GetUser();
        // Without a user the direction is measured from the world origin.
        const Engine::Vec3 from = user ? user->position() : Engine::Vec3{};
        // Only the direction survives, not the distance: a target 5 units straight along x gives
        // (1, 0, 0).
        const Engine::Vec3 dir = Targeting::NormalizedOrZero(data->targetPoint - from);
        // The stored number is cast to the hub's own action type, so its values must match those
        // of the enum it was read with.
        const auto action = static_cast<Combat::CombatEvents::EnemyAction>(enemyAction);
        switch (combatEvent) {
            case CombatEventEnum::OnAutoAttack: hub->InvokeAutoAttackEvent(0, dir, 1.f, false); break;
            case CombatEventEnum::OnPerformSkill: hub->InvokePerformSkill(skillAction, dir, skillIndex); break;
            case CombatEventEnum::OnEnemyAction:
                // Enemy actions receive the target point itself, so the distance is kept, unlike
                // the attack and skill events.
                hub->InvokeEnemyActionEvent(action, data->targetPoint, allineateWithTarget);
                break;
            case CombatEventEnum::OnEnemyActionDurationEnded: hub->InvokeEnemyActionDurationEndedEvent(action); break;
            default: break;
        }
    }
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::AbilityEffects
