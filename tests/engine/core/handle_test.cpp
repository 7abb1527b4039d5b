#include "engine/core/handle.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

struct Thing {
    Lifetime lifetime;
    LifetimeId lifetimeId() const { return lifetime.id(); }
};

TEST(HandleTest, TestsAsNoneAfterDestructionEvenWhenTheSlotIsReused) {
    auto* a = new Thing;
    Handle<Thing> h(a);
    EXPECT_TRUE(h);
    EXPECT_EQ(h.get(), a);
    delete a;
    EXPECT_FALSE(h);
    auto* b = new Thing;  // likely the same slot, a newer generation
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
    delete b;
    EXPECT_FALSE(Handle<Thing>());
}

}  // namespace
}  // namespace Duskreach::Engine
