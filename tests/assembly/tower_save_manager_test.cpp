/*
 * Checks how a tower run is turned into a save record and back. Static game events trigger the
 * fills and end the run, while records are loaded by direct calls, and the results are read from
 * the game manager, biome manager, inventories and potion stores. A record's validity flag decides
 * much of this: a finished run resets the record to an invalid default, and later save requests
 * leave it so. Restoring is not all immediate, since the bag returns a frame after the rest.
 * Damaged values are logged and clamped, and the clamped values go into the next save.
 */
#include "assembly/tower_save_manager.h"

#include "dungeon/biome_manager.h"
#include "engine/save/json.h"
#include "assembly/game_manager.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "items/equipable_gear.h"
#include "items/inventories_manager.h"
#include "items/inventory_events.h"
#include "items/inventory_unit.h"
#include "items/potion_store.h"
#include "meta/statistics_manager.h"
#include "support/log_capture.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Duskreach::Foundation {
namespace {

using Testing::RunFixture;

// Pins the saved format: key names and their order, number types and the size of the nested
// blocks. Renaming, moving or adding a field in the record shows up here, including a change to a
// key's spelling.
TEST(TowerSaveDataTest, ADefaultRecordKeepsItsKeysOrderAndTypes) {
    const Engine::Json json = Engine::Json(TowerSaveData{});
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"floor", "revivesLeft", "rozuvovPicked", "hpPotions", "mpPotions", "biome",
                                              "biomeShiftChance", "bagContent", "runStatisticData", "characterRunData",
                                              "validSave", "runSeed"}));
    EXPECT_EQ(json["revivesLeft"], 2);
    // The biome is stored as a number rather than a name, and the chance has to remain a float
    // whatever its value.
    EXPECT_TRUE(json["biome"].is_number_integer());
    EXPECT_TRUE(json["biomeShiftChance"].is_number_float());
    // A record without a bag still writes the key, with null as its value.
    EXPECT_TRUE(json["bagContent"].is_null());
    EXPECT_EQ(json["runStatisticData"].size(), 37u);
    EXPECT_EQ(json["runStatisticData"].begin().key(), "gameTime");
    EXPECT_TRUE(json["runStatisticData"].contains("healtsFromLifeSteal"));
    EXPECT_EQ(json["characterRunData"].size(), 17u);
    EXPECT_EQ(json["characterRunData"].begin().key(), "characterExp");
    EXPECT_EQ(json["validSave"], false);
}

// Puts each test in a running tower, entered by way of the title. The test framework builds a new
// fixture object for each test, so the game member is fresh every time and exists before SetUp
// runs.
class TowerSaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.EnterTitle();
        game.EnterRun(0);
    }
    RunFixture game{3};
};

TEST_F(TowerSaveManagerTest, AFillTakesTheRunAsItIs) {
    GameManager& run = game.run();
    run.SetFloor(1);
    // One revive differs from the record's default of 2, so a fill that skipped this field would
    // be noticed.
    run.reviveTimes = 1;
    Dungeon::BiomeManager::Instance()->currentBiome = Dungeon::Biome::Desert;
    Dungeon::BiomeManager::Instance()->currentBiomeShiftChance = 0.25f;
    Meta::StatisticsManager::Instance()->runRozuvovGained = 9;
    // Potions enter through the pickup event, as in play. Only health potions are picked up, so
    // the record must show 2 of those and 0 of the other kind.
    GameStaticEvents::InvokePotionPickupEvent(Items::PotionType::HealthPotion, 2);
    auto gem = std::make_shared<Items::InventoryUnit>();
    gem->ItemID = "Gem";
    Items::InventoriesManager::Instance().BagInventory().AddToFreeSlot(gem);

    Testing::LogCapture log;
    // The fill is requested by the event and its results are read straight after, with no frame in
    // between.
    GameStaticEvents::InvokeGameEvent(Settings::saveRunData);
    const TowerSaveData& record = game.saves().SaveTowerData();
    EXPECT_EQ(record.floor, 1);
    EXPECT_EQ(game.saves().LastSavedFloor, 1);
    EXPECT_EQ(record.revivesLeft, 1);
    EXPECT_EQ(record.biome, Dungeon::Biome::Desert);
    EXPECT_EQ(record.biomeShiftChance, 0.25f);
    EXPECT_EQ(record.rozuvovPicked, 9);
    EXPECT_EQ(record.hpPotions, 2);
    EXPECT_EQ(record.mpPotions, 0);
    ASSERT_TRUE(record.bagContent.has_value());
    EXPECT_EQ(record.bagContent->InventoryName, "Bag");
    EXPECT_TRUE(record.validSave);
    EXPECT_TRUE(log.Contains("Saving Tower Data: True"));
    EXPECT_TRUE(game.saves().savedText->activeSelf()) << "the save indicator shows";
    // The indicator has to hide itself within 2.6 seconds of the save.
    game.Seconds(2.6f);
    EXPECT_FALSE(game.saves().savedText->activeSelf());
}

TEST_F(TowerSaveManagerTest, GameOverOrQuitMakesTheRecordADefaultInvalidOne) {
    // Both ways of ending a run must have the same effect, so each goes through the same steps.
    for (std::string_view end : {Settings::gameOver, Settings::quitTower}) {
        game.run().SetFloor(2);
        GameStaticEvents::InvokeGameEvent(Settings::saveRunData);
        GameStaticEvents::InvokeGameEvent(end);
        // Compares the whole record with a default one, so no value of the finished run may
        // linger, the floor included.
        EXPECT_EQ(game.saves().SaveTowerData(), TowerSaveData{}) << end;
        GameStaticEvents::InvokeGameEvent(Settings::saveRunData);
        EXPECT_FALSE(game.saves().SaveTowerData().validSave) << "a finished run is not filled again";
        // Loads a valid record before the next pass. Otherwise the second ending would start from
        // the invalid default left by the first and could pass without doing anything.
        TowerSaveData valid;
        valid.validSave = true;
        game.saves().LoadTowerData(valid);
    }
}

TEST_F(TowerSaveManagerTest, RestoringPutsTheRunBackAndThePotionsThroughTheirPickup) {
    TowerSaveData record;
    record.floor = 2;
    record.revivesLeft = 0;
    record.biome = Dungeon::Biome::Snowland;
    record.biomeShiftChance = 0.5f;
    record.rozuvovPicked = 4;
    record.hpPotions = 3;
    record.mpPotions = 1;
    record.runStatisticData.gameTime = 321.f;
    record.runStatisticData.runRozuvovGained = 4;
    // A separate inventory with the bag's name is used to produce serialised contents. The gem
    // goes in before Serialize is called, so the record carries it with its quantity of 5.
    Items::Inventory scratch("Bag", "Player1", 2);
    auto gem = std::make_shared<Items::InventoryUnit>();
    gem->ItemID = "Gem";
    gem->Quantity = 5;
    scratch.AddToFreeSlot(gem);
    record.bagContent = scratch.Serialize();
    record.validSave = true;
    std::vector<std::string> loaded;
    Engine::Connections listening;
    // Records the name of each inventory that reports itself loaded, which lets the test tell the
    // moment the bag returns. The lambda writes to a local list, and the subscription is cleared
    // once that check is done.
    listening += Items::InventoryEvents::OnLoaded.Subscribe([&](const std::string& n) { loaded.push_back(n); });

    Testing::LogCapture log;
    game.saves().LoadTowerData(record);
    EXPECT_EQ(game.run().currentDungeonFloor, 2);
    EXPECT_EQ(game.run().GetRevivesLeft(), 0);
    // Exact equality works because no frame has run since the load, so the restored clock has not
    // moved on from 321.
    EXPECT_EQ(game.run().GetGameTime(), 321.f);
    EXPECT_EQ(Dungeon::BiomeManager::Instance()->currentBiome, Dungeon::Biome::Snowland);
    EXPECT_EQ(game.saves().hpPotionStore->currentQuantity, 3);
    EXPECT_EQ(game.saves().mpPotionStore->currentQuantity, 1);
    EXPECT_TRUE(log.Contains("Loading Tower Data: True"));
    EXPECT_TRUE(log.Contains("No Revives left: Playing Ads"));
    EXPECT_TRUE(loaded.empty()) << "the bag comes back one frame later";
    game.Frames(1);
    // One frame later exactly one load has been reported, so the bag is restored once and not
    // repeatedly.
    EXPECT_EQ(loaded, std::vector<std::string>{"Bag"});
    ASSERT_NE(Items::InventoriesManager::Instance().BagInventory().At(0), nullptr);
    EXPECT_EQ(Items::InventoriesManager::Instance().BagInventory().At(0)->Quantity, 5);
    listening.Clear();

    // With 0 revives restored, a single death has to end the run, which shows that the loaded
    // value governs play and is not merely displayed.
    game.KillCharacter();
    EXPECT_EQ(game.run().gameState, GameState::GameLost) << "no revive left";
}

// A record from an edited or damaged file: out-of-range values are logged and brought into
// range, and the run goes on with the rest of the record.
TEST_F(TowerSaveManagerTest, OutOfRangeValuesOfASavedRunAreLoggedAndClamped) {
    // Each case names the damage, applies it and gives part of the expected log message. The edits
    // capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*edit)(TowerSaveData&);
        const char* logged;
    };
    const Case cases[] = {
        {"floor past the tower", [](TowerSaveData& r) { r.floor = 99; }, "floor 99 is outside the tower"},
        {"negative floor", [](TowerSaveData& r) { r.floor = -4; }, "floor -4 is outside the tower"},
        {"unknown biome", [](TowerSaveData& r) { r.biome = static_cast<Dungeon::Biome>(42); }, "biome 42 is unknown"},
        {"too many revives", [](TowerSaveData& r) { r.revivesLeft = 1000; }, "1000 revives left"},
        {"negative revives", [](TowerSaveData& r) { r.revivesLeft = -3; }, "-3 revives left"},
        {"negative time", [](TowerSaveData& r) { r.runStatisticData.gameTime = -50.f; }, "is not a time"},
        {"infinite time", [](TowerSaveData& r) { r.runStatisticData.gameTime = INFINITY; }, "is not a time"},
        {"time not a number", [](TowerSaveData& r) { r.runStatisticData.gameTime = NAN; }, "is not a time"},
        {"negative experience", [](TowerSaveData& r) { r.characterRunData.characterExp = -10; }, "a count of -10 is below 0"},
        {"negative skill points", [](TowerSaveData& r) { r.characterRunData.availableSkillUpgrades = -2; }, "a count of -2 is below 0"},
    };
    for (const Case& c : cases) {
        // Every case starts from a sound record and spoils one field, so the logged error can be
        // traced to that field.
        TowerSaveData record;
        record.floor = 1;
        record.revivesLeft = 1;
        record.biome = Dungeon::Biome::Desert;
        record.runStatisticData.gameTime = 30.f;
        record.validSave = true;
        c.edit(record);
        // A new capture for each case keeps messages from earlier cases from satisfying this one.
        Testing::LogCapture log;
        game.saves().LoadTowerData(record);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.logged)) << c.what;
        const GameManager& run = game.run();
        EXPECT_GE(run.currentDungeonFloor, 0) << c.what;
        // Floors count from 0, so the highest allowed is one below GetFloors(). The last saved
        // floor has to match the clamped value and not the raw 99 or -4.
        EXPECT_LT(run.currentDungeonFloor, run.GetFloors()) << c.what;
        EXPECT_EQ(game.saves().LastSavedFloor, run.currentDungeonFloor) << c.what;
        EXPECT_GE(run.GetRevivesLeft(), 0) << c.what;
        EXPECT_LE(run.GetRevivesLeft(), Settings::reviveTimes) << c.what;
        // Relies on BiomeName giving an empty name for a value outside the known biomes, such as
        // 42.
        EXPECT_FALSE(Dungeon::BiomeName(Dungeon::BiomeManager::Instance()->currentBiome).empty()) << c.what;
        // The finite check rules out infinity and NaN, and the comparison rules out -50. The two
        // character cases have no range check of their own here; they are judged by their log
        // message.
        EXPECT_TRUE(std::isfinite(run.GetGameTime()) && run.GetGameTime() >= 0.f) << c.what;
        EXPECT_TRUE(log.Contains("Loading Tower Data: True")) << c.what << ": the rest of the run is kept";
    }
    // The clamped values are what the run saves next.
    TowerSaveData record;
    record.floor = 99;
    record.revivesLeft = 1000;
    record.validSave = true;
    game.saves().LoadTowerData(record);
    GameStaticEvents::InvokeGameEvent(Settings::saveRunData);
    // 99 becomes the top floor and 1000 the revive limit, and the save after the load writes those
    // values rather than the damaged ones.
    EXPECT_EQ(game.saves().SaveTowerData().floor, game.run().GetFloors() - 1);
    EXPECT_EQ(game.saves().SaveTowerData().revivesLeft, Settings::reviveTimes);
}

TEST(TowerSaveManagerOutsideTest, AFillOutsideTheRunSceneDoesNothing) {
    RunFixture game;
    game.EnterTitle();
    // Creates both managers on a loose object while the title is showing, so there is a save
    // manager to receive the event although no run was entered.
    game.world().Instantiate({"Stray", [](Engine::Object& o) {
                                  o.AddComponent<GameManager>();
                                  o.AddComponent<TowerSaveManager>();
                              }});
    ASSERT_NE(TowerSaveManager::Instance(), nullptr);
    GameStaticEvents::InvokeGameEvent(Settings::saveRunData);
    // -1 means that no floor has been saved, so the request was ignored rather than stored as
    // floor 0.
    EXPECT_EQ(TowerSaveManager::Instance()->LastSavedFloor, -1);
}

}  // namespace
}  // namespace Duskreach::Foundation
