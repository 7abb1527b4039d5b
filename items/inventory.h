#pragma once
// One named inventory of a player: a fixed array of slots, each empty or holding a stack. Stacks
// of one item id fill up to their maximum before a free slot is taken. Every operation either
// completes or changes nothing, and every change raises InventoryEvents::OnContentChanged. The
// inventory saves its own content under its player id and name.
#include "engine/save/save_participant.h"
#include "items/inventory_item.h"
#include "items/serialized_inventory.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Items {

class Inventory : public Engine::SaveParticipant {
public:
    Inventory(std::string name, std::string playerId, int slots);

    const std::string& inventoryName() const { return name_; }
    const std::string& playerId() const { return playerId_; }
    int slotCount() const { return static_cast<int>(slots_.size()); }
    // The slots in index order; an empty slot is none.
    const std::vector<std::shared_ptr<InventoryItem>>& Content() const { return slots_; }
    std::shared_ptr<InventoryItem> At(int index) const;
    // The stack at index without sharing it, for a look within one call; none when empty.
    const InventoryItem* Peek(int index) const {
        return index >= 0 && index < slotCount() ? slots_[static_cast<std::size_t>(index)].get() : nullptr;
    }

    // Whether the whole quantity fits: onto stacks of the same id below their maximum, then into
    // free slots.
    bool CanAdd(const InventoryItem& item, int quantity) const;
    // Adds quantity copies of the item; false, and nothing changes, when they do not all fit.
    bool AddItem(const InventoryItem& item, int quantity);
    // Puts the stack into the first free slot, as it is; false when there is none.
    bool AddToFreeSlot(std::shared_ptr<InventoryItem> stack);
    // Takes quantity off the stack at index; false, and nothing changes, unless it holds as many.
    bool RemoveAt(int index, int quantity);
    void ClearSlot(int index);
    // Takes up to quantity of the id, first slots first; how many were taken.
    int RemoveItem(const std::string& itemId, int quantity);
    // Moves the stack at index into the first free slot of target; false when target is full.
    bool MoveToFirstFree(int index, Inventory& target);
    // Puts the stack into the slot at index, as it is; false unless that slot is empty.
    bool PutAt(int index, std::shared_ptr<InventoryItem> stack);
    // Packs every stack to the front in the order `before` gives, keeping the slot count.
    void Arrange(const std::function<bool(const InventoryItem&, const InventoryItem&)>& before);

    int QuantityOf(const std::string& itemId) const;
    int FilledSlots() const;
    bool IsFull() const { return FilledSlots() == slotCount(); }
    bool IsEmpty() const { return FilledSlots() == 0; }
    // Slots whose stack's instance id is the given one; -1 when none.
    int FindInstance(const std::string& instanceId) const;

    // Empties the inventory and gives it that many slots.
    void Reset(int slots);

    SerializedInventory Serialize() const;
    // The same into a record kept between saves, reusing the room its texts had.
    void SerializeInto(SerializedInventory& out) const;
    // Replaces the content with the saved one. A stack whose item id the database does not know
    // keeps its place, and its saved text is written back; one that does not fit is kept aside
    // and written back too.
    void Fill(const SerializedInventory& saved);

    std::string GetGuid() const override { return playerId_ + "_" + name_ + "_Inventory"; }
    std::string OnSave() override;
    // Serialize's record written straight from the slots (saved at every floor's end).
    void OnSaveInto(std::string& out) override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return true; }

    // Raised for this inventory's name.
    void NotifyChanged() const;

private:
    std::string name_;
    std::string playerId_;
    std::vector<std::shared_ptr<InventoryItem>> slots_;
    // Saved stacks that found no slot: (type, item text, quantity).
    struct Aside {
        std::string type;
        std::string instance;
        int quantity = 0;
    };
    std::vector<Aside> aside_;
    std::string itemText_;  // one slot's item text while saving
};

}  // namespace Duskreach::Items
