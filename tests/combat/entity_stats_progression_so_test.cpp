/*
 * Checks how level tables are looked up, first on small tables built in code and then on the
 * designer's assets. EntityStatsProgressionSO takes levels that start at 1 and picks the row of a
 * stat; ProgressionStatSO holds that row and takes an index that starts at 0. Requests past the
 * end give the last value, and a missing or empty row gives 0.
 */
#include "combat/entity_stats_progression_so.h"

#include "engine/assets/assets.h"
#include "support/fighting_entity.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Duskreach::Combat {
namespace {

TEST(EntityStatsProgressionSOTest, LevelsAreOneBasedAndClampToTheTable) {
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::HP, {10, 20, 30}}, {Stats::DEF, {}}});
    EXPECT_FLOAT_EQ(table.GetStat(Stats::HP, 1), 10.f);
    EXPECT_FLOAT_EQ(table.GetStat(Stats::HP, 3), 30.f);
    EXPECT_FLOAT_EQ(table.GetStat(Stats::HP, 4), 30.f);
    // The level is raised to 1 before it becomes an index. Without that, level 0 would turn into
    // index -1, for which a row returns 0 instead of 10.
    EXPECT_FLOAT_EQ(table.GetStat(Stats::HP, 0), 10.f) << "a level below 1 reads level 1, not out of range";
    EXPECT_FLOAT_EQ(table.GetStat(Stats::DEF, 1), 0.f) << "a table without values";
    EXPECT_FLOAT_EQ(table.GetStat(Stats::ATK, 1), 0.f) << "a stat without a table";
    EXPECT_EQ(table.GetLevels(Stats::HP), 3);
    EXPECT_EQ(table.GetLevels(Stats::ATK), 0);
}

TEST(EntityStatsProgressionSOTest, DuplicateStatKeepsTheFirstTableAndLogs) {
    // Capturing starts before the table is built, so the error is caught whether it is logged on
    // building or on first use.
    Testing::LogCapture logs;
    EntityStatsProgressionSO table = Testing::MakeLevelTable({{Stats::HP, {10}}, {Stats::ATK, {1}}, {Stats::HP, {99}}});
    // The later row with 99 is ignored, not merged.
    EXPECT_FLOAT_EQ(table.GetStat(Stats::HP, 1), 10.f);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[HP, ATK, HP] duplicate HP"));
}

TEST(ProgressionStatSOTest, ValueAtLevelIsZeroBased) {
    ProgressionStatSO row{Stats::HP, {5, 6}};
    // Unlike GetStat, the row does not clamp below its start: a negative index gives 0, while an
    // index past the end gives the last value.
    EXPECT_FLOAT_EQ(row.GetValueAtLevel(-1), 0.f);
    EXPECT_FLOAT_EQ(row.GetValueAtLevel(0), 5.f);
    EXPECT_FLOAT_EQ(row.GetValueAtLevel(7), 6.f);
}

}  // namespace
}  // namespace Duskreach::Combat

namespace Duskreach::Combat {
namespace {

// The designer's level tables of the classes and enemy kinds.
TEST(EntityStatsProgressionSODataTest, EveryDesignerTableLoadsWithPlausibleNumbers) {
    const std::vector<std::string> classes = Engine::Assets::AddressesWithLabel("ClassStats");
    const std::vector<std::string> enemies = Engine::Assets::AddressesWithLabel("EnemyStats");
    EXPECT_EQ(classes.size(), 6u);
    EXPECT_GE(enemies.size(), 5u);
    for (const std::vector<std::string>* list : {&classes, &enemies}) {
        for (const std::string& address : *list) {
            // Names the asset in a failure message, since the same checks run for every table.
            SCOPED_TRACE(address);
            auto table = Engine::Assets::Load(address).As<EntityStatsProgressionSO>();
            // A table that fails to load ends the whole test here, as the lines below dereference
            // it.
            ASSERT_NE(table, nullptr);
            EXPECT_GT(table->GetStat(Stats::HP, 1), 0.f);
            // Reads clamp to the last level, so this also works for tables shorter than 20 levels,
            // provided HP grows somewhere.
            EXPECT_GT(table->GetStat(Stats::HP, 20), table->GetStat(Stats::HP, 1));
            // A class or enemy may fight with either stat, so one of the two has to be above zero.
            EXPECT_GT(std::max(table->GetStat(Stats::ATK, 1), table->GetStat(Stats::MAG, 1)), 0.f);
            EXPECT_FLOAT_EQ(table->GetStat(Stats::ATK_SPEED, 7), 100.f);
            if (list == &classes) {
                const int n = table->GetLevels(Stats::XP_LVLUP);
                // At least two levels are required, or the loop below would compare nothing.
                ASSERT_GT(n, 1);
                // Thresholds must rise strictly, because a level is found by comparing total
                // experience with them; an equal or lower one would make a level unreachable.
                for (int l = 2; l <= n; ++l) EXPECT_GT(table->GetStat(Stats::XP_LVLUP, l), table->GetStat(Stats::XP_LVLUP, l - 1)) << "cumulative";
            } else {
                EXPECT_GT(table->GetStat(Stats::XP_REWARD, 1), 0.f);
            }
        }
    }
}

}  // namespace
}  // namespace Duskreach::Combat
