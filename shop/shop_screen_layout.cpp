/*
 * Builds the widget tree for one merchant and wires it to a ShopManagerUI, which receives handles
 * to the parts it has to show, hide or fill later. Apart from the rows, the buttons call methods
 * of that manager; a row's click goes to its own ShopItemUI, which carries an onSelect callback.
 * The window, both pages and the sale summary are left inactive and transparent, so the screen
 * appears only once they are switched on and their alpha is raised.
 */
#include "shop/shop_screen_layout.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/screen_builders.h"
#include "shop/shop_item_ui.h"
#include "shop/shop_manager_ui.h"

#include <functional>
#include <string>

namespace Duskreach::Shop {

namespace {

using Engine::Color;
using Engine::Object;
using Engine::RectTransform;
using Engine::Vec2;

// The offer rows are fixed in number and built once; the catalogue's default of 6 offers fits.
constexpr int kOfferRows = 8;

using Foundation::ScreenBuild::AddButton;
using Foundation::ScreenBuild::Label;
using Foundation::ScreenBuild::Square;
using Foundation::ScreenBuild::Style;
using Foundation::ScreenBuild::Ui;

// A row: the slot on the left, then name, price and held count.
ShopItemUI& MakeRow(Object& parent, Engine::Button& button) {
    // The row component shares the button's object, so switching that object on or off affects the
    // clickable area, slot and labels together.
    Object& o = button.object();
    ShopItemUI& row = o.AddComponent<ShopItemUI>();
    // With the pivot on the left edge, the slot starts 8 units into the row and ends at 64.
    const Engine::RectTransformDef at{.anchorMin = {0.f, 0.5f}, .anchorMax = {0.f, 0.5f}, .pivot = {0.f, 0.5f},
                                      .anchoredPosition = {8.f, 0.f}, .sizeDelta = {56.f, 56.f}};
    row.frame = &Square(o, "Frame", at, Color::White());
    // The icon is a child of the frame and centred in it; 46 inside 56 leaves a rim of 5 on each
    // side.
    row.icon = &Square(row.frame->object(), "Icon", RectTransform::At({0.5f, 0.5f}, {0.f, 0.f}, {46.f, 46.f}), Color::White());
    row.itemName = &Engine::CreateLabel(o, "Name", RectTransform::At({0.f, 0.5f}, {300.f, 0.f}, {460.f, 60.f}),
                                        {.fontSize = 24.f, .alignment = Engine::TextAnchor::MiddleLeft});
    row.itemPrice = &Engine::CreateLabel(o, "Price", RectTransform::At({1.f, 0.5f}, {-250.f, 0.f}, {120.f, 60.f}),
                                         {.fontSize = 26.f, .color = {1.f, 0.8f, 0.21f, 1.f}});
    row.inInventory = &Engine::CreateLabel(o, "Held", RectTransform::At({1.f, 0.5f}, {-90.f, 0.f}, {170.f, 60.f}), {.fontSize = 20.f});
    button.onClick.AddListener(Foundation::ScreenBuild::Call(row, &ShopItemUI::OnClick));
    (void)parent;
    return row;
}

}  // namespace

// Any category other than GearShop gets the item merchant's texts and request types, while
// hudCategory keeps the value passed in.
ShopManagerUI& BuildShopScreen(Object& parent, UI::HudCategory merchant) {
    Engine::World& world = parent.world();
    const bool gear = merchant == UI::HudCategory::GearShop;
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, gear ? "GearShopCanvas" : "ItemShopCanvas", 40);
    canvas.object().SetParent(&parent, false);
    // The manager sits beside the window, not inside it, so it stays active while the window is
    // switched off.
    ShopManagerUI& shop = world.CreateObject(gear ? "GearShop" : "ItemShop", &canvas.object()).AddComponent<ShopManagerUI>();
    shop.hudCategory = merchant;
    shop.buyRequestType = gear ? Meta::RequestType::PurchaseGearRequest : Meta::RequestType::PurchaseRequest;
    shop.sellRequestType = gear ? Meta::RequestType::SaleGearRequest : Meta::RequestType::SaleRequest;
    // The offer rows' callbacks hold this handle instead of a reference, so a click after the
    // manager is gone does nothing.
    Engine::Handle<ShopManagerUI> self = &shop;
    auto call = [&shop](auto op) { return Foundation::ScreenBuild::Call(shop, std::move(op)); };
    const Engine::WidgetStyle pageStyle = Style({0.3f, 0.25f, 0.45f, 1.f}, 30.f);
    const Engine::WidgetStyle rowStyle = Style({0.2f, 0.19f, 0.3f, 1.f}, 22.f);

    Engine::Image& panel = Engine::CreatePanel(canvas.object(), "ShopWindow", RectTransform::Stretch(), {0.08f, 0.09f, 0.12f, 1.f});
    Object& window = panel.object();
    shop.shopCanvasGroup = &window.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 1.f}, {0.f, -56.f}, {900.f, 80.f}),
                        {.text = Ui(gear ? "GearShop" : "ItemShop"), .fontSize = 52.f});
    // Parented to the window, not to a page, so the budget shows on the front, buy and sell pages
    // alike.
    shop.vendorBudget = &Label(window, "Budget", {620.f, 470.f}, {500.f, 56.f}, 30.f);

    // The front page.
    Object& front = world.CreateObject("PageButtons", &window);
    front.AddComponent<RectTransform>(RectTransform::Stretch());
    Engine::Button& buy = AddButton(front, "OpenBuy", {0.f, 120.f}, {420.f, 90.f}, Ui("Buy"), pageStyle, call([](ShopManagerUI& s) { s.OpenBuyCanvas(); }));
    AddButton(front, "OpenSell", {0.f, 0.f}, {420.f, 90.f}, Ui("Sell"), pageStyle, call([](ShopManagerUI& s) { s.OpenSellCanvas(); }));
    AddButton(front, "Close", {0.f, -120.f}, {420.f, 90.f}, Ui("Close"), pageStyle, call([](ShopManagerUI& s) { s.Hide(); }));
    shop.pageButtons = &front;

    // The buy page.
    Object& buyPage = world.CreateObject("BuyPage", &window);
    buyPage.AddComponent<RectTransform>(RectTransform::Stretch());
    shop.buyCanvasGroup = &buyPage.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    for (int i = 0; i < kOfferRows; ++i) {
        // Rows are 84 apart and 74 high, which leaves gaps of 10: the first is centred at 360, the
        // eighth at 360 - 84 * 7 = -228.
        Engine::Button& b = Engine::CreateButton(buyPage, "Offer" + std::to_string(i),
                                                 RectTransform::At({0.5f, 0.5f}, {-300.f, 360.f - 84.f * static_cast<float>(i)}, {1000.f, 74.f}), "", rowStyle);
        ShopItemUI& row = MakeRow(buyPage, b);
        row.onSelect = [self](std::shared_ptr<const Items::InventoryUnit> item) {
            if (ShopManagerUI* s = self.get()) s->OnItemSelectedEvent(std::move(item));
        };
        shop.shopItems.push_back(&row);
        b.object().SetActive(false);
    }
    shop.selectedText = &Label(buyPage, "Selected", {560.f, 200.f}, {560.f, 120.f}, 30.f);
    shop.buyButton = &AddButton(buyPage, "BuyButton", {560.f, 60.f}, {320.f, 84.f}, Ui("Buy"), Style({0.26f, 0.4f, 0.24f, 1.f}, 32.f),
                                call([](ShopManagerUI& s) { s.RaisePurchaseRequest(); })).object();
    buyPage.SetActive(false);

    // The sell page: the player's goods, then the summary.
    Object& sellPage = world.CreateObject("SellPage", &window);
    sellPage.AddComponent<RectTransform>(RectTransform::Stretch());
    shop.sellCanvasGroup = &sellPage.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    Engine::ScrollRect& goods = Engine::CreateScrollView(sellPage, "Goods", RectTransform::At({0.5f, 0.5f}, {-300.f, 30.f}, {1020.f, 760.f}));
    shop.sellList = &goods.content()->object();
    // Sell rows are made on demand, since the number of goods the player owns varies. The style is
    // captured by copy because this function object outlives the build call. It sets no onSelect
    // and gives each row the same position, so neither selection nor stacking is settled here.
    shop.sellRowPrefab = [rowStyle](Object& list) -> ShopItemUI& {
        Engine::Button& b = Engine::CreateButton(list, "Good", RectTransform::At({0.5f, 1.f}, {0.f, 0.f}, {1000.f, 74.f}), "", rowStyle);
        return MakeRow(list, b);
    };
    Engine::Image& recapPanel = Engine::CreatePanel(sellPage, "SellRecap", RectTransform::At({0.5f, 0.5f}, {600.f, 40.f}, {600.f, 620.f}),
                                                    {0.13f, 0.12f, 0.2f, 1.f});
    Object& recap = recapPanel.object();
    // A group of its own lets the summary be hidden while the list of goods stays up.
    shop.sellRecap = &recap.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    shop.itemName = &Label(recap, "Name", {0.f, 240.f}, {560.f, 60.f}, 32.f);
    shop.sellQuantity = &Label(recap, "Quantity", {0.f, 170.f}, {300.f, 60.f}, 32.f);
    shop.sellPrice = &Label(recap, "Price", {0.f, 100.f}, {300.f, 60.f}, 36.f);
    shop.availableToSellText = &Label(recap, "Owned", {0.f, 40.f}, {500.f, 50.f}, 24.f);
    shop.remaining = &Label(recap, "Remaining", {0.f, -10.f}, {500.f, 50.f}, 24.f);
    Object& steps = world.CreateObject("ModifyQty", &recap);
    steps.AddComponent<RectTransform>(RectTransform::At({0.5f, 0.5f}, {0.f, -100.f}, {560.f, 70.f}));
    const std::pair<const char*, int> qty[] = {{"-10", -10}, {"-1", -1}, {"+1", 1}, {"+10", 10}};
    for (int i = 0; i < 4; ++i) {
        // Each button's closure copies its own signed step; the limits of the quantity are not
        // checked here.
        const int step = qty[i].second;
        // The centres fall at -210, -70, 70 and 210, so buttons 120 wide have gaps of 20.
        AddButton(steps, std::string("Step") + qty[i].first, {-210.f + 140.f * static_cast<float>(i), 0.f}, {120.f, 64.f}, qty[i].first,
                  Style({0.28f, 0.24f, 0.44f, 1.f}, 26.f), call([step](ShopManagerUI& s) { s.ModifySaleQuantity(step); }));
    }
    shop.modifyQty = &steps;
    recap.SetActive(false);
    // Belongs to the sell page, not the summary, so hiding the summary does not hide this button.
    shop.sellButton = &AddButton(sellPage, "SellButton", {600.f, -330.f}, {320.f, 84.f}, Ui("Sell"), Style({0.26f, 0.4f, 0.24f, 1.f}, 32.f),
                                 call([](ShopManagerUI& s) { s.RaiseSaleRequest(); })).object();
    sellPage.SetActive(false);

    shop.closeButton = &AddButton(window, "Back", {620.f, -470.f}, {260.f, 70.f}, Ui("Back"), pageStyle,
                                  call([](ShopManagerUI& s) { s.OpenFrontPage(); })).object();

    Engine::FocusScope& keys = window.AddComponent<Engine::FocusScope>();
    keys.firstFocus = &buy;
    keys.onCancel = call([](ShopManagerUI& s) {
        // The Back button's own active flag tells whether there is a page to step back from; if
        // the button is gone, cancel closes the screen.
        const Engine::Object* back = s.closeButton.get();
        if (back && back->activeSelf()) s.OpenFrontPage();
        else s.Hide();
    });
    window.SetActive(false);
    return shop;
}

}  // namespace Duskreach::Shop
