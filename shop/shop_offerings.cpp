/*
 * Rolls the two merchants' stock and keeps it current as goods are sold. The catalogue is sorted
 * by rarity at creation; a refresh then picks a rarity by weight, takes a random id from that
 * rarity's list, and rolls new budgets. A purchase event takes the bought id off the offers.
 * Offers and budgets live in one record, which is also what gets saved and loaded.
 */
#include "shop/shop_offerings.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/w_random_selector.h"
#include "items/equipable_gear.h"
#include "items/items.h"

#include <algorithm>

namespace Duskreach::Shop {

using Foundation::GameStaticEvents;

namespace {

// Appends to into, so the caller must clear it first. Ids are not taken out of the catalogue, so
// one can come up again in the same roll.
void Draw(const std::vector<RarityChance>& qualities, const std::map<Gear::Rarity, std::vector<std::string>>& catalogue,
          int draws, std::vector<std::string>& into) {
    Foundation::WRandomSelector<Gear::Rarity> selector;
    for (const RarityChance& q : qualities) selector.AddItem(q.itemRarity, q.chance);
    for (int i = 0; i < draws; ++i) {
        const Gear::Rarity rarity = selector.GetRandomItem();
        const auto it = catalogue.find(rarity);
        // A draw that lands on a rarity without goods is lost, not repeated: with 6 draws and 2
        // such misses, the merchant offers 4.
        if (it == catalogue.end() || it->second.empty()) continue;
        into.push_back(it->second[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(it->second.size())))]);
    }
}

// Equal or reversed bounds give min, so Range is called only with a proper interval.
int Budget(int min, int max) { return max > min ? Engine::Random::Range(min, max) : min; }

}  // namespace

void ShopOfferings::OnCreate() {
    Singleton::OnCreate();
    // If the load fails, the catalogue keeps its defaults, whose id lists are empty, so no offers
    // can be drawn.
    if (auto data = Engine::Assets::Load(kAssetAddress).As<ShopCatalogue>()) catalogue = *data;
    BuildOfferingsDict();
}

void ShopOfferings::OnEnable() {
    Keep(GameStaticEvents::OnItemPurchased.Subscribe([this](Engine::Handle<Items::InventoryUnit> item) { OnItemPurchasedEvent(item.get()); }));
}

void ShopOfferings::BuildOfferingsDict() {
    _shopOfferings.clear();
    _gearOfferings.clear();
    for (const std::string& id : catalogue.itemShopOfferingIds) {
        const auto item = Items::Items::TryGetItem(id);
        if (!item) {
            Engine::Log::Warning("Item with ID {} not found in the inventory.", id);
            continue;
        }
        _shopOfferings[item->itemRarity].push_back(id);
    }
    for (const std::string& id : catalogue.gearShopOfferingIds) {
        const auto gear = Items::Items::TryGetGear(id);
        if (!gear) {
            Engine::Log::Warning("Gear with ID {} not found in the inventory.", id);
            continue;
        }
        _gearOfferings[gear->itemRarity].push_back(id);
    }
}

void ShopOfferings::RefreshOfferings() {
    record_.lastRefreshTime = Engine::LocalTime::Now();
    record_.itemShopOfferings.clear();
    record_.gearShopOfferings.clear();
    Draw(catalogue.itemQualities, _shopOfferings, catalogue.maxOfferings, record_.itemShopOfferings);
    Draw(catalogue.gearQualities, _gearOfferings, catalogue.maxOfferings, record_.gearShopOfferings);
    // The qualifier is needed: inside the class, Budget means the member function, which hides the
    // free one.
    record_.itemVendorBudget = Shop::Budget(catalogue.itemVendorBudgetMin, catalogue.itemVendorBudgetMax);
    record_.gearVendorBudget = Shop::Budget(catalogue.gearVendorBudgetMin, catalogue.gearVendorBudgetMax);
    // Raised last, so listeners find the new offers and budgets in place.
    GameStaticEvents::InvokeGameEvent("ShopRefreshed");
}

void ShopOfferings::RefreshIfStale() {
    if (record_.itemShopOfferings.empty() || record_.gearShopOfferings.empty() ||
        Engine::LocalTime::Now().SecondsSince(record_.lastRefreshTime) >= kRefreshSeconds)
        RefreshOfferings();
}

const std::vector<std::string>& ShopOfferings::Offerings(UI::HudCategory merchant) const {
    return merchant == UI::HudCategory::GearShop ? record_.gearShopOfferings : record_.itemShopOfferings;
}

int ShopOfferings::Budget(UI::HudCategory merchant) const {
    return merchant == UI::HudCategory::GearShop ? record_.gearVendorBudget : record_.itemVendorBudget;
}

// The amount is what is taken out: 120 left and 150 paid gives 0, not -30.
void ShopOfferings::UpdateItemVendorBudget(int amount) { record_.itemVendorBudget = std::max(0, record_.itemVendorBudget - amount); }

void ShopOfferings::UpdateGearVendorBudget(int amount) { record_.gearVendorBudget = std::max(0, record_.gearVendorBudget - amount); }

void ShopOfferings::OnItemPurchasedEvent(const Items::InventoryUnit* purchasedItem) {
    if (!purchasedItem) return;
    auto removeOne = [&](std::vector<std::string>& list) {
        const auto it = std::find(list.begin(), list.end(), purchasedItem->ItemID);
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    };
    // Gear missing from the gear offers falls through to the item offers; the return keeps one
    // purchase from removing an offer in both lists.
    if (purchasedItem->IsGear() && removeOne(record_.gearShopOfferings)) return;
    removeOne(record_.itemShopOfferings);
}

std::string ShopOfferings::OnSave() { return Engine::ToJsonText(record_); }

void ShopOfferings::OnLoad(const std::string& text) {
    // Read into a local first, so text that fails to parse leaves the current record untouched.
    ShopRecord loaded;
    if (!Engine::FromJsonText(text, loaded)) {
        Engine::Log::Error("The merchants' record could not be read; they roll new offers.");
        return;
    }
    record_ = std::move(loaded);
    record_.itemVendorBudget = std::max(0, record_.itemVendorBudget);
    record_.gearVendorBudget = std::max(0, record_.gearVendorBudget);
}

}  // namespace Duskreach::Shop
