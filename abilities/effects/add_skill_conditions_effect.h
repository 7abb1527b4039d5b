#pragma once
// A step with no action of its own: its conditions join the whole activation before any step
// starts. Completes at once.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/condition_parameters.h"

namespace Duskreach::Abilities::AbilityEffects {

class AddSkillConditionsEffect : public AbilityEffect, public IAbilityMods {
public:
    std::shared_ptr<const Combat::ConditionParameters> conditions;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    const Combat::Element* GetElement() const override { return nullptr; }
    std::shared_ptr<const Combat::ConditionParameters> GetConditionParameters() const override { return conditions; }
};

}  // namespace Duskreach::Abilities::AbilityEffects
