/*
 * Checks that a handle notices when its target has been destroyed. Identity rests on a lifetime id
 * with a slot index and a generation, so a later object in a reused slot does not pass for the old
 * one. Testing a dead handle gives false and get gives null, while dereferencing it aborts in
 * builds with asserts enabled.
 */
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

// A type that is only declared here, as an upper folder's type is in a lower folder's header.
class Declared;
struct HoldsDeclared {
    Handle<Declared> held;
};

TEST(HandleTest, AHandleOfAnOnlyDeclaredTypeIsHeldCopiedAndTested) {
    HoldsDeclared a;
    HoldsDeclared b = a;
    EXPECT_FALSE(b.held);
    EXPECT_EQ(b.held.get(), nullptr);
    EXPECT_TRUE(a.held == b.held);
}

#if DUSKREACH_ASSERTS_ENABLED
TEST(HandleDeathTest, ReachingThroughADeadHandleOrAForgedIdAborts) {
    // This style runs each death check in a freshly started process, so the aborts leave this one
    // running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* a = new Thing;
    Handle<Thing> h(a);
    delete a;
    EXPECT_DEATH((void)h->lifetimeId(), "dead or empty handle dereferenced");
    EXPECT_DEATH((void)*Handle<Thing>(), "dead or empty handle dereferenced");
    EXPECT_DEATH((void)Lifetimes::Alive({0xFFFFFFF0u, 1}), "lifetime id not issued");
    Thing t;
    const LifetimeId id = t.lifetimeId();
    // The slot is a real one here; only the generation is one it has not reached.
    EXPECT_DEATH((void)Lifetimes::Alive({id.index, id.generation + 2}), "lifetime id not issued");
    EXPECT_TRUE(Lifetimes::Alive(id));
}
#endif

}  // namespace
}  // namespace Duskreach::Engine
