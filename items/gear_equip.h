#pragma once
// Wearing gear: each gear class has one equipment inventory of one slot. Equipping moves a piece
// there from any inventory and puts the piece it replaces into the freed slot; unequipping puts
// the worn piece into the bag, or gear storage when the bag is full. Either completes or changes
// nothing, and each raises "GearChanged" when it acted.
#include <string_view>

namespace Duskreach::Items {

class Inventory;
class InventoryItem;

// The equipment inventory of a gear piece's class; none for anything that is not wearable gear.
Inventory* EquipmentInventoryOf(const InventoryItem& item);
bool IsEquipmentInventory(std::string_view inventoryName);

// The piece at index of source goes on; false when that is not gear or source is its own slot.
bool EquipFromSlot(Inventory& source, int index);

enum class UnequipResult { Nothing, ToBag, ToGearStorage };
// Takes off what the equipment inventory holds.
UnequipResult Unequip(Inventory& equipment);

// The warehouse order: rarity from the highest down, then item class from the highest down.
void SortWarehouse(Inventory& warehouse);
// The gear storage order: gear set from the lowest up, then rarity from the highest down.
void SortGearStorage(Inventory& gearStorage);

}  // namespace Duskreach::Items
