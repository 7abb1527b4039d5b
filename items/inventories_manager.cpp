#include "items/inventories_manager.h"

#include "engine/core/world.h"
#include "foundation/settings.h"

#include <algorithm>

namespace Duskreach::Items {

using Foundation::Settings;

InventoriesManager::InventoriesManager(Engine::World&) {
    const std::string player(Settings::inventoryPlayerId);
    bag_ = std::make_unique<Inventory>(std::string(Settings::bagInventory), player, kBagRows, Settings::bagRowSlots);
    main_ = std::make_unique<Inventory>(std::string(Settings::mainInventory), player, kWarehouseRows, Settings::bagRowSlots);
    gear_ = std::make_unique<Inventory>(std::string(Settings::gearInventory), player, kWarehouseRows, Settings::bagRowSlots);
    fallback_ =
        std::make_unique<Inventory>(std::string(Settings::fallbackInventory), player, kWarehouseRows, Settings::bagRowSlots);
}

InventoriesManager& InventoriesManager::Instance() { return Engine::World::Current().GetService<InventoriesManager>(); }

Inventory* InventoriesManager::Find(std::string_view name) {
    for (Inventory* inventory : Inventories())
        if (inventory->inventoryName() == name) return inventory;
    return nullptr;
}

std::vector<Inventory*> InventoriesManager::Inventories() { return {bag_.get(), main_.get(), gear_.get(), fallback_.get()}; }

void InventoriesManager::MoveToWarehouse(Inventory& inventory, int index) {
    std::shared_ptr<InventoryUnit> item = inventory.At(index);
    if (!item) return;
    const int quantity = item->Quantity;
    Inventory& storage = dynamic_cast<const EquipableGear*>(item.get()) ? *gear_ : *main_;
    if (!storage.Add(item->Copy())) fallback_->Add(item->Copy());
    inventory.RemoveQuantityAt(index, quantity);
}

void InventoriesManager::AddBlueprint(const std::string& id) {
    if (std::find(blueprints_.begin(), blueprints_.end(), id) == blueprints_.end()) blueprints_.push_back(id);
}

}  // namespace Duskreach::Items
