/*
 * Turns affix templates into affixes, raises their values and words them for display. An affix
 * copies its template's increments, and each upgrade draws from that copy, so it does not need the
 * template afterwards.
 */
#include "gear/gear_bonus_instance.h"

#include "engine/core/random.h"
#include "engine/text/localization.h"
#include "foundation/shared/utils.h"
#include "foundation/resources/resource_lookups.h"

#include <cmath>
#include <fmt/format.h>

namespace Duskreach::Gear {

GearBonusInstance::GearBonusInstance(const GearBonusSO& bonus)
    : stat(bonus.stat), isPercentage(bonus.isPercentage), isPercentageOnUI(bonus.isPercentageOnUI),
      valueIncrements(bonus.valueIncrements) {
    const float rolled = Engine::SharedRandom::Generator().Range(bonus.baseValue, bonus.maxValue);
    // Rounds through double to two decimals: a roll of 4.237 becomes 423.7, then 424, and is kept
    // as 4.24.
    currentValue = static_cast<float>(std::nearbyint(static_cast<double>(rolled) * 100.0) / 100.0);
}

GearBonusInstance::GearBonusInstance(Combat::Stats stat, bool isPercentage, bool isPercentageOnUI, float currentValue,
                                     std::vector<float> valueIncrements, int upgradeTimes, bool soulBinded)
    : stat(stat), isPercentage(isPercentage), isPercentageOnUI(isPercentageOnUI), currentValue(currentValue),
      valueIncrements(std::move(valueIncrements)), upgradeTimes(upgradeTimes), soulBinded(soulBinded) {}

void GearBonusInstance::IncrementValue() {
    if (!valueIncrements.empty())
        currentValue += valueIncrements[static_cast<std::size_t>(
            Engine::SharedRandom::Next(0, static_cast<int>(valueIncrements.size())))];
    // Counted even without increments, because GearInstance::ExtractAffix repeats this number of
    // upgrades on the affix that takes the slot.
    ++upgradeTimes;
}

std::string GearBonusInstance::GetDescription() const {
    std::string text = fmt::format("{} {}", Foundation::GetStatText(stat, isPercentageOnUI),
                                   Foundation::Utils::FormatStatValue(currentValue, isPercentageOnUI));
    if (soulBinded) text += " " + Engine::Localization::GetString("UI_Strings", "SoulBinded");
    // The count comes after the bound mark, so two upgrades end the text in " +2"; a count of zero
    // is not shown.
    if (upgradeTimes > 0) text += fmt::format(" +{}", upgradeTimes);
    return text;
}

}  // namespace Duskreach::Gear
