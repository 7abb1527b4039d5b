#pragma once
// A saved stack whose item id the database does not know (its data file is missing or broken).
// It keeps its slot and its saved text as they were, so that the next save writes it back and it
// returns as the real item once the data does. It cannot be used, moved out of storage or sold.
#include "items/inventory_item.h"

namespace Duskreach::Items {

class UnknownItem : public InventoryItem {
public:
    // The saved type and item text, written back unchanged.
    std::string savedType;
    std::string savedInstance;

    std::shared_ptr<InventoryItem> Copy() const override { return std::make_shared<UnknownItem>(*this); }
    const char* TypeName() const override { return savedType.c_str(); }
    bool Use() override { return false; }
};

}  // namespace Duskreach::Items
