/*
 * Runs a merchant's screen, from opening it to settling a purchase or a sale. FadeIn resets the
 * screen to the front page, OpenBuyCanvas or OpenSellCanvas fills a page, and a pressed row
 * reaches OnItemSelectedEvent, which stores the good in _itemSelected. Trading takes two steps:
 * RaisePurchaseRequest and RaiseSaleRequest test the deal and ask for confirmation, while
 * ConfirmPurchase and ConfirmSale test again before goods change hands. _sellCanvasOpen tells
 * selection which page it serves, and _sellQty, _availableToSell and _currentBudget carry a sale
 * between these steps. Money moves through events, not through direct calls on the wallet.
 */
#include "shop/shop_manager_ui.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/quantity_stepper.h"
#include "foundation/shared/utils.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/gear_link.h"
#include "items/inventories_manager.h"
#include "items/inventory.h"
#include "items/item_classes.h"
#include "items/items.h"
#include "items/soul_binder.h"
#include "meta/rozuvov_currency.h"
#include "shop/sale_price.h"
#include "shop/shop_offerings.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <set>

namespace Duskreach::Shop {

using Foundation::GameStaticEvents;
using Foundation::UIActionType;

namespace {

std::string Ui(std::string_view key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }

void SetShown(const Engine::ObjectHandle& object, bool shown) {
    if (Engine::Object* o = object.get()) o->SetActive(shown);
}

std::string Hex(const Items::InventoryUnit& item) { return Foundation::HexFromRarity(item.itemRarity); }

}  // namespace

// These goods are told apart by InstanceID and sold one at a time; other goods are counted by
// ItemID. HeldToSell, SetSellInfo and FillSellList all depend on this split.
bool ShopManagerUI::GearOrSoulbinder(const Items::InventoryUnit& item) {
    return item.IsGear() || dynamic_cast<const Items::SoulBinder*>(&item) != nullptr;
}

void ShopManagerUI::Message(const std::string& text) {
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage, text);
}

void ShopManagerUI::OnStart() {
    if (Engine::CanvasGroup* group = shopCanvasGroup.get()) group->object().SetActive(false);
}

// Hiding takes effect at once, while showing starts a fade. Activity and interactable change
// together, so a hidden page takes no input. The fade runs in the unscaled segment, so slowed game
// time does not stretch it.
void ShopManagerUI::ShowPage(const Engine::Handle<Engine::CanvasGroup>& page, bool shown) {
    Engine::CanvasGroup* group = page.get();
    if (!group) return;
    group->object().SetActive(shown);
    group->interactable = shown;
    if (shown)
        Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(page, kFadeSeconds, 1.f, 0.f, true),
                                {.segment = Engine::RoutineSegment::Unscaled});
}

void ShopManagerUI::FadeIn() {
    // Stops a FadeOut still under way; left running, it would deactivate the screen just opened.
    fade_.Kill();
    // Stock is refreshed before the budget is read below, so the text shows the current figure.
    if (ShopOfferings* stock = ShopOfferings::Instance()) stock->RefreshIfStale();
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Open);
    _sellCanvasOpen = false;
    _itemSelected = nullptr;
    SetShown(buyButton, false);
    SetShown(sellButton, false);
    ShowSellRecap(false);
    if (Engine::Text* t = selectedText.get()) t->SetText("");
    OpenFrontPage();
    if (Engine::CanvasGroup* group = shopCanvasGroup.get()) {
        group->object().SetActive(true);
        group->interactable = true;
        fade_ = Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(shopCanvasGroup, kFadeSeconds, 1.f, -1.f, true),
                                        {.segment = Engine::RoutineSegment::Unscaled});
    }
    DisplayBudget();
}

void ShopManagerUI::OpenFrontPage() {
    _sellCanvasOpen = false;
    ShowPage(buyCanvasGroup, false);
    ShowPage(sellCanvasGroup, false);
    SetShown(closeButton, false);
    SetShown(pageButtons, true);
}

void ShopManagerUI::Hide() {
    fade_.Kill();
    // Shares fade_ with FadeIn, so opening and closing replace each other instead of running side
    // by side.
    fade_ = Engine::Routines::Start(*this, FadeOut(this), {.segment = Engine::RoutineSegment::Unscaled});
}

Engine::Routine ShopManagerUI::FadeOut(Engine::Handle<ShopManagerUI> self) {
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Close);
    ShopManagerUI* s = self.get();
    if (!s) co_return;
    // Input ends before the fade, so nothing can be pressed on a screen that is on its way out.
    if (Engine::CanvasGroup* group = s->shopCanvasGroup.get()) group->interactable = false;
    s->_sellCanvasOpen = false;
    co_await Foundation::Utils::FadeCanvasGroup(s->shopCanvasGroup, kFadeSeconds, 0.f, -1.f, true);
    // Fetched again because the screen may have been destroyed during the fade; the old pointer
    // would then dangle.
    s = self.get();
    if (!s) co_return;
    s->ShowSellRecap(false);
    GameStaticEvents::InvokeHideHUD(s->hudCategory);
    SetShown(s->buyButton, false);
    s->ShowPage(s->buyCanvasGroup, false);
    s->ShowPage(s->sellCanvasGroup, false);
    // Deactivated last, since doing it earlier would hide the screen before the fade had played.
    if (Engine::CanvasGroup* group = s->shopCanvasGroup.get()) group->object().SetActive(false);
}

void ShopManagerUI::OpenBuyCanvas() {
    const Engine::CanvasGroup* screen = shopCanvasGroup.get();
    if (!screen || !screen->object().activeInHierarchy()) return;
    SetOfferings();
    _sellCanvasOpen = false;
    _itemSelected = nullptr;
    SetShown(pageButtons, false);
    ShowPage(sellCanvasGroup, false);
    ShowPage(buyCanvasGroup, true);
    SetShown(closeButton, true);
}

void ShopManagerUI::OpenSellCanvas() {
    const Engine::CanvasGroup* screen = shopCanvasGroup.get();
    if (!screen || !screen->object().activeInHierarchy()) return;
    // From here OnItemSelectedEvent treats a pressed row as a good to sell.
    _sellCanvasOpen = true;
    _itemSelected = nullptr;
    SetShown(pageButtons, false);
    ShowPage(buyCanvasGroup, false);
    SetShown(sellButton, true);
    FillSellList();
    ShowPage(sellCanvasGroup, true);
    SetShown(closeButton, true);
    DisplayBudget();
}

void ShopManagerUI::SetOfferings() {
    const ShopOfferings* shop = ShopOfferings::Instance();
    _offerings = shop ? GetOfferings(shop->Offerings(hudCategory)) : std::vector<std::shared_ptr<const Items::InventoryUnit>>{};
    DisplayOfferings();
    DisplayBudget();
}

std::vector<std::shared_ptr<const Items::InventoryUnit>> ShopManagerUI::GetOfferings(const std::vector<std::string>& ids) {
    std::vector<std::shared_ptr<const Items::InventoryUnit>> goods;
    for (const std::string& id : ids) {
        auto item = Items::Items::TryGetItem(id);
        // An unknown id is logged and skipped, so the result can be shorter than ids and positions
        // need not match.
        if (!item) {
            Engine::Log::Error("Item with ID {} not found in Items cache, trying to load from Resources.", id);
            continue;
        }
        goods.push_back(std::move(item));
    }
    return goods;
}

void ShopManagerUI::DisplayOfferings() {
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    for (std::size_t i = 0; i < shopItems.size(); ++i) {
        ShopItemUI* row = shopItems[i].get();
        if (!row) continue;
        // With 4 offers and 6 rows, rows 0 to 3 are filled and 4 and 5 hidden. A missing inventory
        // shows a held count of 0.
        if (i < _offerings.size()) row->SetItem(_offerings[i], inventories ? inventories->QuantityInInventory(_offerings[i]->ItemID) : 0);
        else row->object().SetActive(false);
    }
}

void ShopManagerUI::DisplayBudget() {
    const ShopOfferings* shop = ShopOfferings::Instance();
    // A cached copy that the sale checks compare against. Without a stock it is 0, which refuses a
    // sale that pays anything.
    _currentBudget = shop ? shop->Budget(hudCategory) : 0;
    if (Engine::Text* t = vendorBudget.get())
        t->SetText(fmt::format("{}: {}", Ui("Budget"), Foundation::Utils::FormatNumber10k(_currentBudget, 1)));
}

int ShopManagerUI::HeldToSell(const Items::InventoryUnit& item) const {
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    if (!inventories) return 0;
    // An owned piece counts as 1 wherever it lies: bag, gear or main inventory.
    if (GearOrSoulbinder(item)) {
        for (Items::Inventory* inventory : {&inventories->BagInventory(), &inventories->GearInventory(), &inventories->MainInventory()})
            if (inventory->FindInstance(item.InstanceID) >= 0) return 1;
        return 0;
    }
    return inventories->QuantityInInventory(item.ItemID);
}

void ShopManagerUI::OnItemSelectedEvent(std::shared_ptr<const Items::InventoryUnit> item) {
    _itemSelected = std::move(item);
    if (!_itemSelected) return;
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Select);
    if (!_sellCanvasOpen) {
        SetShown(buyButton, true);
        if (Engine::Text* t = selectedText.get())
            t->SetText(fmt::format("<color=#{}>{}</color>  <color=#{}>{}</color>", Hex(*_itemSelected), _itemSelected->DisplayName(),
                                   kPriceColor, _itemSelected->price));
        return;
    }
    // Counted afresh for the new good, and the quantity returns to 1 so that a number chosen for
    // another good does not carry over.
    _availableToSell = HeldToSell(*_itemSelected);
    _sellQty = 1;
    SetSellInfo();
    DisplayBudget();
}

void ShopManagerUI::RaisePurchaseRequest() {
    if (!_itemSelected) {
        Message(Ui("NoItemSelected"));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    const Economy::RozuvovCurrency* wallet = Economy::RozuvovCurrency::TryInstance();
    const std::string name = _itemSelected->DisplayName();
    // A balance equal to the price is enough; a missing wallet is handled as too small a balance.
    // Nothing is paid here, the request just opens the question.
    if (wallet && wallet->Rozuvov >= _itemSelected->price) {
        GameStaticEvents::InvokeRequestMessageEvent(
            buyRequestType, fmt::format("{} <color=#{}>{}</color> {} <color=#{}>{}</color>?", Ui("Purchase"), Hex(*_itemSelected), name,
                                        Ui("For"), kPriceColor, _itemSelected->price));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
        return;
    }
    Message(fmt::format("{} <color=#{}>{}</color>", Ui("InsuffRozuvovToBuy"), Hex(*_itemSelected), name));
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
}

// The good is granted before it is paid, so a purchase that cannot be stored costs nothing; an
// offer no longer listed, or one the balance no longer covers, is refused.
void ShopManagerUI::ConfirmPurchase() {
    if (!_itemSelected) return;
    // Compares pointers, not item ids. The selection outlives a purchase, so confirming the same
    // good again ends here once its last entry has been erased.
    const auto listed = std::find(_offerings.begin(), _offerings.end(), _itemSelected);
    const Economy::RozuvovCurrency* wallet = Economy::RozuvovCurrency::TryInstance();
    if (listed == _offerings.end()) {
        Message(Ui("OfferGone"));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    if (!wallet || wallet->Rozuvov < _itemSelected->price) {
        Message(fmt::format("{} <color=#{}>{}</color>", Ui("InsuffRozuvovToBuy"), Hex(*_itemSelected), _itemSelected->DisplayName()));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    // Held in locals because listeners of the events below may change the selection.
    const int price = _itemSelected->price;
    const std::shared_ptr<const Items::InventoryUnit> good = _itemSelected;
    if (!Purchase()) return;
    GameStaticEvents::InvokeRozuvovSpentEvent(price);
    GameStaticEvents::InvokeItemPurchasedEvent(Engine::Handle<Items::InventoryUnit>(const_cast<Items::InventoryUnit*>(good.get())));
    // Searched again, not reused from above: a listener may have refilled _offerings, which would
    // invalidate the earlier iterator.
    const auto it = std::find(_offerings.begin(), _offerings.end(), good);
    if (it != _offerings.end()) _offerings.erase(it);
    if (_offerings.empty()) GameStaticEvents::InvokeGameEvent("ShopDepleted");
    DisplayOfferings();
    // The confirmation window goes; the selection stays on the good.
    Message(fmt::format("<color=#{}>{}</color>", Hex(*good), good->DisplayName()));
}

bool ShopManagerUI::Purchase() {
    Items::InventoriesManager* inventories = &Items::InventoriesManager::Instance();
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Purchase);
    const Items::InventoryUnit& good = *_itemSelected;
    if (const auto* gear = dynamic_cast<const Items::EquipableGear*>(&good)) {
        // The offer itself is left untouched: the player gets a clone with its own instance id, so
        // two purchases of one offer remain separate pieces.
        std::shared_ptr<Items::EquipableGear> piece = gear->Clone();
        piece->Quantity = 1;
        piece->AssignNewInstanceId();
        // The piece is registered first and stored second; when storing fails, RemoveGear takes
        // the registration back.
        Items::OwnGearPiece(*piece);
        if (inventories->AddGear(*piece, 1)) return true;
        Gear::GearingManager::Instance().RemoveGear(piece->InstanceID);
        return false;
    }
    if (const auto* binder = dynamic_cast<const Items::SoulBinder*>(&good)) {
        std::shared_ptr<Items::SoulBinder> copy = binder->Clone();
        copy->Quantity = 1;
        copy->AssignNewInstanceId();
        // Unbound first, so the registration below records a binder without an affix. It follows
        // the same order as gear, with its own rollback.
        copy->BindAffix(std::nullopt);
        inventories->AddSoulbinder(copy->InstanceID, copy->BindedAffix());
        if (inventories->AddItem(*copy, 1)) return true;
        inventories->RemoveSoulbinder(copy->InstanceID);
        return false;
    }
    // Other goods get no instance id of their own here, so the offered unit is added without a
    // clone.
    return inventories->AddItem(good, 1);
}

void ShopManagerUI::FillSellList() {
    // Rows are rebuilt from nothing; the old objects are destroyed before their handles are
    // dropped, as sellRows_ is what keeps track of them.
    for (const Engine::Handle<ShopItemUI>& row : sellRows_)
        if (ShopItemUI* r = row.get()) r->object().world().Destroy(r->object());
    sellRows_.clear();
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    Engine::Object* list = sellList.get();
    if (!inventories || !list || !sellRowPrefab) return;
    const bool gearMerchant = hudCategory == UI::HudCategory::GearShop;
    std::set<std::string> listed;
    Engine::Handle<ShopManagerUI> self = this;
    for (Items::Inventory* inventory : {&inventories->MainInventory(), &inventories->BagInventory(), &inventories->GearInventory()})
        for (int i = 0; i < inventory->slotCount(); ++i) {
            std::shared_ptr<Items::InventoryItem> stack = inventory->At(i);
            auto unit = std::dynamic_pointer_cast<const Items::InventoryUnit>(stack);
            // A slot without an inventory unit gives null. The gear merchant takes gear and soul
            // binders, other merchants take the rest.
            if (!unit || GearOrSoulbinder(*unit) != gearMerchant) continue;
            // Stacks of one id sell together; pieces one by one.
            const std::string key = gearMerchant ? unit->InstanceID : unit->ItemID;
            // insert reports false for a key already seen: three stacks of one item make one row,
            // while two gear pieces with different instance ids make two.
            if (!listed.insert(key).second) continue;
            std::shared_ptr<const Items::InventoryUnit> good = unit;
            if (!gearMerchant) good = Items::Items::TryGetItem(unit->ItemID);
            if (!good) continue;
            ShopItemUI& row = sellRowPrefab(*list);
            // Captures a handle, not this, so a press that arrives after the screen is gone does
            // nothing.
            row.onSelect = [self](std::shared_ptr<const Items::InventoryUnit> item) {
                if (ShopManagerUI* s = self.get()) s->OnItemSelectedEvent(std::move(item));
            };
            row.SetItem(good, HeldToSell(*good));
            sellRows_.push_back(&row);
        }
}

void ShopManagerUI::ShowSellRecap(bool shown) {
    Engine::CanvasGroup* recap = sellRecap.get();
    if (!recap) return;
    recap->blocksRaycasts = shown;
    recap->object().SetActive(shown);
    recap->alpha = shown ? 1.f : 0.f;
}

void ShopManagerUI::SetSellInfo() {
    if (!_itemSelected) return;
    ShowSellRecap(true);
    const Items::InventoryUnit& good = *_itemSelected;
    const bool single = GearOrSoulbinder(good);
    const std::string hex = Hex(good);
    if (Engine::Text* t = itemName.get()) t->SetText(fmt::format("<color=#{}>{}</color>", hex, good.DisplayName()));
    if (Engine::Text* t = sellQuantity.get()) t->SetText(single ? "x 1" : fmt::format("x <color=#{}>{}</color>", hex, _sellQty));
    // Shows the value before rounding: one good of price 30 reads 1.5 here, while the request and
    // the payment use SalePrice, which gives 2.
    if (Engine::Text* t = sellPrice.get()) t->SetText(fmt::format("{}", SaleValue(good.price, _sellQty)));
    if (Engine::Text* t = availableToSellText.get()) t->SetText(single ? "" : fmt::format("{}: {}", Ui("InInventory"), _availableToSell));
    if (Engine::Text* t = remaining.get()) t->SetText(single ? "" : fmt::format("{}: {}", Ui("Remaining"), _availableToSell - _sellQty));
    SetShown(modifyQty, !single);
}

void ShopManagerUI::RaiseSaleRequest() {
    if (!_itemSelected) {
        Message(Ui("NoItemSelected"));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    // Stock is tested before budget, so a good no longer held is reported as such even when the
    // price is also too high.
    if (_availableToSell <= 0 || _sellQty > _availableToSell) {
        Message(Ui("NothingToSell"));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    const int amount = SalePrice(_itemSelected->price, _sellQty);
    const std::string hex = Hex(*_itemSelected);
    if (amount > _currentBudget) {
        Message(fmt::format("{} <color=#{}>{} x{}</color>", Ui("VendorInsuffBudget"), hex, _itemSelected->DisplayName(), _sellQty));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    GameStaticEvents::InvokeRequestMessageEvent(
        sellRequestType, fmt::format("{} <color=#{}>{} x{}</color> for <color=#{}>{}</color>?", Ui("Sale"), hex,
                                     _itemSelected->DisplayName(), _sellQty, kPriceColor, amount));
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Confirm);
}

// Checked again at the confirmation: the holding and the budget may have changed meanwhile.
void ShopManagerUI::ConfirmSale() {
    Items::InventoriesManager* inventories = Items::InventoriesManager::TryInstance();
    if (!_itemSelected || !inventories) return;
    _availableToSell = HeldToSell(*_itemSelected);
    DisplayBudget();
    const int amount = SalePrice(_itemSelected->price, _sellQty);
    if (_sellQty <= 0 || _sellQty > _availableToSell) {
        Message(Ui("NothingToSell"));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    if (amount > _currentBudget) {
        Message(fmt::format("{} <color=#{}>{} x{}</color>", Ui("VendorInsuffBudget"), Hex(*_itemSelected), _itemSelected->DisplayName(), _sellQty));
        GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
        return;
    }
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Sale);
    // Goods leave before money comes: if the removal fails, no gain is raised and the budget stays
    // as it was.
    if (!inventories->RemoveItem(*_itemSelected, _sellQty)) {
        Message(Ui("NothingToSell"));
        return;
    }
    GameStaticEvents::InvokeRozuvovGainedEvent(amount);
    GameStaticEvents::InvokeItemSoldEvent(Engine::Handle<Items::InventoryUnit>(const_cast<Items::InventoryUnit*>(_itemSelected.get())),
                                          amount, _sellQty);
    const int sold = _sellQty;
    _availableToSell = HeldToSell(*_itemSelected);
    // After selling 3 of 4, the quantity drops from 3 to 1. The inner max keeps the upper bound at
    // 1 when nothing is left, as std::clamp needs a low bound no greater than the high one.
    _sellQty = std::clamp(_sellQty, 1, std::max(1, _availableToSell));
    SetSellInfo();
    // The stock's budget changes first; DisplayBudget then reads it back into _currentBudget.
    UpdateBudget(amount);
    DisplayBudget();
    Message(fmt::format("<color=#{}>{} x{}</color> +<color=#{}>{}</color>", Hex(*_itemSelected), _itemSelected->DisplayName(), sold,
                        kPriceColor, amount));
    // The rows are destroyed and made anew, which the selection survives because _itemSelected
    // shares ownership of the good.
    FillSellList();
}

void ShopManagerUI::UpdateBudget(int amount) {
    ShopOfferings* shop = ShopOfferings::Instance();
    if (!shop) return;
    // The same hudCategory that DisplayBudget reads by decides which budget the sale is booked on.
    if (hudCategory == UI::HudCategory::GearShop) shop->UpdateGearVendorBudget(amount);
    else shop->UpdateItemVendorBudget(amount);
}

void ShopManagerUI::ModifySaleQuantity(int qty) {
    if (!_itemSelected || !_sellCanvasOpen) return;
    // Passes pointers to _sellQty and SetSellInfo, so the shared stepper can work on this screen's
    // own members; the held count goes in with them.
    Foundation::StepQuantity(*this, &ShopManagerUI::_sellQty, &ShopManagerUI::SetSellInfo, qty, _availableToSell);
}

}  // namespace Duskreach::Shop
