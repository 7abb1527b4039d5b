#include "items/inventory.h"

#include "engine/core/log.h"

#include <algorithm>

namespace Duskreach::Items {

namespace {

struct SavedItem {
    std::string ItemID;
    ItemClasses itemClass = ItemClasses::Neutral;
    bool canBeCarriedInBag = false;
};
DUSKREACH_RECORD(SavedItem, ItemID, itemClass, canBeCarriedInBag)

std::shared_ptr<InventoryUnit> MakeItem(const std::string& type) {
    if (type == "InventoryUnit") return std::make_shared<InventoryUnit>();
    if (type == "EquipableGear") return std::make_shared<EquipableGear>();
    if (type == "GearCatalyst") return std::make_shared<GearCatalyst>();
    if (type == "SoulBinder") return std::make_shared<SoulBinder>();
    return nullptr;
}

}  // namespace

Inventory::Inventory(std::string name, std::string playerId, int rows, int columns)
    : name_(std::move(name)), playerId_(std::move(playerId)), rows_(std::max(rows, 0)), columns_(std::max(columns, 0)),
      slots_(static_cast<std::size_t>(rows_ * columns_)) {}

std::shared_ptr<InventoryUnit> Inventory::At(int index) const {
    if (index < 0 || index >= slotCount()) return nullptr;
    return slots_[static_cast<std::size_t>(index)];
}

bool Inventory::Add(std::shared_ptr<InventoryUnit> item) {
    if (!item) return false;
    for (auto& slot : slots_) {
        if (!slot) {
            slot = std::move(item);
            return true;
        }
    }
    return false;
}

void Inventory::RemoveQuantityAt(int index, int quantity) {
    if (index < 0 || index >= slotCount()) return;
    auto& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot) return;
    slot->Quantity -= quantity;
    if (slot->Quantity <= 0) slot.reset();
}

void Inventory::Clear() {
    for (auto& slot : slots_) slot.reset();
}

SerializedInventory Inventory::Serialize() const {
    SerializedInventory out;
    out.NumberOfRows = rows_;
    out.NumberOfColumns = columns_;
    out.InventoryName = name_;
    for (const auto& slot : slots_) {
        if (!slot) {
            out.ContentType.emplace_back();
            out.ContentInstance.emplace_back();
            out.ContentQuantity.push_back(0);
            continue;
        }
        out.ContentType.emplace_back(slot->TypeName());
        out.ContentInstance.push_back(Engine::ToJsonText(SavedItem{slot->ItemID, slot->itemClass, slot->canBeCarriedInBag}));
        out.ContentQuantity.push_back(slot->Quantity);
    }
    return out;
}

void Inventory::Fill(const SerializedInventory& saved) {
    Clear();
    const std::size_t n = std::min({saved.ContentType.size(), saved.ContentInstance.size(), saved.ContentQuantity.size(),
                                    slots_.size()});
    for (std::size_t i = 0; i < n; ++i) {
        if (saved.ContentType[i].empty()) continue;
        std::shared_ptr<InventoryUnit> item = MakeItem(saved.ContentType[i]);
        SavedItem fields;
        std::string error;
        if (!item || !Engine::FromJsonText(saved.ContentInstance[i], fields, &error)) {
            Engine::Log::Error("Inventory {}: slot {} could not be restored ({}).", name_, i,
                               item ? error : "unknown item type " + saved.ContentType[i]);
            continue;
        }
        item->ItemID = fields.ItemID;
        item->itemClass = fields.itemClass;
        item->canBeCarriedInBag = fields.canBeCarriedInBag;
        item->Quantity = saved.ContentQuantity[i];
        slots_[i] = std::move(item);
    }
}

}  // namespace Duskreach::Items
