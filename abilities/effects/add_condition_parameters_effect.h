#pragma once
// A step that completes at once. Hands the activation's conditions to the user's hitboxes for their next hits.
#include "abilities/ability_effect.h"
#include "combat/condition_parameters.h"

#include <memory>

namespace Duskreach::Abilities::AbilityEffects {

class AddConditionParametersEffect : public AbilityEffect {
public:
    std::shared_ptr<const Combat::ConditionParameters> conditionParameters;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
