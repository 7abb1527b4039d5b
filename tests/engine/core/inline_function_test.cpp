/*
 * Checks the two callable wrappers, one copyable and one move-only, over their whole life:
 * construction, copy or move, call, reset and release. Small callables sit inside the wrapper and
 * large ones outside it, and the same steps run on both because the difference must not show in
 * behaviour. Captured shared pointers, watched through weak ones, reveal whether a capture is
 * released too early or kept too long. Empty wrappers test as false and throw when called.
 */
#include "engine/core/inline_function.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Duskreach::Engine {
namespace {

using Callback = CopyableInlineFunction<void()>;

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

TEST(InlineFunctionTest, SmallAndLargeCapturesCopyCallAndReleaseAlike) {
    struct Case {
        std::string name;
        Callback callback;
        bool inlineExpected;
        // Watches the counter without owning it, so it expires once the last callable holding the
        // counter is gone.
        std::weak_ptr<int> calls;
    };
    auto smallCalls = std::make_shared<int>(0), bigCalls = std::make_shared<int>(0);
    Case cases[] = {{"small", Counter{smallCalls}, true, smallCalls}, {"large", BigCounter{Counter{bigCalls}}, false, bigCalls}};
    smallCalls.reset();  // from here only the callbacks hold the counters
    bigCalls.reset();
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The locked pointer is dropped right after the read, so counting does not prolong the
        // counter's life. Use it only while some callback still holds the counter, since lock
        // gives null after that.
        auto count = [&c] { return *c.calls.lock(); };
        EXPECT_EQ(c.callback.stored_inline(), c.inlineExpected);
        Callback copy = c.callback;
        c.callback();
        copy();
        EXPECT_EQ(count(), 2);
        c.callback = nullptr;
        EXPECT_FALSE(c.callback);
        copy();  // the copy owns its captures
        EXPECT_EQ(count(), 3);
        Callback moved = std::move(copy);
        EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): a moved-from callback is empty
        Callback assigned;
        assigned = moved;
        auto& self = assigned;
        assigned = self;  // self-assignment keeps the callable
        moved();
        assigned();
        // Two calls before the original was emptied, one after it, and one each through moved and
        // assigned make five.
        EXPECT_EQ(count(), 5);
        // The original and copy are empty by now, so these two are the last owners.
        moved.Reset();
        assigned.Reset();
        EXPECT_TRUE(c.calls.expired()) << "every copy let its captures go";
    }
}

TEST(InlineFunctionTest, EmptyStaysEmptyAndCallingItThrows) {
    void (*noPointer)() = nullptr;
    // An empty std::function and a null function pointer are still objects of callable types, so
    // they have to be recognised as empty instead of being wrapped.
    const Callback none{}, fromNull = nullptr, fromEmptyFunction = std::function<void()>{}, fromNullPointer = noPointer;
    for (const Callback* c : {&none, &fromNull, &fromEmptyFunction, &fromNullPointer}) {
        EXPECT_FALSE(*c);
        EXPECT_TRUE(*c == nullptr);
        EXPECT_THROW((*c)(), std::bad_function_call);
    }
    int calls = 0;
    const Callback fromFunction = std::function<void()>([&calls] { ++calls; });
    EXPECT_TRUE(fromFunction.stored_inline()) << "a whole std::function fits";
    fromFunction();
    EXPECT_EQ(calls, 1);
}

// The move-only flavour holds what cannot be copied, owns it alone and hands it on when moved.
TEST(InlineFunctionTest, MoveOnlyCapturesMoveCallAndRelease) {
    using Function = InlineFunction<int(int)>;
    static_assert(!std::is_copy_constructible_v<Function>);
    static_assert(!std::is_constructible_v<Callback, decltype([p = std::unique_ptr<int>()] {})>,
                  "the copyable flavour takes only copyable callables");
    struct Case {
        std::string name;
        Function function;
        bool inlineExpected;
    };
    auto small = std::make_shared<int>(10), large = std::make_shared<int>(20);
    std::weak_ptr<int> watched[] = {small, large};
    // The unique_ptr makes each closure move-only, and the shared_ptr inside it lets the weak
    // pointers see the release. pad only adds size: its elements are zero, so the large case
    // called with 1 gives 20 + 1 + 0 = 21.
    Case cases[2] = {{"small", [p = std::make_unique<std::shared_ptr<int>>(small)](int x) { return **p + x; }, true},
                     {"large", [p = std::make_unique<std::shared_ptr<int>>(large), pad = std::array<char, 64>{}](int x) {
                          return **p + x + pad[0];
                      },
                      false}};
    small.reset();
    large.reset();
    for (int i = 0; i < 2; ++i) {
        Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.function.stored_inline(), c.inlineExpected);
        const int base = *watched[i].lock();
        EXPECT_EQ(c.function(1), base + 1);
        Function moved = std::move(c.function);
        EXPECT_FALSE(c.function);  // NOLINT(bugprone-use-after-move): a moved-from function is empty
        EXPECT_THROW(c.function(1), std::bad_function_call);
        // Starts with a callable of its own, so the move assignment has to replace one that is
        // already there.
        Function assigned = [](int) { return 0; };
        assigned = std::move(moved);
        EXPECT_EQ(assigned(2), base + 2);
        EXPECT_FALSE(watched[i].expired());
        assigned = nullptr;
        EXPECT_TRUE(watched[i].expired()) << "the last owner let its captures go";
    }
}

TEST(InlineFunctionTest, ArgumentsAndResultsPassThrough) {
    struct Point {
        int x;
        int Doubled() const { return 2 * x; }
    };
    // A member function pointer is called on the first argument, so Point{4} gives 2 * 4 = 8.
    const InlineFunction<int(const Point&)> member = &Point::Doubled;
    EXPECT_EQ(member(Point{4}), 8);
    std::string moved;
    InlineFunction<void(std::string&&)> take = [&moved](std::string&& s) { moved = std::move(s); };
    take(std::string(40, 'a'));
    EXPECT_EQ(moved, std::string(40, 'a'));
    int calls = 0;
    const Callback dropsResult = [&calls] { return ++calls; };  // a result the signature has no room for
    dropsResult();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Duskreach::Engine
