/*
 * Copies an item's six data fields, reads them from designer data and hands out instance ids. In
 * ReadFields the object's present value serves as the fallback for its field.
 */
#include "items/inventory_item.h"

#include "engine/assets/designer_field.h"
#include "engine/core/random.h"

#include <algorithm>

namespace Duskreach::Items {

// The lifetime is not copied: every copy is a new stack that handles tell apart.
InventoryItem::InventoryItem(const InventoryItem& other)
    : ItemID(other.ItemID), InstanceID(other.InstanceID), itemName(other.itemName), Quantity(other.Quantity),
      MaxStack(other.MaxStack), itemClass(other.itemClass) {}

// The target keeps its own lifetime. InstanceID is copied too, so two stacks share it until
// AssignNewInstanceId is called on one.
InventoryItem& InventoryItem::operator=(const InventoryItem& other) {
    ItemID = other.ItemID;
    InstanceID = other.InstanceID;
    itemName = other.itemName;
    Quantity = other.Quantity;
    MaxStack = other.MaxStack;
    itemClass = other.itemClass;
    return *this;
}

void InventoryItem::ReadFields(const Engine::Json& data) {
    ItemID = Engine::DesignerField(data, "ItemID", ItemID);
    // ItemID is read first because an unnamed item falls back to it.
    itemName = Engine::DesignerField(data, "itemName", itemName.empty() ? ItemID : itemName);
    // A stack holds at least one: 0 or -5 becomes 1.
    MaxStack = std::max(1, Engine::DesignerField(data, "MaxStack", MaxStack));
    itemClass = Engine::DesignerField(data, "itemClass", itemClass);
}

void InventoryItem::AssignNewInstanceId() { InstanceID = Engine::Guid::NewGuid(); }

}  // namespace Duskreach::Items
