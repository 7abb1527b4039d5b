/*
 * Checks the text shown for a run statistic and for a persistent one. Each check passes a
 * statistic type, the keys of its line and a value to one of two text functions and compares the
 * string that comes back. Tables go in by pointer and single numbers by value. The tests share no
 * state.
 */
#include "meta/statistic_text.h"

#include <gtest/gtest.h>

namespace Duskreach::Meta {
namespace {

TEST(StatisticTextTest, AverageFloorTime) {
    FloorTimeTable none{{0, 0.f}, {1, 0.f}};
    // A time of 0 counts as a floor not cleared and stays out of the average: (60 + 90) / 2 = 75
    // s, where dividing by three would give 50 s.
    FloorTimeTable two{{0, 60.f}, {1, 90.f}, {2, 0.f}};
    EXPECT_EQ(RunStatisticText(StatisticType::FloorClearingTimes, {}, &none), "No floor cleared yet.");
    EXPECT_EQ(RunStatisticText(StatisticType::FloorClearingTimes, {}, &two), "00:01:15");
}

// Compression starts somewhere above 99,999, which is still written in full, while 123,456 / 1,000
// is rounded to 123.46K. The value 7, cast to the enum, takes the path for a format the function
// does not handle.
TEST(StatisticTextTest, SingleNumbersInEachFormat) {
    struct Case {
        StatisticValue value;
        DataFormat format;
        const char* text;
    } cases[] = {
        {std::int64_t{123'456}, DataFormat::CompressedNumber, "123.46K"},
        {std::int64_t{12'345'678}, DataFormat::CompressedNumber, "12.35M"},
        {std::int64_t{99'999}, DataFormat::CompressedNumber, "99,999"},
        {12'345, DataFormat::ExtendedNumber, "12,345"},
        {75.f, DataFormat::Time, "00:01:15"},
        {3, static_cast<DataFormat>(7), "Format not accepted"},
    };
    for (const Case& c : cases) {
        StatisticLineKeys keys;
        keys.dataFormat = c.format;
        EXPECT_EQ(RunStatisticText(StatisticType::GameScore, keys, c.value), c.text);
    }
}

// The basic attack is stored under two table keys, and its line adds both: 1000 + 500 = 1,500. The
// highest hits are summed the same way, 40 + 60 = 100, instead of taking the larger. Action A
// reads its own key alone.
TEST(StatisticTextTest, BasicAttackLinesCountTheLastComboHit) {
    LongTable dealt{{"NormalAttack", 1000}, {"LastComboAttack", 500}, {"A", 7}};
    IntTable highest{{"NormalAttack", 40}, {"LastComboAttack", 60}};
    StatisticLineKeys keys;
    keys.skillAction = Player::SkillAction::NormalAttack;
    EXPECT_EQ(RunStatisticText(StatisticType::TotalDamageDealtByAction, keys, &dealt), "1,500");
    EXPECT_EQ(RunStatisticText(StatisticType::MaxDamageOutputByAction, keys, &highest), "100");
    EXPECT_EQ(PersistentStatisticText(PersistentStatisticType::ATHMaxDamageOutputByAction, keys, &highest), "100");
    keys.skillAction = Player::SkillAction::A;
    EXPECT_EQ(RunStatisticText(StatisticType::TotalDamageDealtByAction, keys, &dealt), "7");
}

TEST(StatisticTextTest, PersistentLinesWithoutResults) {
    IntTable empty;
    IntTable passives{{"SoulFire", 123'456}};
    StatisticLineKeys keys;
    EXPECT_EQ(PersistentStatisticText(PersistentStatisticType::RunAttempts, keys, std::monostate{}), "No Results");
    // A negative time stands for a run never cleared and gives the same text as no value at all.
    EXPECT_EQ(PersistentStatisticText(PersistentStatisticType::FastestClearRun, keys, -1.f), "No Results");
    keys.dataFormat = DataFormat::Time;
    EXPECT_EQ(PersistentStatisticText(PersistentStatisticType::FastestClearRun, keys, 3661.f), "01:01:01");
    EXPECT_EQ(PersistentStatisticText(PersistentStatisticType::ATHReactionActivations, keys, &empty), "No Results");
    keys.passiveCategory = Player::PassiveCategory::SoulFire;
    // The keys still hold the Time format set above, yet the pick total comes out as a compressed
    // number.
    EXPECT_EQ(PersistentStatisticText(PersistentStatisticType::TotalPassivePicks, keys, &passives), "123.46K");
    keys.passiveCategory = Player::PassiveCategory::Lifeline;
    // A filled table without the requested key is an error text, unlike the empty table above,
    // which reads as no results. Only the start of the text is compared.
    EXPECT_EQ(PersistentStatisticText(PersistentStatisticType::TotalPassivePicks, keys, &passives).rfind("Invalid data type for: ", 0), 0u);
    EXPECT_EQ(PersistentStatisticText(PersistentStatisticType::ATHTotalDamageByType, keys, 5).rfind("Invalid data type for: ", 0), 0u);
}

}  // namespace
}  // namespace Duskreach::Meta
