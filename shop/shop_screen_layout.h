#pragma once
// A merchant's screen built in code: the front page (buy, sell, close), the buy page with its
// offer rows, and the sell page with the player's goods, the sale summary and its quantity steps.
// Every button works with the pointer, the keyboard and the gamepad; Escape (the east button)
// steps back to the front page, then closes the screen.
#include "foundation/shared/hud_category.h"

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Shop {

class ShopManagerUI;

// The screen of merchant (ItemShop or GearShop) under parent, closed. The scene binds its buy
// and sale windows' confirm buttons to ConfirmPurchase and ConfirmSale.
ShopManagerUI& BuildShopScreen(Engine::Object& parent, UI::HudCategory merchant);

}  // namespace Duskreach::Shop
