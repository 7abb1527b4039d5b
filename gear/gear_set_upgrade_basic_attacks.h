#pragma once
// A set ability that makes the basic-attack combo stronger while its tier is active: its steps
// (combo index and damage to add) go to the character, which swaps in the upgraded steps.
#include "gear/gear_set_ability.h"

#include <memory>
#include <vector>

namespace Duskreach::Combat {
class ComboDataSO;
}

namespace Duskreach::Gear {

class GearSetUpgradeBasicAttacks : public GearSetAbility {
public:
    static constexpr const char* kKind = "GearSetUpgradeBasicAttacks";

    std::vector<std::shared_ptr<const Combat::ComboDataSO>> comboUpgrades;

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    static std::string HexFromValue(float change);

    static void Register();
};

}  // namespace Duskreach::Gear
