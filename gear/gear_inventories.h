#pragma once
// What the gear manager needs of the inventories, declared here so that gear stays below the
// item code: the item side installs an implementation (GearingManager::inventories).
#include "gear/gear_definition.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Gear {

struct HeldGear {
    std::string inventoryName;
    std::string instanceId;
    // None when the slot is empty or holds something that is not gear.
    std::shared_ptr<const GearDefinition> definition;
};

class IGearInventories {
public:
    virtual ~IGearInventories() = default;
    // Every equipment inventory, in order, with what its first slot holds.
    virtual std::vector<HeldGear> EquipmentSlots() = 0;
    // The gear pieces in gear storage.
    virtual std::vector<HeldGear> StoredGear() = 0;
    // A new piece of the item put in the bag: its instance id, empty when it could not be added.
    virtual std::string AddNewPiece(const std::string& itemId) = 0;
    // The item database's definition, none for an unknown id.
    virtual std::shared_ptr<const GearDefinition> FindGear(const std::string& itemId) = 0;
};

}  // namespace Duskreach::Gear
