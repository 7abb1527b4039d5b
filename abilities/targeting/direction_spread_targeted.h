#pragma once
// A fan of instances aimed along a drag, or, on a tap, at the closest target within range.
#include "abilities/targeting/aimed_targeting.h"

namespace Duskreach::Abilities::Targeting {

class DirectionSpreadTargeted : public AimedTargeting {
public:
    int numberOfInstances = 0;
    float stepAngleSpread = 0.f;
    bool alignWithCamera = false;
    // Set at every start of targeting.
    float ellipseFactor = kEllipse;

    // A skill modification widens the fan.
    void AddInstances(int instancesIncrease, float angleIncrease);
    // Carries only type, material, range, width and the fan: the copy shows no range ring and
    // aims without the vertical squash.
    std::shared_ptr<TargetingStrategy> Clone() const override;
    void ReadFields(const Engine::Json& data) override;
    std::string GetDescription() const override;

protected:
    void OnTargetingStarted() override { ellipseFactor = kEllipse; }
    void WriteResult(AbilityData& data, const IAbilityPlayer& player) override;
};

}  // namespace Duskreach::Abilities::Targeting
