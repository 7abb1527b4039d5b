/*
 * Runs a PickupSpawner against hand-made drop tables and counts the pickups that come out. The
 * fixture builds a world with two pickup pools, puts three definitions into the static item cache
 * and attaches the spawner to an enemy object. A test then sets its rows through Table(), calls
 * DropItems() and reads the active pickups through Dropped(). Where the draw matters, the static
 * hook PickupSpawner::drawForTests supplies it. The last test needs no world and checks the level
 * and experience arithmetic of gear pickups.
 */
#include "items/pickup_spawner.h"

#include "combat/combat_events.h"
#include "engine/core/world.h"
#include "foundation/pools/pool_manager.h"
#include "items/drop_data.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/items.h"
#include "items/pickup.h"
#include "items/pickup_template.h"
#include "items/pickups/experience_pickup.h"
#include "items/pickups/gear_pickup.h"
#include "items/pickups/rozuvov_pickup.h"
#include "support/code_assets.h"

#include <gtest/gtest.h>

#include <set>

namespace Duskreach::Items {
namespace {

// T picks the C++ class and cls the item class tag, two separate settings: the sword is an
// EquipableGear tagged Weapon, the blueprint a plain InventoryUnit tagged Blueprint.
template <class T = InventoryUnit>
std::shared_ptr<T> Definition(std::string id, ItemClasses cls) {
    auto item = std::make_shared<T>();
    item->ItemID = id;
    item->itemName = id;
    item->itemClass = cls;
    item->MaxStack = 99;
    return item;
}

// Takes an empty id or a null effect as it comes, which is how the tests build incomplete rows.
std::shared_ptr<DropData> Def(std::string id, std::shared_ptr<const PickupEffect> effect) {
    auto d = std::make_shared<DropData>();
    d->dropId = std::move(id);
    d->pickupEffect = std::move(effect);
    return d;
}

// Leaves the level limits at their defaults, which let a row drop at the fixture's level of 4.
Drop Row(std::shared_ptr<const DropData> pickup, float chance) {
    Drop row;
    row.pickup = std::move(pickup);
    row.baseChance = chance;
    return row;
}

class PickupSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::exchange(Items::LookupCache, {});
        Items::LookupCache["Ore"] = Definition("Ore", ItemClasses::Neutral);
        Items::LookupCache["Sword"] = Definition<EquipableGear>("Sword", ItemClasses::Weapon);
        Items::LookupCache["BpSword"] = Definition("BpSword", ItemClasses::Blueprint);
        Foundation::PoolManager::InitializeOnLoad();
        PickupTemplate::Register();
        // The pool rows below name the same two keys that are registered as assets here.
        Testing::RegisterCodeAsset(PickupTemplate::kType, PickupSpawner::kPickupPoolKey, Engine::Json::object());
        Testing::RegisterCodeAsset(PickupTemplate::kType, PickupSpawner::kGearPickupPoolKey, Engine::Json::object());
        world.CreateObject("Pools").AddComponent<Foundation::PoolManager>().poolArray = {
            Testing::PreloadedPoolRow(PickupSpawner::kPickupPoolKey, 64, "Pickup"),
            Testing::PreloadedPoolRow(PickupSpawner::kGearPickupPoolKey, 32, "Pickup")};
        Engine::Object& body = world.CreateObject("Enemy");
        body.AddComponent<Combat::CombatEvents>();
        spawner = &body.AddComponent<PickupSpawner>();
        spawner->testDrop = true;
        spawner->level = 4;
        world.Step(0.02f);
    }
    void TearDown() override {
        // The hook is static and the tests give it lambdas that capture locals by reference; left
        // set, it would refer to variables of a finished test.
        PickupSpawner::drawForTests = nullptr;
        Foundation::PoolManager::InitializeOnLoad();
        Items::LookupCache = std::move(saved_);
    }
    void Table(std::vector<Drop> rows) {
        auto config = std::make_shared<DropConfigSO>();
        config->drops = std::move(rows);
        // This call already splits the rows into counted and uncounted ones, so a test can check
        // the split before anything drops.
        spawner->SetDropConfig(config, 4);
    }
    std::vector<Duskreach::Items::Pickup*> Dropped() {
        std::vector<Duskreach::Items::Pickup*> out;
        // Pooled pickups wait as inactive objects, so the hierarchy check is what limits the
        // result to those out in the world.
        for (Duskreach::Items::Pickup* p : world.FindObjectsOfType<Duskreach::Items::Pickup>())
            if (p->object().activeInHierarchy()) out.push_back(p);
        return out;
    }

    Engine::World world;
    PickupSpawner* spawner = nullptr;
    std::shared_ptr<const PickupEffect> gear = std::make_shared<GearPickup>();
    std::shared_ptr<const PickupEffect> exp = std::make_shared<ExperiencePickup>();
    std::unordered_map<std::string, Items::Definition> saved_;
};

TEST_F(PickupSpawnerTest, GearAndBlueprintsShareABudgetOfFiveWhileMaterialsDropFreely) {
    std::vector<Drop> rows;
    // A chance of 100 leaves the budget as the limit at work: 12 sword rows give 5 pickups and 3
    // ore rows give all 3, together 8.
    for (int i = 0; i < 12; ++i) rows.push_back(Row(Def("Sword", gear), 100.f));
    for (int i = 0; i < 3; ++i) rows.push_back(Row(Def("Ore", exp), 100.f));
    Table(rows);
    EXPECT_EQ(spawner->countedDrops().size(), 12u);
    EXPECT_EQ(spawner->uncountedDrops().size(), 3u);
    spawner->DropItems();
    const auto dropped = Dropped();
    int gearDrops = 0;
    for (const Duskreach::Items::Pickup* p : dropped) gearDrops += p->dropData()->dropId == "Sword";
    EXPECT_EQ(gearDrops, 5);
    EXPECT_EQ(dropped.size(), 8u);
}

TEST_F(PickupSpawnerTest, RowsWithoutAnItemOrAnEffectAreCounted) {
    // The row without an id, the one without an effect and the blueprint are counted; only the
    // complete Ore row escapes the budget.
    Table({Row(Def("", exp), 100.f), Row(Def("Ore", nullptr), 100.f), Row(Def("Ore", exp), 100.f),
           Row(Def("BpSword", exp), 100.f)});
    EXPECT_EQ(spawner->countedDrops().size(), 3u);
    EXPECT_EQ(spawner->uncountedDrops().size(), 1u);
}

TEST_F(PickupSpawnerTest, AFullChanceFailsOnlyOnADrawOfExactlyOneHundredAndEveryFreeRowDraws) {
    // The draw must lie strictly below the chance: against 100, a draw of 99.999 drops and a draw
    // of 100 doesn't.
    const struct {
        float draw;
        bool drops;
    } cases[] = {{0.f, true}, {99.999f, true}, {100.f, false}};
    for (const auto& c : cases) {
        Drop row = Row(Def("Ore", exp), 100.f);
        Drop outOfRange = Row(Def("Ore", exp), 100.f);
        // A minimum of 50 against the spawner's level 4 keeps this row from dropping, so a round
        // yields one pickup at most.
        outOfRange.minDroppableLevel = 50;
        Table({row, outOfRange});
        int draws = 0;
        PickupSpawner::drawForTests = [&] {
            ++draws;
            return c.draw;
        };
        // Pickups of earlier rounds may still be active, so each round counts from its own start.
        const std::size_t before = Dropped().size();
        spawner->DropItems();
        EXPECT_EQ(Dropped().size() - before, c.drops ? 1u : 0u) << c.draw;
        EXPECT_EQ(draws, 2) << "a row outside its levels still draws";
    }
}

TEST_F(PickupSpawnerTest, AnOwnedOrPickedBlueprintIsSkippedWithoutADraw) {
    InventoriesManager& inventories = InventoriesManager::Instance();
    Table({Row(Def("BpSword", exp), 100.f), Row(Def("Sword", gear), 100.f)});
    int draws = 0;
    // The running total shows who drew: both rows on the first call make 2, then the sword alone
    // takes it to 3 and to 4.
    PickupSpawner::drawForTests = [&] {
        ++draws;
        return 0.f;
    };
    spawner->DropItems();
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(Dropped().size(), 2u) << "before it is picked up the blueprint can drop again";
    inventories.PickBlueprint("BpSword");
    spawner->DropItems();
    EXPECT_EQ(draws, 3);
    // Emptying the picked list first leaves ownership as the sole reason for the next skip.
    inventories.droppedBlueprints.clear();
    inventories.AddBlueprint("BpSword");
    spawner->DropItems();
    EXPECT_EQ(draws, 4);
    inventories.blueprints.clear();
}

TEST_F(PickupSpawnerTest, EveryPickupOfADeathCarriesTheSameExperienceAndTheTiersRozuvov) {
    EXPECT_EQ(PickupSpawner::RozuvovFor(Enemies::EnemyTier::Tier0, 10), 80);
    EXPECT_EQ(PickupSpawner::RozuvovFor(Enemies::EnemyTier::Tier5, 3), 4) << "4.2 rounds to 4";
    EXPECT_EQ(PickupSpawner::RozuvovFor(Enemies::EnemyTier::Tier2, 1), 2) << "2.5 rounds to the even 2";
    Table({Row(Def("", std::make_shared<RozuvovPickup>()), 100.f), Row(Def("", exp), 100.f)});
    spawner->DropItems();
    // The set merges equal pairs, so a size of 1 means that the pickups agree on both values,
    // although their effects differ.
    std::set<std::pair<int, int>> carried;
    for (const Duskreach::Items::Pickup* p : Dropped()) carried.insert({p->expPoints(), p->rozuvov()});
    EXPECT_EQ(carried.size(), 1u);
}

TEST(GearPickupTest, TheShownLevelFollowsTheFloorInsideTheWindow) {
    GearPickup pickup;
    // Floor 3 lies below the minimum of 5, so the floor itself is the level; floor 20 lies above
    // the whole window, which leaves 5 to 10 open.
    pickup.minGearLv = 5;
    pickup.maxGearLv = 10;
    EXPECT_EQ(pickup.DrawShownLevel(3), 3) << "an early floor makes the floor's level";
    std::set<int> seen;
    // The level is random. If the six levels are equally likely, 400 draws miss one of the ends
    // with a chance that is practically nil.
    for (int i = 0; i < 400; ++i) seen.insert(pickup.DrawShownLevel(20));
    EXPECT_EQ(*seen.begin(), 5);
    EXPECT_EQ(*seen.rbegin(), 10);
    pickup.maxGearLv = 2;  // a window below its floor: the lower bound
    EXPECT_EQ(pickup.DrawShownLevel(9), 5);
    // From shown level 2 up, level n reads index n - 2: level 3 gives 250. Level 1 needs nothing,
    // and level 40, past the table, gets the last entry.
    const std::vector<float> table{100.f, 250.f, 450.f};
    EXPECT_EQ(GearPickup::ExperienceForShownLevel(table, 1), 0.f);
    EXPECT_EQ(GearPickup::ExperienceForShownLevel(table, 3), 250.f);
    EXPECT_EQ(GearPickup::ExperienceForShownLevel(table, 40), 450.f);
}

}  // namespace
}  // namespace Duskreach::Items
