/*
 * Exercises the item catalogue, sort layers, potion rounding, soul binders and the shipped item
 * files. The catalogue test runs on an emptied static Items::LookupCache, which the fixture puts
 * back afterwards, so its definitions don't reach other tests. Asset() wraps JSON in memory as an
 * engine asset, and both the catalogue test and the shipped-data test feed such assets to the item
 * code. The last test walks the .json files below data/items, gathering ids, types, gear classes
 * and binder rarities, and compares the totals once the walk is done.
 */
#include "items/items.h"

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/potion.h"
#include "items/room_fast_travel_item.h"
#include "items/soul_binder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace Duskreach::Items {
namespace {

std::shared_ptr<const Engine::Asset> Asset(std::string type, Engine::Json data) {
    auto asset = std::make_shared<Engine::Asset>();
    asset->type = std::move(type);
    asset->address = "Items/Test";
    asset->data = std::move(data);
    return asset;
}

class ItemsTest : public ::testing::Test {
protected:
    // The cache keeps the first definition of an id, so an entry left over from elsewhere could
    // win over the test's own Sword.
    void SetUp() override { saved_ = std::exchange(Items::LookupCache, {}); }
    void TearDown() override { Items::LookupCache = std::move(saved_); }

private:
    std::unordered_map<std::string, Items::Definition> saved_;
};

TEST_F(ItemsTest, TheFirstDefinitionOfAnIdStaysAndWhatIsNoItemIsSkipped) {
    Testing::LogCapture log;
    // The two swords differ in name and price: the warning tells which one was turned away, and
    // the price of 10 tells which one was kept.
    Items::Fill({Asset("EquipableGear", {{"ItemID", "Sword"}, {"itemName", "Old sword"}, {"price", 10}}),
                 Asset("EquipableGear", {{"ItemID", "Sword"}, {"itemName", "New sword"}, {"price", 99}}), nullptr,
                 Asset("Dragon", {{"ItemID", "Dragon"}}), Asset("InventoryItem", {{"ItemID", "Pebble"}})});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "New sword with id Sword already exists in the cache, skipping."));
    EXPECT_EQ(log.Count("Item is null, skipping."), 2) << "a missing asset and one of no item class";
    std::shared_ptr<const EquipableGear> sword = Items::TryGetGear("Sword");
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->price, 10);

    // A plain inventory item is found raw, but it is no game item.
    EXPECT_NE(Items::TryGetRawItem("Pebble"), nullptr);
    EXPECT_EQ(Items::TryGetItem("Pebble"), nullptr);
    EXPECT_EQ(Items::TryGetGear("Pebble"), nullptr);
    // An empty id and an unknown one both give null, so callers have to test the result.
    EXPECT_EQ(Items::TryGetRawItem(""), nullptr);
    EXPECT_EQ(Items::TryGetItem("Nothing"), nullptr);
}

TEST(ItemsSortLayerTest, RaritiesSortInOrderAndNoneFallsBackWithAWarning) {
    const std::pair<Gear::Rarity, int> cases[] = {{Gear::Rarity::Common, -60}, {Gear::Rarity::Rare, -58},
                                                  {Gear::Rarity::Supreme, -54}};
    for (auto [rarity, layer] : cases) EXPECT_EQ(Items::GetSortLayer(rarity), layer);
    Testing::LogCapture log;
    // None gets the same -60 as Common, so the layer alone can't tell the fallback from a real
    // match; only the warning does.
    EXPECT_EQ(Items::GetSortLayer(Gear::Rarity::None), -60);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Rarity None not found in sort layers, returning default."));
}

TEST(PotionTest, TheRestoredShareRoundsHalfToEven) {
    struct Case {
        float percent;
        int maximum;
        int points;
    };
    // 25 % of 170 is 42.5: the even 42; 37.5 goes up to the even 38.
    for (const Case c : {Case{25.f, 170, 42}, Case{25.f, 150, 38}, Case{10.f, 125, 12}, Case{25.f, 0, 0}, Case{100.f, 333, 333}})
        EXPECT_EQ(Potion::RestoredPoints(c.percent, c.maximum), c.points) << c.percent << "% of " << c.maximum;
}

TEST(SoulBinderTest, OnlyASupremeBinderShowsItsAffixInFull) {
    SoulBinder binder;
    // Passing an affix binds it as given, with no roll. Its 2 upgrades are the "+2" looked for
    // once the rarity is Supreme.
    binder.BindAffix(Gear::GearBonusInstance(Combat::Stats::ATK, false, false, 12.5f, {1.f}, 2, false));
    ASSERT_TRUE(binder.Soulbinded());
    EXPECT_NE(binder.GetDescription().find(" --- ?</color>"), std::string::npos);
    binder.itemRarity = Gear::Rarity::Supreme;
    EXPECT_EQ(binder.GetDescription().find(" --- ?"), std::string::npos);
    EXPECT_NE(binder.GetDescription().find("+2"), std::string::npos);
    EXPECT_FALSE(binder.Clone()->BindedAffix().has_value()) << "a new binder holds no affix";
}

TEST(SoulBinderTest, ARolledAffixComesFromTheBindersRarityOrThereIsNone) {
    Engine::World world;
    Gear::GearingManager& gear = Gear::GearingManager::Instance();
    // The only bonus on offer is Rare, so the common binder below has nothing to roll from.
    gear.allGearBonuses = {{.stat = Combat::Stats::DEF, .rarity = Gear::Rarity::Rare, .baseValue = 5.f, .maxValue = 6.f,
                            .valueIncrements = {1.f}}};
    SoulBinder common;
    Testing::LogCapture log;
    common.BindAffix(std::nullopt);
    EXPECT_FALSE(common.BindedAffix().has_value());
    EXPECT_TRUE(log.Contains("No suitable bonuses found"));

    SoulBinder rare;
    rare.itemRarity = Gear::Rarity::Rare;
    // Three upgrades of 1 each shift the base range of 5 to 6 up to 8 to 9, the bounds checked
    // below.
    rare.affixUpgrades = {3};
    rare.BindAffix(std::nullopt);
    ASSERT_TRUE(rare.BindedAffix().has_value());
    EXPECT_TRUE(rare.Soulbinded());
    EXPECT_EQ(rare.BindedAffix()->stat, Combat::Stats::DEF);
    EXPECT_EQ(rare.BindedAffix()->upgradeTimes, 3);
    EXPECT_GE(rare.BindedAffix()->currentValue, 8.f);
    EXPECT_LE(rare.BindedAffix()->currentValue, 9.f);
}

TEST(RoomFastTravelItemTest, OutsideARunNothingOpensAndTheScrollIsKept) {
    RoomFastTravelItem scroll;
    EXPECT_FALSE(scroll.Use());
}

// The shipped definitions: every class the game uses, one id each, all of them readable.
TEST(ShippedItemsTest, EveryItemClassIsThereOnceAndReads) {
    const std::filesystem::path folder = std::filesystem::path(DUSKREACH_SOURCE_DIR) / "data" / "items";
    std::set<std::string> ids;
    std::map<std::string, int> types;
    std::set<int> gearClasses;
    std::set<int> binderRarities;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // The recursive walk also yields folders, which this check drops along with other kinds of
        // file.
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const Engine::Json file = Engine::Json::parse(in);
        auto asset = Asset(file.at("type").get<std::string>(), file.at("data"));
        // A fresh capture for each file ties a warning to the path printed with it.
        Testing::LogCapture log;
        std::shared_ptr<InventoryItem> item = Items::MakeDefinition(*asset);
        // ASSERT leaves the test here, because the lines below dereference the item.
        ASSERT_NE(item, nullptr) << entry.path();
        EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "")) << entry.path();
        EXPECT_TRUE(ids.insert(item->ItemID).second) << "twice: " << item->ItemID;
        ++types[asset->type];
        if (item->IsGear()) gearClasses.insert(static_cast<int>(item->itemClass));
        if (auto* binder = dynamic_cast<SoulBinder*>(item.get())) binderRarities.insert(static_cast<int>(binder->itemRarity));
        if (auto* gear = dynamic_cast<EquipableGear*>(item.get())) {
            EXPECT_TRUE(gear->IsEquipableClass()) << item->ItemID;
            EXPECT_GE(gear->gearLevels.size(), 99u) << item->ItemID;
        }
    }
    // operator[] adds a zero for a type that never came up, so a class without a file fails the
    // comparison.
    for (const char* type : {"InventoryUnit", "Potion", "ElementInfuse", "EquipableGear", "SoulBinder", "GearCatalyst",
                             "BiomeShiftBooster", "PassiveLimitBreak", "RoomFastTravelItem"})
        EXPECT_GT(types[type], 0) << type;
    EXPECT_EQ(types["Potion"], 2);
    // Both sets must match exactly: a missing number fails, and so does an extra one.
    EXPECT_EQ(gearClasses, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(binderRarities, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace Duskreach::Items
