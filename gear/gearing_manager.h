#pragma once
// The account's owned gear pieces by instance id, and the affix templates soul binders roll
// from. What the inventories need of it: register a new piece, forget a removed one.
#include "engine/save/persistent_singleton.h"
#include "gear/gear_bonus_instance.h"
#include "gear/gear_instance.h"

#include <map>
#include <string>
#include <vector>

namespace Duskreach::Gear {

class GearingManager : public Engine::PersistentSingleton<GearingManager> {
public:
    static constexpr const char* kObjectName = "GearingManager";

    std::map<std::string, GearInstance> acquiredGears;
    std::vector<GearBonusSO> allGearBonuses;

    // Registers the piece unless its instance id is already known.
    void AcquireGear(const std::string& gearGuid, Rarity rarity);
    void RemoveGear(const std::string& gearGuid) { acquiredGears.erase(gearGuid); }
};

}  // namespace Duskreach::Gear
