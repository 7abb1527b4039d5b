#pragma once
// A set ability of lasting stat boosts: flat or percentage stat raises, and optionally more heal
// and mana received. Granted while its tier is active and withdrawn at the next gear change.
#include "foundation/shared/stats.h"
#include "gear/gear_set_ability.h"

#include <vector>

namespace Duskreach::Gear {

struct GearStatIncrease {
    Combat::Stats stat = Combat::Stats::NONE;
    float boostValue = 0.f;
    // Flat value; otherwise percent points of the stat.
    bool additive = true;
};

class GearSetStatBoost : public GearSetAbility {
public:
    static constexpr const char* kKind = "GearSetStatBoost";

    std::vector<GearStatIncrease> gearStatIncreases;
    bool healBoost = false;
    float healBoostValue = 0.f;  // percent
    bool mpRecoverBoost = false;
    float mpRecoverBoostValue = 0.f;  // percent

    void ExecutePassiveAbility(Engine::Object& user) const override;
    std::string GetDescription() const override;
    // The sum of its boosts of the stat, flat or percentage.
    float BoostOf(Combat::Stats stat, bool additive) const;
    static std::string HexFromValue(float change);

    static void Register();
};

}  // namespace Duskreach::Gear
