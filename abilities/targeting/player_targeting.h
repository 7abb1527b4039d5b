#pragma once
// The enemies' strategy: aims at once at the player, or at the player's ranged aim point, and
// turns the user to face it.
#include "abilities/targeting/targeting_strategy.h"

namespace Duskreach::Abilities::Targeting {

class PlayerTargeting : public TargetingStrategy {
public:
    bool rangedTarget = false;

    void StartTargeting(const std::shared_ptr<AbilityData>& data, Player::SkillAction skill,
                        TargetingFinished finished) override;
    std::shared_ptr<TargetingStrategy> Clone() const override { return std::make_shared<PlayerTargeting>(*this); }
    void ReadFields(const Engine::Json& data) override;
};

}  // namespace Duskreach::Abilities::Targeting
