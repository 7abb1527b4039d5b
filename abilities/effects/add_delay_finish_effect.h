#pragma once
// A step that completes at once. Only reports completion: a place holder that keeps an ability's count of steps.
#include "abilities/ability_effect.h"

namespace Duskreach::Abilities::AbilityEffects {

class AddDelayFinishEffect : public AbilityEffect {
public:
    void StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) override;
};

}  // namespace Duskreach::Abilities::AbilityEffects
