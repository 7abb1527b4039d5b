#pragma once
// An area around the player: held for 0.4 s it shows its indicator; it lands one step ahead
// along the last movement direction.
#include "abilities/targeting/aimed_targeting.h"

namespace Duskreach::Abilities::Targeting {

class SelfAoeTargeted : public AimedTargeting {
public:
    std::shared_ptr<TargetingStrategy> Clone() const override { return std::make_shared<SelfAoeTargeted>(*this); }
    std::string GetDescription() const override;

protected:
    bool AimsByHolding() const override { return true; }
    void WriteResult(AbilityData& data, const IAbilityPlayer& player) override;
};

}  // namespace Duskreach::Abilities::Targeting
