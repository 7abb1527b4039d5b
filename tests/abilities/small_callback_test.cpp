#include "abilities/small_callback.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Duskreach::Abilities {
namespace {

// Counts its calls through a shared counter, so copies and the counter's lifetime are visible.
struct Counter {
    std::shared_ptr<int> calls;
    void operator()() const { ++*calls; }
};

// The same with a payload too large to sit inside the callback.
struct BigCounter {
    Counter counter;
    std::array<char, 64> payload{};
    void operator()() const { counter(); }
};

TEST(SmallCallbackTest, SmallAndLargeCapturesCopyCallAndReleaseAlike) {
    struct Case {
        std::string name;
        SmallCallback callback;
        bool inlineExpected;
        std::weak_ptr<int> calls;
    };
    auto smallCalls = std::make_shared<int>(0), bigCalls = std::make_shared<int>(0);
    Case cases[] = {{"small", Counter{smallCalls}, true, smallCalls}, {"large", BigCounter{Counter{bigCalls}}, false, bigCalls}};
    smallCalls.reset();  // from here only the callbacks hold the counters
    bigCalls.reset();
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto count = [&c] { return *c.calls.lock(); };
        EXPECT_EQ(c.callback.stored_inline(), c.inlineExpected);
        SmallCallback copy = c.callback;
        c.callback();
        copy();
        EXPECT_EQ(count(), 2);
        c.callback = nullptr;
        EXPECT_FALSE(c.callback);
        copy();  // the copy owns its captures
        EXPECT_EQ(count(), 3);
        SmallCallback moved = std::move(copy);
        EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): a moved-from callback is empty
        SmallCallback assigned;
        assigned = moved;
        auto& self = assigned;
        assigned = self;  // self-assignment keeps the callable
        moved();
        assigned();
        EXPECT_EQ(count(), 5);
        moved.Reset();
        assigned.Reset();
        EXPECT_TRUE(c.calls.expired()) << "every copy let its captures go";
    }
}

TEST(SmallCallbackTest, EmptyStaysEmptyAndCallingItThrows) {
    void (*noPointer)() = nullptr;
    const SmallCallback none{}, fromNull = nullptr, fromEmptyFunction = std::function<void()>{}, fromNullPointer = noPointer;
    for (const SmallCallback* c : {&none, &fromNull, &fromEmptyFunction, &fromNullPointer}) {
        EXPECT_FALSE(*c);
        EXPECT_TRUE(*c == nullptr);
        EXPECT_THROW((*c)(), std::bad_function_call);
    }
    int calls = 0;
    const SmallCallback fromFunction = std::function<void()>([&calls] { ++calls; });
    EXPECT_TRUE(fromFunction.stored_inline()) << "a whole std::function fits";
    fromFunction();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Duskreach::Abilities
