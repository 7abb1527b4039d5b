/*
 * Checks the order in which a queue pool hands out items, when its callbacks run, and what happens
 * when it is empty, full or has no create function. The items are plain ints and strings, so their
 * values show which one came back.
 */
#include "foundation/pools/queue_object_pool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

TEST(QueueObjectPoolTest, HandsOutTheOldestAndMakesMoreWhenEmpty) {
    int made = 0;
    std::vector<int> got;
    // The last two arguments are how many items are made up front and the most the pool keeps.
    QueueObjectPool<int> pool([&made] { return ++made; }, [&got](int& i) { got.push_back(i); }, nullptr, 2, 5);
    EXPECT_EQ(made, 2) << "filled at construction";
    EXPECT_EQ(pool.Get(), 1);
    EXPECT_EQ(pool.Get(), 2);
    EXPECT_EQ(pool.Get(), 3) << "an empty pool makes a new one";
    EXPECT_EQ(got, (std::vector<int>{1, 2})) << "actionOnGet does not run on a new object";
}

TEST(QueueObjectPoolTest, AFullPoolDropsAReleasedItemAfterItsReleaseAction) {
    std::vector<std::string> released;
    QueueObjectPool<std::string> pool([] { return std::string("new"); }, nullptr,
                                      [&released](std::string& s) { released.push_back(s); }, 1, 2);
    pool.Release("a");
    // The queue already holds "new" and "a", its limit of 2, so "b" is not kept.
    pool.Release("b");
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(released, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(pool.Get(), "new");
    EXPECT_EQ(pool.Get(), "a");
    EXPECT_EQ(pool.Count(), 0);
}

TEST(QueueObjectPoolTest, ACreateFunctionIsRequired) {
    try {
        QueueObjectPool<int> pool(nullptr, nullptr, nullptr, 0, 1);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "createFunc");
    }
}

}  // namespace
}  // namespace Duskreach::Foundation
