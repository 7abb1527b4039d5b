#pragma once
// A merchant's screen: a front page with the buy and sell buttons; the buy page lists the
// merchant's current offers, the sell page what the player owns that this merchant takes (the
// item merchant: items; the gear merchant: gear pieces and soul binders), with the sale summary
// and its quantity steps. Purchases are paid at the price, sales bring 5 % of it as long as the
// merchant's budget holds.
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "foundation/shared/request_type.h"
#include "shop/shop_item_ui.h"
#include "ui/i_hud_displayable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Shop {

class ShopManagerUI : public Engine::Component, public UI::IHUDisplayable {
public:
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr const char* kPriceColor = "FFCB36";

    UI::HudCategory hudCategory = UI::HudCategory::ItemShop;
    Meta::RequestType buyRequestType = Meta::RequestType::PurchaseRequest;
    Meta::RequestType sellRequestType = Meta::RequestType::SaleRequest;

    Engine::Handle<Engine::CanvasGroup> shopCanvasGroup;
    Engine::ObjectHandle pageButtons;
    Engine::Handle<Engine::CanvasGroup> buyCanvasGroup;
    Engine::Handle<Engine::CanvasGroup> sellCanvasGroup;
    Engine::ObjectHandle closeButton;
    std::vector<Engine::Handle<ShopItemUI>> shopItems;
    // Where the sell page's rows go, and how one is made.
    Engine::ObjectHandle sellList;
    std::function<ShopItemUI&(Engine::Object& parent)> sellRowPrefab;
    Engine::ObjectHandle buyButton;
    Engine::ObjectHandle sellButton;
    Engine::Handle<Engine::CanvasGroup> sellRecap;
    Engine::ObjectHandle modifyQty;
    Engine::Handle<Engine::Text> selectedText;
    Engine::Handle<Engine::Text> itemName;
    Engine::Handle<Engine::Text> sellQuantity;
    Engine::Handle<Engine::Text> sellPrice;
    Engine::Handle<Engine::Text> availableToSellText;
    Engine::Handle<Engine::Text> remaining;
    Engine::Handle<Engine::Text> vendorBudget;

    void Show() override { FadeIn(); }
    void Hide() override;
    UI::HudCategory GetCategory() const override { return hudCategory; }

    void FadeIn();
    void OpenBuyCanvas();
    void OpenSellCanvas();
    // Back from a page to the front page.
    void OpenFrontPage();
    void SetOfferings();
    void DisplayOfferings();
    void DisplayBudget();
    void OnItemSelectedEvent(std::shared_ptr<const Items::InventoryUnit> item);
    void RaisePurchaseRequest();
    void ConfirmPurchase();
    void RaiseSaleRequest();
    void ConfirmSale();
    void ModifySaleQuantity(int qty);

    static bool GearOrSoulbinder(const Items::InventoryUnit& item);
    // The goods of ids in order; unknown ids are skipped with an error.
    static std::vector<std::shared_ptr<const Items::InventoryUnit>> GetOfferings(const std::vector<std::string>& ids);

    const std::vector<std::shared_ptr<const Items::InventoryUnit>>& offerings() const { return _offerings; }
    const std::shared_ptr<const Items::InventoryUnit>& selected() const { return _itemSelected; }
    int sellQty() const { return _sellQty; }
    int availableToSell() const { return _availableToSell; }
    bool sellMode() const { return _sellCanvasOpen; }
    const std::vector<Engine::Handle<ShopItemUI>>& sellRows() const { return sellRows_; }

protected:
    void OnStart() override;

private:
    static Engine::Routine FadeOut(Engine::Handle<ShopManagerUI> self);
    bool Purchase();
    void SetSellInfo();
    void ShowSellRecap(bool shown);
    void FillSellList();
    int HeldToSell(const Items::InventoryUnit& item) const;
    void UpdateBudget(int amount);
    void ShowPage(const Engine::Handle<Engine::CanvasGroup>& page, bool shown);
    static void Message(const std::string& text);

    std::vector<std::shared_ptr<const Items::InventoryUnit>> _offerings;
    std::shared_ptr<const Items::InventoryUnit> _itemSelected;
    int _sellQty = 1;
    int _availableToSell = 0;
    int _currentBudget = 0;
    bool _sellCanvasOpen = false;
    std::vector<Engine::Handle<ShopItemUI>> sellRows_;
    Engine::RoutineHandle fade_;
};

}  // namespace Duskreach::Shop
