/*
 * Checks how many enemies a room gets in total and how many may be present at once, first with
 * fixed inputs and then over many seeded random draws.
 */
#include "dungeon/room.h"

#include "engine/core/random.h"

#include <gtest/gtest.h>

namespace Duskreach::Dungeon {
namespace {

TEST(RoomTest, EnemyCountRoundsHalfToEvenAndIsCappedAt75) {
    struct Case {
        int factor, level, k;
        float u;
        int expected;
    };
    // The count is factor * (1 + u) plus level / k in whole numbers: 3 * 1.5 + 20 / 7 = 6.5. A
    // half goes to the even number, so 6.5 gives 6 and 1.5 gives 2.
    for (const Case& c : {Case{3, 20, 7, 0.5f, 6},  // 4.5 + 2 = 6.5
                          Case{3, 20, 7, 0.75f, 7},  // 5.25 + 2 = 7.25
                          Case{0, 4, 5, 0.75f, 0}, Case{0, 5, 5, 0.f, 1}, Case{1, 1, 14, 0.5f, 2},  // 1.5
                          Case{60, 100, 5, 0.75f, 75}, Case{1000, 1, 5, 0.f, 75}})
        EXPECT_EQ(Room::EnemyCount(c.factor, c.level, c.k, c.u), c.expected)
            << c.factor << " " << c.level << " " << c.k << " " << c.u;
}

TEST(RoomTest, AFactorZeroRoomHasNoEnemiesOnTheFirstFourFloorsAndNoRoomMoreThan75) {
    RoomNodeType quiet, crowded{.roomTypeFactor = 200};
    Room a, b;
    a.roomNodeType = &quiet;
    b.roomNodeType = &crowded;
    Engine::Random::InitState(7);
    for (int i = 0; i < 500; ++i) {
        // With factor 0 only level / k is left, so a steady 0 up to floor 4 means that no k below
        // 5 is drawn.
        for (int level = 1; level <= 4; ++level) EXPECT_EQ(a.GetEnemiesToSpawn(level), 0);
        EXPECT_EQ(b.GetEnemiesToSpawn(100), Room::kMaxEnemies);
    }
}

TEST(RoomTest, ConcurrentEnemiesAreThreeQuartersToNineTenthsOfTheTotal) {
    Engine::Random::InitState(3);
    for (int i = 0; i < 200; ++i) {
        // For a total of 40, three quarters is 30 and nine tenths is 36.
        const int n = Room::GetNumberOfConcurrentEnemies(40);
        EXPECT_GE(n, 30);
        EXPECT_LE(n, 36);
    }
}

}  // namespace
}  // namespace Duskreach::Dungeon
