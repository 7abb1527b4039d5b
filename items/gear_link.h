#pragma once
// Where the items meet the gear: a gear item read into the gear's own definition, the one call
// that owns a newly obtained gear item as a piece (pickups, crafting, shop, rewards), and the
// inventories as the gear manager sees them.
#include "gear/gear_definition.h"

#include <memory>

namespace Duskreach::Gear {
class GearInstance;
}

namespace Duskreach::Items {

class EquipableGear;

// One definition per item id, shared by every piece of it.
std::shared_ptr<const Gear::GearDefinition> GearDefinitionOf(const EquipableGear& gear);
// Makes the definitions of every gear item of the game ahead (at a run's start), so that a
// piece picked up mid-fight finds its own made.
void PrepareGearDefinitions();
// Owns the gear item (it must carry its instance id) as a gear piece; the piece, or none.
Gear::GearInstance* OwnGearPiece(const EquipableGear& piece);
// Gives the gear manager the inventories and refreshes the equipped gear whenever an
// equipment inventory changes.
void InstallGearLink();

}  // namespace Duskreach::Items
