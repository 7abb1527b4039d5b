#pragma once
// An item held in an inventory slot. Events and screens hold it by Engine::Handle<InventoryUnit>:
// a stack that is used up, sold or moved may be gone before they look at it again.
#include "engine/core/handle.h"
#include "items/item_classes.h"

#include <memory>
#include <string>

namespace Duskreach::Items {

// An item that may or may not leave the tower in the bag.
class ICarriableItem {
public:
    virtual ~ICarriableItem() = default;
    virtual bool CanBeCarried() const = 0;
};

class InventoryUnit : public ICarriableItem {
public:
    std::string ItemID;
    int Quantity = 1;
    ItemClasses itemClass = ItemClasses::Neutral;
    bool canBeCarriedInBag = false;

    bool CanBeCarried() const override { return canBeCarriedInBag; }
    // A copy of the stack (same id, class and quantity).
    virtual std::shared_ptr<InventoryUnit> Copy() const { return std::make_shared<InventoryUnit>(*this); }
    // The type name written into a serialized inventory.
    virtual const char* TypeName() const { return "InventoryUnit"; }

    Engine::LifetimeId lifetimeId() const { return lifetime_.id(); }

private:
    Engine::Lifetime lifetime_;  // a copy gets a lifetime of its own
};

// A piece of gear that can be equipped.
class EquipableGear : public InventoryUnit {
public:
    std::shared_ptr<InventoryUnit> Copy() const override { return std::make_shared<EquipableGear>(*this); }
    const char* TypeName() const override { return "EquipableGear"; }
};

// A refining catalyst.
class GearCatalyst : public InventoryUnit {
public:
    std::shared_ptr<InventoryUnit> Copy() const override { return std::make_shared<GearCatalyst>(*this); }
    const char* TypeName() const override { return "GearCatalyst"; }
};

// A soul binder, which carries an extracted gear affix.
class SoulBinder : public InventoryUnit {
public:
    std::shared_ptr<InventoryUnit> Copy() const override { return std::make_shared<SoulBinder>(*this); }
    const char* TypeName() const override { return "SoulBinder"; }
};

}  // namespace Duskreach::Items
