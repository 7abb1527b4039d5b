#pragma once
// A skill aimed along a drag: the full range along the drag, or, on a tap, towards the closest
// target within one and a half ranges.
#include "abilities/targeting/aimed_targeting.h"

namespace Duskreach::Abilities::Targeting {

class DirectionTargeted : public AimedTargeting {
public:
    // The drag's vertical part is squashed by the tilted view.
    bool alignWithCamera = false;

    std::shared_ptr<TargetingStrategy> Clone() const override { return std::make_shared<DirectionTargeted>(*this); }
    void ReadFields(const Engine::Json& data) override;
    std::string GetDescription() const override;

protected:
    void WriteResult(AbilityData& data, const IAbilityPlayer& player) override;
};

}  // namespace Duskreach::Abilities::Targeting
