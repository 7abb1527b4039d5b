/*
 * Pins the two rules of a drop: its chance is baseChance plus level times levelScaler, held within
 * 0 and 100, and its level range includes both ends.
 */
#include "combat/drop.h"

#include <gtest/gtest.h>

namespace Duskreach::Items {
namespace {

TEST(DropTest, ChanceGrowsWithLevelAndStaysAPercentage) {
    Drop d;
    d.baseChance = 10.f;
    d.levelScaler = 2.5f;
    EXPECT_FLOAT_EQ(d.GetDropChance(0), 10.f);
    EXPECT_FLOAT_EQ(d.GetDropChance(4), 20.f);
    // 10 + 100 * 2.5 is 260, cut to 100.
    EXPECT_FLOAT_EQ(d.GetDropChance(100), 100.f);
    d.levelScaler = -5.f;
    EXPECT_FLOAT_EQ(d.GetDropChance(10), 0.f);
}

TEST(DropTest, DroppableBetweenItsLevelsInclusive) {
    Drop d;
    d.minDroppableLevel = 3;
    d.maxDroppableLevel = 5;
    EXPECT_FALSE(d.IsDroppable(2));
    EXPECT_TRUE(d.IsDroppable(3));
    EXPECT_TRUE(d.IsDroppable(5));
    EXPECT_FALSE(d.IsDroppable(6));
}

}  // namespace
}  // namespace Duskreach::Items
