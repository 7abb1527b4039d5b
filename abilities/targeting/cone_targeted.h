#pragma once
// A cone aimed by a drag (a short drag aims short) or, on a tap, at the closest target a little
// beyond the range, at most the range away.
#include "abilities/targeting/aimed_targeting.h"

namespace Duskreach::Abilities::Targeting {

class ConeTargeted : public AimedTargeting {
public:
    float angle = 360.f;
    float autoTargetRangeIncrease = 1.f;

    float GetConeAngle() const { return angle; }
    std::shared_ptr<TargetingStrategy> Clone() const override { return std::make_shared<ConeTargeted>(*this); }
    void ReadFields(const Engine::Json& data) override;
    std::string GetDescription() const override;

protected:
    void WriteResult(AbilityData& data, const IAbilityPlayer& player) override;
};

// The point a cone or an area aims at: along the unnormalised drag, squashed vertically, or the
// clamped closest-target aim on a tap. z is always 0.
Engine::Vec3 ConeAimPoint(const AimedTargeting& aim, const IAbilityPlayer& player, float autoTargetRangeIncrease);

}  // namespace Duskreach::Abilities::Targeting
