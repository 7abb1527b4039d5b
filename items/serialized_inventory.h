#pragma once
// An inventory's saved form: its shape and name, then one entry per slot in the three content
// lists (type name, the item as JSON text, quantity); an empty slot has an empty type and text.
#include "engine/save/json.h"
#include "engine/save/json_record_writer.h"

#include <string>
#include <vector>

namespace Duskreach::Items {

struct SerializedInventory {
    int NumberOfRows = 0;
    int NumberOfColumns = 0;
    std::string InventoryName;
    int InventoryType = 0;
    bool DrawContentInInspector = false;
    std::vector<std::string> ContentType;
    std::vector<std::string> ContentInstance;
    std::vector<int> ContentQuantity;

    bool operator==(const SerializedInventory&) const = default;
};

DUSKREACH_WRITTEN_RECORD(SerializedInventory, NumberOfRows, NumberOfColumns, InventoryName, InventoryType,
                         DrawContentInInspector, ContentType, ContentInstance, ContentQuantity)

// What a slot's item text holds: the definition it is a copy of, and its own instance id.
struct SavedItem {
    std::string ItemID;
    std::string InstanceID;
    int itemClass = 0;
    bool canBeCarriedInBag = false;
};
DUSKREACH_WRITTEN_RECORD(SavedItem, ItemID, InstanceID, itemClass, canBeCarriedInBag)

}  // namespace Duskreach::Items
