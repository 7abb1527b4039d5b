/*
 * Checks the ranges, the repeatability and the text form of the random sources. Real ranges may
 * return either bound, integer ranges leave out the top, and NextDouble stays below 1. Seeding
 * again with the same number replays the same draws, for Random, SharedRandom and Guid alike.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Duskreach::Engine {
namespace {

TEST(RandomTest, RealRangesIncludeBothEndsAndIntegerRangesExcludeTheTop) {
    RandomGenerator g(42);
    // Both start outside the range, so the first draw replaces them. Only -3 to 3 can come up,
    // seven values, so 20000 draws are practically certain to reach both ends.
    int lowest = 100, highest = -100;
    for (int i = 0; i < 20000; ++i) {
        float v = g.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        float r = g.Range(-2.f, 3.f);
        ASSERT_GE(r, -2.f);
        ASSERT_LE(r, 3.f);
        int n = g.Range(-3, 4);
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
        double d = g.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_EQ(lowest, -3);
    EXPECT_EQ(highest, 3);
    EXPECT_EQ(g.Range(5, 5), 5);  // an empty range gives its bottom
    EXPECT_EQ(g.Range(5, 2), 5);
    // The width of this range does not fit in an int, so computing it as top minus bottom in int
    // would overflow.
    EXPECT_EQ(g.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) < std::numeric_limits<int>::max(), true);
}

TEST(RandomTest, TheSameSeedReplaysTheSameSequence) {
    Random::InitState(7);
    std::vector<float> first;
    for (int i = 0; i < 8; ++i) first.push_back(Random::Range(0.f, 100.f));
    Random::InitState(7);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Range(0.f, 100.f), first[static_cast<std::size_t>(i)]);

    SharedRandom::Seed(7);
    int a = SharedRandom::Next(0, 1000);
    SharedRandom::Seed(7);
    EXPECT_EQ(SharedRandom::Next(0, 1000), a);
    // The two sources are separate: drawing from one does not move the other.
    SharedRandom::Seed(9);
    Random::InitState(9);
    int shared = SharedRandom::Next(0, 1 << 30);
    for (int i = 0; i < 5; ++i) Random::value();
    SharedRandom::Seed(9);
    EXPECT_EQ(SharedRandom::Next(0, 1 << 30), shared);
}

TEST(RandomTest, GuidsAreLowerCaseVersionFourText) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string g = Guid::NewGuid();
        ASSERT_EQ(g.size(), 36u);
        for (std::size_t k = 0; k < g.size(); ++k) {
            // The text is 32 hex digits in groups of 8, 4, 4, 4 and 12, which puts the hyphens at
            // these positions.
            if (k == 8 || k == 13 || k == 18 || k == 23) {
                ASSERT_EQ(g[k], '-') << g;
            } else {
                ASSERT_TRUE((g[k] >= '0' && g[k] <= '9') || (g[k] >= 'a' && g[k] <= 'f')) << g;
            }
        }
        // Position 14 holds the version digit and position 19 the variant, whose top two bits are
        // fixed and leave only 8, 9, a or b.
        EXPECT_EQ(g[14], '4') << g;
        EXPECT_NE(std::string("89ab").find(g[19]), std::string::npos) << g;
        EXPECT_TRUE(Guid::IsValid(g));
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_FALSE(Guid::IsValid("not-a-guid"));
    // This has the right length of 36 but no hyphens, so a length check alone would let it
    // through.
    EXPECT_FALSE(Guid::IsValid("0123456789abcdef0123456789abcdef0123"));
    Guid::Seed(3);
    std::string a = Guid::NewGuid();
    Guid::Seed(3);
    EXPECT_EQ(Guid::NewGuid(), a);
}

}  // namespace
}  // namespace Duskreach::Engine
