/*
 * Fills a shop row from an inventory unit and passes that same unit to onSelect when the row is
 * pressed.
 */
#include "shop/shop_item_ui.h"

#include "engine/core/object.h"
#include "foundation/shared/utils.h"
#include "items/inventory_unit.h"

#include <fmt/format.h>

namespace Duskreach::Shop {

void ShopItemUI::SetItem(std::shared_ptr<const Items::InventoryUnit> item, int inInvQty) {
    object().SetActive(true);
    _item = std::move(item);
    if (!_item) return;
    SetItemUI(_item.get());
    if (Engine::Text* t = itemName.get()) t->SetText(_item->DisplayName());
    if (Engine::Text* t = itemPrice.get()) t->SetText(std::to_string(_item->price));
    if (Engine::Text* t = inInventory.get())
        t->SetText(_item->IsGear() ? "" : fmt::format("{}: {}", Foundation::Utils::LocalizeString("InInventory", "UI_Strings"), inInvQty));
}

void ShopItemUI::OnClick() {
    // Both tests matter: a row may have no item yet, and calling an empty std::function throws.
    if (_item && onSelect) onSelect(_item);
}

}  // namespace Duskreach::Shop
