#pragma once
// A step that completes at once. Cleanses the user's conditions: all of them, or one kind.
#include "abilities/ability_effect.h"
#include "foundation/shared/condition_type.h"

namespace Duskreach::Abilities::AbilityEffects {

class ApplyCleanseEffect : public AbilityEffect {
public:
    bool cleanseAllConditions = true;
    Combat::ConditionType conditionToCleanse = Combat::ConditionType::None;

    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
