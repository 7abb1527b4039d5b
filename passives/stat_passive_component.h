#pragma once
// The run-time side of one stat-boost passive name: what its grades have added up to, shown in
// the HUD. Lives on a child named after the passive under the skill-effects anchor.
#include "engine/core/component.h"
#include "foundation/shared/stats.h"
#include "passives/i_passive_displayable.h"

#include <map>
#include <string>

namespace Duskreach::Passives {

class StatPassiveComponent : public Engine::Component, public IPassiveDisplayable {
public:
    const std::string& StatName() const { return statPassiveName_; }
    // A grade of the passive: additive values add to what the stat holds, others replace it.
    void AddStats(const std::string& name, Combat::Stats stat, float value, bool additive);
    void AddStamina(const std::string& name, float capacity, float rechargeRate);
    float StatValue(Combat::Stats stat) const;
    float staminaCapacity() const { return staminaCapacity_; }
    float staminaRechargeRate() const { return staminaRechargeRate_; }

    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return 0.f; }
    float GetPassiveDisplayablePercent() const override { return 0.f; }
    std::string GetDescription() override;

private:
    std::string statPassiveName_;
    std::map<Combat::Stats, float> statsBoost_;
    std::string text_;
    float staminaCapacity_ = 0.f;
    float staminaRechargeRate_ = 0.f;
};

}  // namespace Duskreach::Passives
