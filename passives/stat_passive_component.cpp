/*
 * Accumulates what the grades of one stat-boost passive have given and turns it into display text.
 * Each AddStats or AddStamina call also stores the passive name, by which later grades find this
 * component again.
 */
#include "passives/stat_passive_component.h"

#include "engine/text/format.h"
#include "foundation/shared/utils.h"
#include "foundation/resources/resource_lookups.h"

namespace Duskreach::Passives {

// Additive values 5 and then 3 leave 8, while replacing values 10 and then 15 leave 15. The first
// value of a stat is simply stored in both modes.
void StatPassiveComponent::AddStats(const std::string& name, Combat::Stats stat, float value, bool additive) {
    statPassiveName_ = name;
    auto it = statsBoost_.find(stat);
    if (additive && it != statsBoost_.end())
        it->second += value;
    else
        statsBoost_[stat] = value;
}

// Stamina sums over the grades: capacities 10 and 10 give 20.
void StatPassiveComponent::AddStamina(const std::string& name, float capacity, float rechargeRate) {
    statPassiveName_ = name;
    staminaCapacity_ += capacity;
    staminaRechargeRate_ += rechargeRate;
}

// Looks up without inserting, so asking for an absent stat adds no line to the description.
float StatPassiveComponent::StatValue(Combat::Stats stat) const {
    auto it = statsBoost_.find(stat);
    return it == statsBoost_.end() ? 0.f : it->second;
}

std::string StatPassiveComponent::GetDescription() {
    // The text is rebuilt on each call; without the clear, repeated calls would append to the old
    // text.
    text_.clear();
    if (staminaCapacity_ > 0.f) {
        text_ += Engine::Format("{1}: <color=#FFB51F>+{0}</color>\n", staminaCapacity_,
                                Foundation::Utils::LocalizeString("StaminaCapacity", "Table_Stats"));
        text_ += Engine::Format("{1}: <color=#FFB51F>+{0}/s</color>", staminaRechargeRate_,
                                Foundation::Utils::LocalizeString("StaminaReg", "Table_Stats"));
    } else {
        for (const auto& [stat, value] : statsBoost_)
            text_ += Engine::Format("{0}: <color=#FFB51F>{1}</color>\n",
                                    Foundation::GetStatText(stat, Foundation::Utils::StatPercentage(stat)),
                                    Engine::FormatNumber(value, "+#;-#;0") + "%");
    }
    return text_;
}

}  // namespace Duskreach::Passives
