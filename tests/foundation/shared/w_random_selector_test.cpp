/*
 * Checks weighted selection by feeding chosen draws to the lookup and by replaying the engine's
 * random source. Items occupy consecutive stretches of the weight line in the order they were
 * added, and a draw picks the first item whose running total reaches it.
 */
#include "foundation/shared/w_random_selector.h"

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::Foundation {
namespace {

TEST(WRandomSelectorTest, DrawsOnABoundaryGoToTheEarlierItem) {
    WRandomSelector<std::string> s;
    s.AddItem("A", 1.f);
    s.AddItem("B", 3.f);
    struct Case {
        float draw;
        const char* expected;
    };
    // The running totals are 1 for A and 4 for B. A draw of exactly 1 still belongs to A, and 4.5,
    // beyond the total, falls to the last item.
    for (Case c : {Case{0.f, "A"}, Case{1.f, "A"}, Case{1.0001f, "B"}, Case{4.f, "B"}, Case{4.5f, "B"}})
        EXPECT_EQ(s.ItemAt(c.draw), c.expected) << "draw " << c.draw;
}

TEST(WRandomSelectorTest, AZeroWeightFirstItemTakesOnlyADrawOfZero) {
    WRandomSelector<int> s;
    s.AddItem(7, 0.f);
    s.AddItem(8, 2.f);
    // The first running total is 0, which a draw of 0 already reaches, so a weight of zero does
    // not rule the item out.
    EXPECT_EQ(s.ItemAt(0.f), 7);
    EXPECT_EQ(s.ItemAt(1e-6f), 8);
}

TEST(WRandomSelectorTest, DrawsFromTheEngineSourceOverTheInclusiveTotal) {
    WRandomSelector<int> s;
    s.AddItem(1, 1.f);
    s.AddItem(2, 3.f);
    for (std::uint32_t seed = 1; seed < 50; ++seed) {
        Engine::Random::InitState(seed);
        const float r = Engine::Random::Range(0.f, 4.f);
        // Seeding again makes the selector repeat the draw just taken. The two match only if it
        // takes its number from the same source over the same range, 0 to the total of 4.
        Engine::Random::InitState(seed);
        EXPECT_EQ(s.GetRandomItem(), s.ItemAt(r));
    }
    EXPECT_EQ(s.Count(), 2) << "drawing leaves the selector unchanged";
}

TEST(WRandomSelectorTest, EmptySelectorGivesTheDefaultValue) {
    WRandomSelector<std::string> s;
    EXPECT_EQ(s.GetRandomItem(), "");
    s.AddItem("A", 2.f);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.GetRandomItem(), "");
    s.AddItem("B", 1.f);
    EXPECT_FLOAT_EQ(s.totalWeight, 1.f) << "a clear starts a fresh total";
}

TEST(WRandomSelectorTest, AnItemAddedTwiceIsContainedWithBothWeights) {
    WRandomSelector<int> s;
    s.AddItem(1, 1.f);
    s.AddItem(2, 1.f);
    s.AddItem(1, 1.f);
    EXPECT_TRUE(s.SelectionContains(1));
    EXPECT_FALSE(s.SelectionContains(3));
    // The repeated item keeps two separate entries with running totals 1, 2 and 3, so 2.5 lands on
    // the third entry.
    EXPECT_EQ(s.ItemAt(2.5f), 1);
}

TEST(WRandomSelectorTest, ATotalAboveTheWeightsFallsToTheLastItem) {
    WRandomSelector<int> s;
    s.AddItem(1, 1.f);
    s.AddItem(2, 1.f);
    // The total can be set apart from the weights. Here the entries end at 2, so a draw of 4
    // passes them all.
    s.totalWeight = 5.f;
    EXPECT_EQ(s.ItemAt(4.f), 2);
}

}  // namespace
}  // namespace Duskreach::Foundation
