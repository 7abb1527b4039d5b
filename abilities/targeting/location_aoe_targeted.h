#pragma once
// An area dropped where the drag points, or, on a tap, on the closest target.
#include "abilities/targeting/aimed_targeting.h"

namespace Duskreach::Abilities::Targeting {

class LocationAoeTargeted : public AimedTargeting {
public:
    float autoTargetRangeIncrease = 1.f;

    std::shared_ptr<TargetingStrategy> Clone() const override { return std::make_shared<LocationAoeTargeted>(*this); }
    void ReadFields(const Engine::Json& data) override;
    std::string GetDescription() const override;

protected:
    void WriteResult(AbilityData& data, const IAbilityPlayer& player) override;
};

}  // namespace Duskreach::Abilities::Targeting
