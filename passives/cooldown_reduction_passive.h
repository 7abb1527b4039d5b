#pragma once
// A passive that adds to the player's permanent cooldown and skill-cost reductions.
#include "passives/passive_ability.h"

namespace Duskreach::Passives {

class CooldownReductionPassive : public PassiveAbility {
public:
    // Percent points.
    float cooldownReductionPercent = 0.f;
    float skillCostReductionPercent = 0.f;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

void from_json(const Engine::Json& json, CooldownReductionPassive& passive);

}  // namespace Duskreach::Passives
