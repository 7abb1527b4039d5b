#pragma once
// A stat-boost passive: each grade either adds flat permanent stats (additive, summed over the
// grades) or sets the passive boost of its stats (a later grade replaces the value), and may add
// stamina capacity and recharge.
#include "combat/stat_change.h"
#include "passives/passive_ability.h"

#include <vector>

namespace Duskreach::Passives {

class StatPassiveComponent;

class StatBonusPassive : public PassiveAbility {
public:
    std::vector<Combat::StatBoost> statsBoost;
    bool stamina = false;
    float staminaCapacity = 0.f;
    float staminaRechargeRate = 0.f;
    bool displayable = true;
    bool additive = false;
    bool displayDescriptionOnly = false;

    StatBonusPassive() { passiveType = PassiveType::StatBoost; }
    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
};

// The component of that passive name under the player's skill-effects anchor, made when missing.
StatPassiveComponent& FindOrAddStatComponent(Engine::Object& anchor, const std::string& passiveName);

void from_json(const Engine::Json& json, StatBonusPassive& passive);

}  // namespace Duskreach::Passives
