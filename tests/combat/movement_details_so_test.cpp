/*
 * Checks that a move speed is fixed by default or drawn between its two ends, and that the data
 * fields load from JSON.
 */
#include "combat/movement_details_so.h"

#include "engine/core/random.h"

#include <gtest/gtest.h>

namespace Duskreach::Combat {
namespace {

TEST(MovementDetailsSOTest, SpeedIsTheMinimumWhenFixedElseWithinBothEnds) {
    // A set seed makes the draws the same on every run.
    Engine::Random::InitState(7);
    MovementDetailsSO fixed;
    EXPECT_FLOAT_EQ(fixed.GetMoveSpeed(), 8.f);

    MovementDetailsSO ranged;
    ranged.minMoveSpeed = 6.f;
    ranged.maxMoveSpeed = 9.f;
    // Each starts at the opposite end, so the draws pull them apart. Ending within 0.5 of both
    // ends shows the whole range is used.
    float low = 9.f, high = 6.f;
    for (int i = 0; i < 500; ++i) {
        const float s = ranged.GetMoveSpeed();
        ASSERT_GE(s, 6.f);
        ASSERT_LE(s, 9.f);
        low = std::min(low, s);
        high = std::max(high, s);
    }
    EXPECT_LT(low, 6.5f);
    EXPECT_GT(high, 8.5f);
}

TEST(MovementDetailsSOTest, ReadsSpeedsAndStepSoundAddressFromData) {
    MovementDetailsSO details;
    ASSERT_TRUE(Engine::FromJsonText(R"({"minMoveSpeed": 5, "maxMoveSpeed": 7.5, "stepsSE": "Sfx/StepsStone"})", details));
    EXPECT_FLOAT_EQ(details.minMoveSpeed, 5.f);
    EXPECT_FLOAT_EQ(details.maxMoveSpeed, 7.5f);
    EXPECT_EQ(details.stepsSEAddress, "Sfx/StepsStone");
}

}  // namespace
}  // namespace Duskreach::Combat
