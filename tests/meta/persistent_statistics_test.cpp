/*
 * Checks how finished runs become lifetime records per character class. The first group calls the
 * fold functions directly on hand-built run data; the second puts a StatisticsManager in a world
 * and goes through OnSave and OnLoad, where the state of the run decides whether a save folds
 * anything. Saved text is compared both by loading it into another manager and against the JSON
 * dump of the same table.
 */
#include "meta/persistent_statistics_fold.h"
#include "meta/statistic_keys.h"
#include "meta/statistics_manager.h"

#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "tests/support/log_capture.h"
#include "tests/support/projectile_kit.h"

#include <gtest/gtest.h>

#include <limits>

namespace Duskreach::Meta {
namespace {

// Key sets are filled first, and the floors are numbered from 0, so RunClearing(3) has times for
// floors 0, 1 and 2. A run of zero cleared floors still has its keys.
RunStatisticData RunClearing(int floorsCleared) {
    RunStatisticData run;
    FillKeySets(run);
    for (int f = 0; f < floorsCleared; ++f) run.floorsClearTime[f] = 30.f;
    return run;
}

// The floor the run ended on counts on top of the cleared ones: 9 cleared plus 1 reaches 10 and
// succeeds, 8 plus 1 does not. A tower of one floor therefore succeeds with nothing cleared.
TEST(PersistentStatisticsFoldTest, ARunIsSuccessfulWhenItsClearedFloorsAndTheLastReachTheTower) {
    struct Case {
        int cleared, floors;
        bool success;
    } cases[] = {{0, 10, false}, {8, 10, false}, {9, 10, true}, {10, 10, true}, {0, 1, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsSuccessfulRun(RunClearing(c.cleared), {c.floors, 1, 1, 0.f}), c.success) << c.cleared << " of " << c.floors;
}

TEST(PersistentStatisticsFoldTest, FastestClearIsSetByTheFirstSuccessAndOnlyLoweredAfter) {
    PersistentCharacterClassStatistics r;
    FoldRun(r, RunClearing(0), {10, 1, 2, 50.f});  // died on the first floor
    EXPECT_EQ(r.runAttempts, 1);
    EXPECT_EQ(r.successfulRuns, 0);
    // A fastest time of -1 means no success yet, so the first success has to replace it even
    // though 600 is larger than -1.
    EXPECT_EQ(r.fastestClearRun, -1.f);
    EXPECT_EQ(r.highestFloorReached, 1);

    // The failed run of 100 s is the quickest of all and must not lower the record; only the 500 s
    // success does. With the early death before the loop this makes five attempts and three
    // successes.
    struct Step {
        int cleared;
        float time;
        float fastest;
    } steps[] = {{9, 600.f, 600.f}, {9, 700.f, 600.f}, {3, 100.f, 600.f}, {9, 500.f, 500.f}};
    for (const Step& s : steps) {
        FoldRun(r, RunClearing(s.cleared), {10, s.cleared + 1, 20, s.time});
        EXPECT_EQ(r.fastestClearRun, s.fastest) << "after a run of " << s.time << " s clearing " << s.cleared;
    }
    EXPECT_EQ(r.runAttempts, 5);
    EXPECT_EQ(r.successfulRuns, 3);
    EXPECT_EQ(r.highestFloorReached, 10);
    EXPECT_EQ(r.highestCharacterLevel, 20);
}

// Two runs separate sums from bests. Enemies are 10 and 4, so the total is 14 and the best run 10;
// reactions are 5 and 2 + 4, so the total is 11 and the best run 6. The scores lie beyond 32 bits
// and differ by one, which a narrower or rounded type would lose.
TEST(PersistentStatisticsFoldTest, TotalsAddUpAndBestsKeepTheHighestRun) {
    PersistentCharacterClassStatistics r;
    RunStatisticData a = RunClearing(0), b = RunClearing(0);
    a.enemiesDefeatedByBiome["Castle"] = 7;
    a.enemiesDefeatedByBiome["Desert"] = 3;
    b.enemiesDefeatedByBiome["Castle"] = 4;
    a.reactionsTriggered["Ignite"] = 5;
    b.reactionsTriggered["Ignite"] = 2;
    b.reactionsTriggered["Melt"] = 4;
    a.gameScore = 9'000'000'000;
    b.gameScore = 8'999'999'999;
    a.damageDealtByActions["NormalAttack"] = 40;
    b.damageDealtByActions["NormalAttack"] = 90;
    a.passiveTotalDamages["SoulFire"] = 100;
    b.passiveTotalDamages["SoulFire"] = 50;
    FoldRun(r, a, {10, 1, 1, 0.f});
    FoldRun(r, b, {10, 1, 1, 0.f});
    EXPECT_EQ(r.totalEnemiesDefeated, 14);
    EXPECT_EQ(r.athEnemiesDefeated, 10);
    EXPECT_EQ(r.reactionsTriggered.Get("Ignite", 0), 7);
    EXPECT_EQ(r.athReactionActivations.Get("Ignite", 0), 5);
    EXPECT_EQ(r.totalReactionActivations, 11);
    EXPECT_EQ(r.highestReactionActivationsRun, 6);
    EXPECT_EQ(r.athRunScore, 9'000'000'000);
    EXPECT_EQ(r.athTotalDamageByAction.Get("NormalAttack", 0), 90);
    EXPECT_EQ(r.passiveAthTotalDamages.Get("SoulFire", 0), 150) << "passive damage is a lifetime total";
    EXPECT_FALSE(r.reactionsTriggered.contains("None"));
}

// SaveSystem state is static and outlives a test, for instance the failed-load flag set by the
// unreadable record below, so it is reset on both sides of each test.
class PersistentStatisticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::SaveSystem::Reset(); }
    void TearDown() override { Engine::SaveSystem::Reset(); }
    Engine::World world;
    StatisticsManager& statistics = world.CreateObject(StatisticsManager::kObjectName).AddComponent<StatisticsManager>();
};

// Three saves, one fold: the first comes while the run is still going, the second folds it, and
// the third, in another end state, must see that this run is already counted. Without that guard
// runAttempts would read 2.
TEST_F(PersistentStatisticsManagerTest, SavesAfterTheRunEndedFoldItOnce) {
    Testing::RunControllerDouble run;
    run.floors = 10;
    run.currentFloor = 3;
    world.Step(0.02f);
    statistics.OnSave();
    EXPECT_TRUE(statistics.persistentStatistics.empty()) << "a save during the run folds nothing";

    run.gameState = Foundation::GameState::EndGameStats;
    statistics.OnSave();  // the end-of-run screens
    run.gameState = Foundation::GameState::QuitGame;
    const std::string text = statistics.OnSave();  // on the way back to the town
    ASSERT_EQ(statistics.persistentStatistics.size(), 1u);
    const auto& record = statistics.persistentStatistics.begin()->second;
    EXPECT_EQ(record.runAttempts, 1);
    EXPECT_EQ(record.highestFloorReached, 3);
    EXPECT_EQ(statistics.TopFloorReached(), 3);

    // A manager in a fresh world stands for the next scene and starts without records, so equality
    // can only come from the saved text.
    Engine::World town;
    auto& reader = town.CreateObject(StatisticsManager::kObjectName).AddComponent<StatisticsManager>();
    EXPECT_EQ(reader.GetGuid(), "TestPlayerID-StatisticsManager-PERSISTENT_STATISTICS");
    reader.OnLoad(text);
    EXPECT_EQ(reader.persistentStatistics, statistics.persistentStatistics);
}

// Written straight from the records, the text stays the document's dump, byte for byte.
TEST_F(PersistentStatisticsManagerTest, TheSavedTextIsTheTablesDocument) {
    PersistentCharacterClassStatistics odd;
    odd.runAttempts = std::numeric_limits<int>::max();
    odd.fastestClearRun = -1.f;
    odd.athRunScore = std::numeric_limits<std::int64_t>::min();
    odd.athRunTotalDamage = std::numeric_limits<std::int64_t>::max();
    odd.athTotalDamageByType = {{"Physical", 9'000'000'000}, {"Fire", -1}};
    odd.athLongestActionChainTime = 0.1f;
    // The literal is split after \xa9 because a hex escape takes in every hex digit that follows,
    // and the "a" of "ance" is one.
    odd.totalPassivePicks = {{"S\xc3\xa9" "ance \xe4\xb8\xad", 3}, {"", 0}};
    // An empty table, a record of defaults, and integer limits with quotes and non-ASCII names
    // cover the places where a hand-written writer could part from the JSON library.
    const PersistentStatisticsTable tables[] = {{}, {{"Warrior", {}}}, {{"Warrior", odd}, {"Mage \"the\" \xc3\xa9", {}}}};
    for (const PersistentStatisticsTable& table : tables) {
        statistics.persistentStatistics = table;
        EXPECT_EQ(statistics.OnSave(), Engine::Json(table).dump()) << table.size() << " classes";
    }
}

TEST_F(PersistentStatisticsManagerTest, TopFloorIsTheHighestOfAnyClass) {
    EXPECT_EQ(statistics.TopFloorReached(), 0);
    statistics.persistentStatistics["Warrior"].highestFloorReached = 12;
    statistics.persistentStatistics["Mage"].highestFloorReached = 30;
    EXPECT_EQ(statistics.TopFloorReached(), 30);
}

// The text breaks off inside an array. The Mage record in memory must survive it, and the raised
// loadFailed flag tells the save system that the stored record was not read.
TEST_F(PersistentStatisticsManagerTest, AnUnreadableRecordKeepsTheTableAddsAWarriorAndStopsSaving) {
    statistics.persistentStatistics["Mage"].runAttempts = 4;
    Testing::LogCapture log;
    statistics.OnLoad("{\"Mage\": [");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Error loading Persistent Statistics: "));
    EXPECT_TRUE(Engine::SaveSystem::loadFailed());
    EXPECT_EQ(statistics.persistentStatistics.Get("Mage").runAttempts, 4);
    EXPECT_TRUE(statistics.persistentStatistics.contains("Warrior"));
}

TEST_F(PersistentStatisticsManagerTest, AClassWithoutRecordReadsEmpty) {
    statistics.persistentStatistics["Warrior"].runAttempts = 2;
    // The result is a variant: an int where the class has a record, std::monostate where it has
    // none, so a caller must test before using std::get.
    EXPECT_EQ(std::get<int>(statistics.GetPersistentStatistic(PersistentStatisticType::RunAttempts, CharacterClass::Warrior)), 2);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        statistics.GetPersistentStatistic(PersistentStatisticType::RunAttempts, CharacterClass::Ranger)));
}

}  // namespace
}  // namespace Duskreach::Meta
