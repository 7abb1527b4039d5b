#pragma once
// The two merchants' stock for a town visit: the catalogues by rarity, the current selections
// (item ids in draw order, the same id possibly twice) and what each merchant can still pay.
// Both are rolled together: on the first visit, when a selection is sold out, and when the town
// is entered an hour or more after the last roll. Saved with the town scene.
#include "engine/save/json.h"
#include "engine/save/save_participant.h"
#include "engine/text/local_time.h"
#include "foundation/shared/hud_category.h"
#include "foundation/shared/rarity.h"
#include "foundation/shared/singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Items {
class InventoryUnit;
}

namespace Duskreach::Shop {

struct RarityChance {
    Gear::Rarity itemRarity = Gear::Rarity::Common;
    float chance = 1.f;
};
DUSKREACH_RECORD(RarityChance, itemRarity, chance)

// The designer's data (asset "Merchants").
struct ShopCatalogue {
    int maxOfferings = 6;
    std::vector<RarityChance> itemQualities;
    std::vector<RarityChance> gearQualities;
    std::vector<std::string> itemShopOfferingIds;
    std::vector<std::string> gearShopOfferingIds;
    int itemVendorBudgetMin = 500;
    int itemVendorBudgetMax = 1000;
    int gearVendorBudgetMin = 1000;
    int gearVendorBudgetMax = 2000;
};
DUSKREACH_RECORD(ShopCatalogue, maxOfferings, itemQualities, gearQualities, itemShopOfferingIds, gearShopOfferingIds,
                 itemVendorBudgetMin, itemVendorBudgetMax, gearVendorBudgetMin, gearVendorBudgetMax)

struct ShopRecord {
    std::vector<std::string> itemShopOfferings;
    std::vector<std::string> gearShopOfferings;
    int itemVendorBudget = 0;
    int gearVendorBudget = 0;
    Engine::DateTime lastRefreshTime{};
};
DUSKREACH_RECORD(ShopRecord, itemShopOfferings, gearShopOfferings, itemVendorBudget, gearVendorBudget, lastRefreshTime)

class ShopOfferings : public Foundation::Singleton<ShopOfferings>, public Engine::SaveParticipant {
public:
    static constexpr const char* kAssetAddress = "Merchants";
    static constexpr double kRefreshSeconds = 60 * 60;

    ShopCatalogue catalogue;

    // Sorts the catalogues by rarity; unknown ids are skipped with a warning.
    void BuildOfferingsDict();
    void RefreshOfferings();
    // Rolls anew when a selection is empty or the last roll is an hour old or more.
    void RefreshIfStale();
    const std::vector<std::string>& GetItemShopOfferings() const { return record_.itemShopOfferings; }
    const std::vector<std::string>& GetGearShopOfferings() const { return record_.gearShopOfferings; }
    const std::vector<std::string>& Offerings(UI::HudCategory merchant) const;
    int CurrentItemVendorBudget() const { return record_.itemVendorBudget; }
    int CurrentGearVendorBudget() const { return record_.gearVendorBudget; }
    int Budget(UI::HudCategory merchant) const;
    // Never below 0.
    void UpdateItemVendorBudget(int amount);
    void UpdateGearVendorBudget(int amount);
    void OnItemPurchasedEvent(const Items::InventoryUnit* purchasedItem);
    Engine::DateTime lastRefreshTime() const { return record_.lastRefreshTime; }

    std::string GetGuid() const override { return "TownScene_Merchants"; }
    std::string OnSave() override;
    void OnLoad(const std::string& text) override;
    bool IsSceneIndependent() const override { return false; }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    std::map<Gear::Rarity, std::vector<std::string>> _shopOfferings;
    std::map<Gear::Rarity, std::vector<std::string>> _gearOfferings;
    ShopRecord record_;
};

}  // namespace Duskreach::Shop
