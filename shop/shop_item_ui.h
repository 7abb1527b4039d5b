#pragma once
// One good on a merchant's page: its slot, name and grade, price and how many the player holds.
// Pressing it selects the good on the merchant's screen.
#include "engine/canvas/text.h"
#include "engine/core/handle.h"
#include "ui/item_slot_ui.h"

#include <functional>
#include <memory>

namespace Duskreach::Shop {

class ShopItemUI : public UI::ItemSlotUI {
public:
    Engine::Handle<Engine::Text> itemName;
    Engine::Handle<Engine::Text> itemPrice;
    Engine::Handle<Engine::Text> inInventory;
    std::function<void(std::shared_ptr<const Items::InventoryUnit>)> onSelect;

    // Shows the row; the held count is left out for gear.
    void SetItem(std::shared_ptr<const Items::InventoryUnit> item, int inInvQty);
    void OnClick();
    const std::shared_ptr<const Items::InventoryUnit>& item() const { return _item; }

private:
    std::shared_ptr<const Items::InventoryUnit> _item;
};

}  // namespace Duskreach::Shop
