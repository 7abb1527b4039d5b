#pragma once
// An item held in an inventory slot.
#include "items/item_classes.h"

#include <string>

namespace Duskreach::Items {

class InventoryUnit {
public:
    virtual ~InventoryUnit() = default;
    std::string ItemID;
    int Quantity = 1;
    ItemClasses itemClass = ItemClasses::Neutral;
};

// A refining catalyst.
class GearCatalyst : public InventoryUnit {};

// A soul binder, which carries an extracted gear affix.
class SoulBinder : public InventoryUnit {};

}  // namespace Duskreach::Items
