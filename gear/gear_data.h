#pragma once
// The gear's designer data in data/gear: the equipped slot of each equipment inventory, the
// starting gear, the affix templates and the set tiers with their abilities. A broken file or
// entry is logged and left out; the rest still loads.
#include "engine/save/json.h"

#include <string>
#include <vector>

namespace Duskreach::Gear {

class GearingManager;
struct GearSetSO;
struct GearBonusSO;

class GearData {
public:
    // Registers the generic set abilities and fills the manager's designer lists.
    static void Load(GearingManager& manager);
    static std::vector<GearSetSO> ReadTiers(const Engine::Json& json);
    static std::vector<GearBonusSO> ReadBonuses(const Engine::Json& json);
};

}  // namespace Duskreach::Gear
