/*
 * Loads the cleanse settings and, on start, passes them to the user's combat hub as one event,
 * then reports completion within the same call.
 */
#include "abilities/effects/apply_cleanse_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"

namespace Duskreach::Abilities::AbilityEffects {

void ApplyCleanseEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "cleanseAllConditions", cleanseAllConditions);
    ReadMember(data, "conditionToCleanse", conditionToCleanse);
}

void ApplyCleanseEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    // A user without a hub raises no event, but the step still completes.
    if (Combat::CombatEvents* hub = data->UserCombatEvents()) hub->InvokeConditionsCleansedEvent(cleanseAllConditions, conditionToCleanse);
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::AbilityEffects
