#pragma once
// The inventory's own item: what every stack in a slot is. Events and screens hold a stack by
// Engine::Handle<InventoryItem>: a stack that is used up, sold or moved may be gone before they
// look at it again.
#include "engine/core/handle.h"
#include "engine/save/json.h"
#include "items/item_classes.h"

#include <memory>
#include <string>

namespace Duskreach::Items {

class InventoryItem {
public:
    // Shared by every copy of a definition: the key of the database, recipes and drop rows.
    std::string ItemID;
    // One owned copy of gear or of a soul binder; empty for everything else.
    std::string InstanceID;
    // The plain name, for log messages.
    std::string itemName;
    int Quantity = 1;
    int MaxStack = 1;
    ItemClasses itemClass = ItemClasses::Neutral;

    InventoryItem() = default;
    InventoryItem(const InventoryItem& other);
    InventoryItem& operator=(const InventoryItem& other);
    virtual ~InventoryItem() = default;

    // Whether the use took place; what then happens to the stack is the inventory's business.
    virtual bool Use() { return true; }
    // A copy of the stack (same id, fields and quantity).
    virtual std::shared_ptr<InventoryItem> Copy() const { return std::make_shared<InventoryItem>(*this); }
    // The class name: the designer asset's type and the type written into a saved inventory.
    virtual const char* TypeName() const { return "InventoryItem"; }
    // Reads the definition's fields from its designer data; the subclasses add theirs.
    virtual void ReadFields(const Engine::Json& data);
    // Gear goes to gear storage and is told apart by its instance id.
    virtual bool IsGear() const { return false; }
    void AssignNewInstanceId();

    Engine::LifetimeId lifetimeId() const { return lifetime_.id(); }

private:
    Engine::Lifetime lifetime_;  // a copy gets a lifetime of its own
};

}  // namespace Duskreach::Items
