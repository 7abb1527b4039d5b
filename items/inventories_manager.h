#pragma once
// The player's inventories: the run's bag, the warehouse (main and gear storage, with a fallback
// that takes what they refuse) and the owned blueprints. One per world, kept across scenes.
#include "engine/core/event.h"
#include "engine/core/service.h"
#include "items/inventory.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
class World;
}

namespace Duskreach::Items {

class InventoriesManager : public Engine::Service {
public:
    static constexpr int kBagRows = 3;
    static constexpr int kWarehouseRows = 16;

    explicit InventoriesManager(Engine::World& world);
    static InventoriesManager& Instance();

    // An inventory was filled from its saved form: (inventory name, player id).
    static inline Engine::Event<const std::string&, const std::string&> OnInventoryLoaded;

    Inventory& BagInventory() { return *bag_; }
    Inventory* Find(std::string_view name);
    // Every registered inventory, bag first.
    std::vector<Inventory*> Inventories();

    // Moves the slot's whole stack to storage: gear to the gear inventory, the rest to the main
    // one; what they refuse goes to the fallback inventory. An empty slot does nothing.
    void MoveToWarehouse(Inventory& inventory, int index);
    // Adds a blueprint id to the owned ones (once).
    void AddBlueprint(const std::string& id);
    const std::vector<std::string>& OwnedBlueprints() const { return blueprints_; }

private:
    std::unique_ptr<Inventory> bag_;
    std::unique_ptr<Inventory> main_;
    std::unique_ptr<Inventory> gear_;
    std::unique_ptr<Inventory> fallback_;
    std::vector<std::string> blueprints_;
};

}  // namespace Duskreach::Items
