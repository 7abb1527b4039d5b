/*
 * Loads a set of conditions once and passes that same shared record to the user's combat hub on
 * each activation. The conditions are the step's own; those carried by the activation data are not
 * used.
 */
#include "abilities/effects/add_condition_parameters_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddConditionParametersEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    // Without an object here the pointer stays as it was, null by default, and is passed on like
    // that.
    if (auto it = data.find("conditionParameters"); it != data.end() && it->is_object()) {
        auto conditions = std::make_shared<Combat::ConditionParameters>();
        it->get_to(*conditions);
        conditionParameters = std::move(conditions);
    }
}

void AddConditionParametersEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    if (Combat::CombatEvents* hub = data->UserCombatEvents()) hub->InvokeSetConditionParametersEvent(conditionParameters);
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::AbilityEffects
