#pragma once
// One inventory of a player: a grid of slots, each empty or holding a stack.
#include "engine/core/object.h"
#include "items/inventory_unit.h"
#include "items/serialized_inventory.h"

#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Items {

class Inventory {
public:
    Inventory(std::string name, std::string playerId, int rows, int columns);

    const std::string& inventoryName() const { return name_; }
    const std::string& playerId() const { return playerId_; }
    int slotCount() const { return static_cast<int>(slots_.size()); }
    // The slots in index order; an empty slot is none.
    const std::vector<std::shared_ptr<InventoryUnit>>& Content() const { return slots_; }
    std::shared_ptr<InventoryUnit> At(int index) const;

    // The object the inventory's pickups and drops are aimed at.
    Engine::ObjectHandle target;

    // Puts the stack into the first free slot; false (and nothing changes) when full.
    bool Add(std::shared_ptr<InventoryUnit> item);
    // Takes quantity off the stack at index; the slot empties when none is left.
    void RemoveQuantityAt(int index, int quantity);
    void Clear();

    SerializedInventory Serialize() const;
    // Replaces the content with the saved one; entries of unknown types are logged and skipped.
    void Fill(const SerializedInventory& saved);

private:
    std::string name_;
    std::string playerId_;
    int rows_;
    int columns_;
    std::vector<std::shared_ptr<InventoryUnit>> slots_;
};

}  // namespace Duskreach::Items
