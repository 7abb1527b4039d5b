/*
 * Moves gear between ordinary inventories and the equipment slots, and orders stored items. The
 * gear manager's class table ties the two sides together: equipping follows it from item class to
 * inventory name, and unequipping accepts only an inventory named in it. Without the needed
 * managers nothing moves. The change event is raised after the slots are settled, so listeners see
 * the final state.
 */
#include "items/gear_equip.h"

#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/gear_link.h"
#include "items/inventories_manager.h"
#include "items/inventory.h"

namespace Duskreach::Items {

using Foundation::GameStaticEvents;
using Foundation::Settings;

namespace {

// Items without a rarity get -1, which sorts them after rarity 0 in a highest-first order.
int RarityOf(const InventoryItem& item) {
    const auto* unit = dynamic_cast<const InventoryUnit*>(&item);
    return unit ? static_cast<int>(unit->itemRarity) : -1;
}

// Anything that is not gear counts as set 0, alongside gear without a set.
int SetOf(const InventoryItem& item) {
    const auto* gear = dynamic_cast<const EquipableGear*>(&item);
    return gear ? gear->gearSet : 0;
}

}  // namespace

// The first table entry with the piece's class decides; later entries for the same class are not
// looked at.
Inventory* EquipmentInventoryOf(const InventoryItem& item) {
    const auto* gear = dynamic_cast<const EquipableGear*>(&item);
    const Gear::GearingManager* manager = Gear::GearingManager::TryInstance();
    InventoriesManager* inventories = InventoriesManager::TryInstance();
    if (!gear || !manager || !inventories) return nullptr;
    for (const Gear::GearInventoryClass& c : manager->gearInventoryClasses)
        if (c.itemClass == static_cast<int>(gear->itemClass)) return inventories->Find(c.inventoryName);
    return nullptr;
}

bool IsEquipmentInventory(std::string_view inventoryName) {
    if (const Gear::GearingManager* manager = Gear::GearingManager::TryInstance())
        for (const Gear::GearInventoryClass& c : manager->gearInventoryClasses)
            if (c.inventoryName == inventoryName) return true;
    return false;
}

bool EquipFromSlot(Inventory& source, int index) {
    std::shared_ptr<InventoryItem> piece = source.At(index);
    if (!piece) return false;
    Inventory* equipment = EquipmentInventoryOf(*piece);
    // A piece already worn would otherwise be swapped with itself, and slot 0 must exist before it
    // is read.
    if (!equipment || equipment == &source || equipment->slotCount() < 1) return false;
    // A piece picked up in the run may reach here before the gear manager saw it.
    if (const Gear::GearingManager* manager = Gear::GearingManager::TryInstance(); manager && !manager->Find(piece->InstanceID))
        if (const auto* gear = dynamic_cast<const EquipableGear*>(piece.get()); gear && !gear->InstanceID.empty())
            OwnGearPiece(*gear);
    // Both slots are emptied before either is filled, while the shared pointers keep the pieces
    // alive. With A in bag slot 4 and B worn, A ends in equipment slot 0 and B in bag slot 4, so a
    // full bag does not block the swap.
    std::shared_ptr<InventoryItem> worn = equipment->At(0);
    source.ClearSlot(index);
    if (worn) equipment->ClearSlot(0);
    equipment->PutAt(0, piece);
    if (worn) source.PutAt(index, worn);
    GameStaticEvents::InvokeGameEvent(Settings::gearChanged);
    return true;
}

UnequipResult Unequip(Inventory& equipment) {
    InventoriesManager* inventories = InventoriesManager::TryInstance();
    if (!inventories || !IsEquipmentInventory(equipment.inventoryName()) || !equipment.At(0)) return UnequipResult::Nothing;
    UnequipResult result = UnequipResult::ToBag;
    // Gear storage is tried only after the bag refuses. If both refuse, the return skips the
    // event.
    if (!equipment.MoveToFirstFree(0, inventories->BagInventory())) {
        if (!equipment.MoveToFirstFree(0, inventories->GearInventory())) return UnequipResult::Nothing;
        result = UnequipResult::ToGearStorage;
    }
    GameStaticEvents::InvokeGameEvent(Settings::gearChanged);
    return result;
}

void SortWarehouse(Inventory& warehouse) {
    // Equal rarity and class compare false both ways, as a sort comparison must.
    warehouse.Arrange([](const InventoryItem& a, const InventoryItem& b) {
        if (RarityOf(a) != RarityOf(b)) return RarityOf(a) > RarityOf(b);
        return static_cast<int>(a.itemClass) > static_cast<int>(b.itemClass);
    });
}

void SortGearStorage(Inventory& gearStorage) {
    gearStorage.Arrange([](const InventoryItem& a, const InventoryItem& b) {
        // Set 1 rarity 2, set 0 rarity 1 and set 1 rarity 4 come out as set 0 rarity 1, set 1
        // rarity 4, set 1 rarity 2.
        if (SetOf(a) != SetOf(b)) return SetOf(a) < SetOf(b);
        return RarityOf(a) > RarityOf(b);
    });
}

}  // namespace Duskreach::Items
