#pragma once
// One rolled gear affix: a stat, its value and how often it was upgraded. Soul binders carry one
// between gear pieces, and the inventories record keeps the one each binder holds.
#include "foundation/shared/rarity.h"
#include "foundation/shared/stats.h"

#include <string>
#include <vector>

namespace Duskreach::Gear {

// An affix template of the designer data.
struct GearBonusSO {
    Combat::Stats stat{};
    std::string guid = {};
    Rarity rarity = Rarity::Common;
    bool isPercentage = false;
    bool isPercentageOnUI = false;
    float baseValue = 0.f;
    float maxValue = 0.f;
    std::vector<float> valueIncrements;
};

class GearBonusInstance {
public:
    Combat::Stats stat{};
    bool isPercentage = false;
    bool isPercentageOnUI = false;
    float currentValue = 0.f;
    std::vector<float> valueIncrements;
    int upgradeTimes = 0;
    bool soulBinded = false;

    GearBonusInstance() = default;
    // Rolls the value uniformly in [baseValue, maxValue], rounded to 0.01.
    explicit GearBonusInstance(const GearBonusSO& bonus);
    GearBonusInstance(Combat::Stats stat, bool isPercentage, bool isPercentageOnUI, float currentValue,
                      std::vector<float> valueIncrements, int upgradeTimes, bool soulBinded);

    // Adds one of the increments, chosen uniformly, and counts the upgrade.
    void IncrementValue();
    void SoulBind() { soulBinded = true; }
    // A separate affix with the same values: what one holder gives another.
    GearBonusInstance Copy() const { return *this; }
    std::string GetDescription() const;

    bool operator==(const GearBonusInstance&) const = default;
};

}  // namespace Duskreach::Gear
