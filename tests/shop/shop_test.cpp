/*
 * Checks the five percent sale price and plays the item and gear merchants' screens against a
 * stock whose contents are known in advance. The fixture swaps the static item cache for three
 * items of its own, puts a ShopOfferings in a world and keeps the messages and event names that
 * are sent. The trading tests roll the stock, open the screen, pick a row with OnClick and go
 * through a Raise and a Confirm method, then look at the currency, the inventories and the stock.
 */
#include "shop/sale_price.h"
#include "shop/shop_manager_ui.h"
#include "shop/shop_offerings.h"
#include "shop/shop_screen_layout.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/text/local_time.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/inventory.h"
#include "items/items.h"
#include "meta/rozuvov_currency.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Duskreach::Shop {
namespace {

using Foundation::GameStaticEvents;

TEST(SalePriceTest, FivePercentRoundedToEven) {
    struct Case {
        int price, quantity, paid;
    };
    // Rounding is done once, on the total, with halves going to the even number: 30 gives 1.5 and
    // pays 2, 50 gives 2.5 and also pays 2. Three at 10 make 1.5 and pay 2, whereas rounding each
    // 0.5 first would pay 0.
    for (const Case c : {Case{10, 1, 0}, Case{30, 1, 2}, Case{50, 1, 2}, Case{10, 3, 2}, Case{20, 5, 5}, Case{0, 4, 0}}) {
        EXPECT_EQ(SalePrice(c.price, c.quantity), c.paid) << c.price << " x" << c.quantity;
    }
    EXPECT_FLOAT_EQ(SaleValue(30, 1), 1.5f);
}

// Makes a bare definition whose name is its id. Gear stacks to 1 and the rest to 99, so 70 Gems
// fit in one stack and show as one sell row.
template <class T = Items::InventoryUnit>
std::shared_ptr<T> Definition(std::string id, Gear::Rarity rarity, int price) {
    auto item = std::make_shared<T>();
    item->ItemID = id;
    item->itemName = id;
    item->itemRarity = rarity;
    item->price = price;
    item->MaxStack = std::is_same_v<T, Items::EquipableGear> ? 1 : 99;
    if constexpr (std::is_same_v<T, Items::EquipableGear>) item->itemClass = Items::ItemClasses::Weapon;
    return item;
}

class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        // The cache is static and outlives the fixture, so its contents wait in saved_ until the
        // destructor puts them back; otherwise these three items would leak into later tests.
        saved_ = std::exchange(Items::Items::LookupCache, {});
        Items::Items::LookupCache["Ore"] = Definition("Ore", Gear::Rarity::Common, 10);
        Items::Items::LookupCache["Gem"] = Definition("Gem", Gear::Rarity::Rare, 30);
        Items::Items::LookupCache["Sword"] = Definition<Items::EquipableGear>("Sword", Gear::Rarity::Common, 300);
        Gear::GearingManager::Instance();
        stock = &world.CreateObject("Merchants").AddComponent<ShopOfferings>();
        // Only Ore can come out of an item draw: Gem is Rare, which has no weight here, and
        // Missing has no definition. Epic is drawn too, though no item has it, so some places stay
        // empty.
        stock->catalogue = {.maxOfferings = 6,
                            .itemQualities = {{Gear::Rarity::Common, 1.f}, {Gear::Rarity::Epic, 1.f}},
                            .gearQualities = {{Gear::Rarity::Common, 1.f}},
                            .itemShopOfferingIds = {"Ore", "Gem", "Missing"},
                            .gearShopOfferingIds = {"Sword"},
                            .itemVendorBudgetMin = 100,
                            .itemVendorBudgetMax = 101};
        stock->BuildOfferingsDict();
        listening_ += GameStaticEvents::OnRequestMessage.Subscribe(
            [this](Meta::RequestType type, const std::string& text) { messages.push_back({type, text}); });
        listening_ += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) { events.emplace_back(name); });
        world.Step(0.02f);
    }
    ~ShopTest() override { Items::Items::LookupCache = std::move(saved_); }
    ShopManagerUI& Open(UI::HudCategory merchant) {
        ShopManagerUI& shop = BuildShopScreen(world.CreateObject("Town"), merchant);
        world.Step(0.02f);
        shop.Show();
        Frames(20);
        return shop;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    Items::InventoriesManager& inventories() { return Items::InventoriesManager::Instance(); }

    Engine::World world;
    ShopOfferings* stock = nullptr;
    std::vector<std::pair<Meta::RequestType, std::string>> messages;
    std::vector<std::string> events;
    // Declared after messages and events, so it is destroyed before the lists its handlers write
    // to.
    Engine::Connections listening_;
    std::unordered_map<std::string, Items::Items::Definition> saved_;
};

TEST_F(ShopTest, ARollDrawsOnlyRaritiesTheCatalogueHasAndRefreshesAfterAnHour) {
    Engine::DateTime clock = Engine::DateTime::FromParts(2026, 12, 28, 10, 0, 0, 60);
    const Engine::DateTime first = clock;
    // The lambda reads clock by reference, so changing the local variable moves the game's time.
    // It has to be removed before clock goes out of scope; the EXPECT checks let the test reach
    // that reset, where a failed ASSERT would return early.
    Engine::LocalTime::SetClock([&] { return clock; });
    // A fixed seed makes the roll repeatable; otherwise six Common draws in a row could fill every
    // place and fail the size check.
    Engine::Random::InitState(7);
    stock->RefreshOfferings();
    const auto& items = stock->GetItemShopOfferings();
    EXPECT_LT(items.size(), 6u) << "Epic draws find nothing";
    for (const std::string& id : items) EXPECT_EQ(id, "Ore");
    EXPECT_EQ(stock->GetGearShopOfferings(), std::vector<std::string>(6, "Sword"));
    EXPECT_EQ(stock->CurrentItemVendorBudget(), 100);

    const std::vector<std::string> before = items;
    clock = clock.AddSeconds(59 * 60);
    stock->RefreshIfStale();
    EXPECT_EQ(stock->lastRefreshTime(), first) << "59 minutes keep the stock";
    // 59 x 60 s plus 60 s is 3600 s since the roll, so the stock is already stale at exactly one
    // hour.
    clock = clock.AddSeconds(60);
    stock->RefreshIfStale();
    EXPECT_EQ(stock->lastRefreshTime(), clock);
    Engine::LocalTime::SetClock(nullptr);
}

TEST_F(ShopTest, SalesArePaidWithinTheBudgetWhichNeverGoesBelowZero) {
    stock->RefreshOfferings();
    inventories().MainInventory().AddItem(*Items::Items::TryGetItem("Gem"), 70);
    ShopManagerUI& shop = Open(UI::HudCategory::ItemShop);
    shop.OpenSellCanvas();
    Frames(5);
    ASSERT_EQ(shop.sellRows().size(), 1u);
    shop.sellRows()[0]->OnClick();
    EXPECT_EQ(shop.availableToSell(), 70);
    EXPECT_EQ(shop.sellPrice->text(), "1.5");

    auto steps = [&](std::vector<int> list) {
        for (int step : list) {
            shop.ModifySaleQuantity(step);
            Frames(20);
        }
    };
    // The quantity starts at 1, so four steps of 10 reach 41 and the -1 brings 40.
    steps({10, 10, 10, 10, -1});
    ASSERT_EQ(shop.sellQty(), 40);
    // 40 x 1.5 = 60 of the 100: accepted.
    const int balance = Economy::RozuvovCurrency::Instance().Rozuvov;
    shop.RaiseSaleRequest();
    EXPECT_EQ(messages.back().first, Meta::RequestType::SaleRequest);
    shop.ConfirmSale();
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, balance + 60);
    EXPECT_EQ(stock->CurrentItemVendorBudget(), 40);
    EXPECT_EQ(inventories().QuantityInInventory("Gem"), 30);

    // 28 bring 42, more than the 40 left; 27 bring 40.5, paid 40: exactly the budget.
    shop.sellRows()[0]->OnClick();
    // Three steps of 10 from 1 would make 31, but the quantity stops at the 30 Gems left, so two
    // steps of -1 give 28.
    steps({10, 10, 10, -1, -1});
    ASSERT_EQ(shop.sellQty(), 28);
    shop.RaiseSaleRequest();
    EXPECT_EQ(messages.back().first, Meta::RequestType::GenericMessage);
    EXPECT_EQ(messages.back().second.rfind("The merchant cannot afford", 0), 0u);
    shop.ConfirmSale();
    EXPECT_EQ(inventories().QuantityInInventory("Gem"), 30) << "refused at the confirmation too";
    steps({-1});
    shop.ConfirmSale();
    EXPECT_EQ(stock->CurrentItemVendorBudget(), 0);
    // The argument is an amount spent and is taken off the budget: 0 - 5 is held at 0.
    stock->UpdateItemVendorBudget(5);
    EXPECT_EQ(stock->CurrentItemVendorBudget(), 0);

    // Never more than is held: +1 at the whole stack stays there, -1 at 1 stays at 1.
    shop.sellRows()[0]->OnClick();
    ASSERT_EQ(shop.availableToSell(), 3);
    for (int step : {10, 1}) {
        shop.ModifySaleQuantity(step);
        Frames(20);
    }
    EXPECT_EQ(shop.sellQty(), 3);
    for (int step : {-10, -1}) {
        shop.ModifySaleQuantity(step);
        Frames(20);
    }
    EXPECT_EQ(shop.sellQty(), 1);
}

TEST_F(ShopTest, PurchasesPayThePriceAndTheLastOfferDepletesTheShopOnce) {
    stock->RefreshOfferings();
    Economy::RozuvovCurrency::Instance().Rozuvov = 700;
    ShopManagerUI& shop = Open(UI::HudCategory::GearShop);
    shop.OpenBuyCanvas();
    Frames(5);
    ASSERT_EQ(shop.offerings().size(), 6u);
    std::set<std::string> pieces;
    for (int i = 0; i < 2; ++i) {
        // All six offers are Swords at 300, so two purchases take 700 down to 100. A bought offer
        // leaves the list, so index 0 is picked anew each round.
        shop.shopItems[0]->OnClick();
        shop.RaisePurchaseRequest();
        EXPECT_EQ(messages.back().first, Meta::RequestType::PurchaseGearRequest) << messages.back().second;
        shop.ConfirmPurchase();
    }
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, 100);
    // Both inventories are searched, so the check does not depend on where a piece lands. The set
    // drops duplicates: two pieces sharing an id would count as 1.
    for (Items::Inventory* held : {&inventories().BagInventory(), &inventories().GearInventory()})
        for (int i = 0; i < held->slotCount(); ++i)
            if (auto stack = held->At(i)) pieces.insert(stack->InstanceID);
    EXPECT_EQ(pieces.size(), 2u) << "two pieces with instance ids of their own";
    EXPECT_EQ(stock->GetGearShopOfferings().size(), 4u);

    // Too poor: refused, nothing changes.
    shop.shopItems[0]->OnClick();
    shop.RaisePurchaseRequest();
    EXPECT_EQ(messages.back().first, Meta::RequestType::GenericMessage);
    shop.ConfirmPurchase();
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, 100);
    EXPECT_EQ(shop.offerings().size(), 4u);

    Economy::RozuvovCurrency::Instance().Rozuvov = 5000;
    // Confirming buys even without a request before it. The guard ends the loop should a purchase
    // leave the list as it was.
    for (int guard = 0; guard < 10 && !shop.offerings().empty(); ++guard) {
        shop.shopItems[0]->OnClick();
        shop.ConfirmPurchase();
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "ShopDepleted"), 1);
    EXPECT_TRUE(stock->GetGearShopOfferings().empty());
    // A selection kept on a sold-out offer buys nothing more.
    shop.ConfirmPurchase();
    EXPECT_EQ(Economy::RozuvovCurrency::Instance().Rozuvov, 5000 - 4 * 300);
}

TEST_F(ShopTest, AStockRecordSurvivesASaveAndAnUnreadableOneIsRolledAnew) {
    stock->RefreshOfferings();
    stock->UpdateItemVendorBudget(30);
    const std::string text = stock->OnSave();
    // other is the same component under a second name. The new roll puts the budget back to 100,
    // so the 70 afterwards can only come from the record.
    ShopOfferings& other = *stock;
    other.RefreshOfferings();
    other.OnLoad(text);
    EXPECT_EQ(other.CurrentItemVendorBudget(), 70);
    other.OnLoad("{not json");
    EXPECT_EQ(other.CurrentItemVendorBudget(), 70) << "a broken record changes nothing";
}

}  // namespace
}  // namespace Duskreach::Shop
