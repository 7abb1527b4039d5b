#include "engine/core/chance.h"
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <limits>

namespace Duskreach::Engine {
namespace {

// Each rule over many seeded draws: where its edge lies (at most / below, whole or real draw).
TEST(ChanceTest, EachRuleLandsOnItsOwnSideOfTheDraw) {
    struct Case {
        const char* rule;
        bool (*roll)(float);
        float chance;
        int low;   // landings out of 4000
        int high;
    };
    const Case cases[] = {
        {"percent 0", RollPercent, 0.f, 0, 2},
        {"percent 100", RollPercent, 100.f, 4000, 4000},
        {"percent 25", RollPercent, 25.f, 880, 1120},
        {"percent below 0", RollPercentBelow, 0.f, 0, 0},
        {"percent below 25", RollPercentBelow, 25.f, 880, 1120},
        {"whole percent 0", RollWholePercent, 0.f, 10, 80},
        {"whole percent 99", RollWholePercent, 99.f, 4000, 4000},
        {"whole percent 50", RollWholePercent, 50.f, 1890, 2190},
        {"fraction 0", RollFraction, 0.f, 0, 2},
        {"fraction 1", RollFraction, 1.f, 4000, 4000},
        {"fraction below 0", RollFractionBelow, 0.f, 0, 0},
        {"fraction below 0.5", RollFractionBelow, 0.5f, 1850, 2150},
        {"percent NaN", RollPercent, std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        Random::InitState(11);
        int landed = 0;
        for (int i = 0; i < 4000; ++i) landed += c.roll(c.chance);
        EXPECT_GE(landed, c.low) << c.rule;
        EXPECT_LE(landed, c.high) << c.rule;
    }
}

// One draw per roll, whatever the rule: swapping a caller onto a helper keeps the seeded run.
TEST(ChanceTest, EveryRuleTakesExactlyOneDraw) {
    for (bool (*roll)(float) : {RollPercent, RollPercentBelow, RollWholePercent, RollFraction, RollFractionBelow}) {
        Random::InitState(5);
        roll(50.f);
        const float next = Random::value();
        Random::InitState(5);
        Random::value();
        EXPECT_EQ(Random::value(), next);
    }
}

}  // namespace
}  // namespace Duskreach::Engine
