/*
 * Holds conditions for the activation to collect through GetConditionParameters; starting the step
 * only reports completion.
 */
#include "abilities/effects/add_skill_conditions_effect.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddSkillConditionsEffect::StartEffect(const std::shared_ptr<AbilityData>&, EffectFinished finished) {
    if (finished) finished();
}

void AddSkillConditionsEffect::ReadFields(const Engine::Json& data) {
    // An entry that is missing or not an object leaves the present conditions as they are.
    if (auto it = data.find("conditions"); it != data.end() && it->is_object()) {
        Combat::ConditionParameters read;
        Engine::JsonDetail::ReadMember(data, "conditions", read);
        conditions = std::make_shared<const Combat::ConditionParameters>(std::move(read));
    }
}

}  // namespace Duskreach::Abilities::AbilityEffects
