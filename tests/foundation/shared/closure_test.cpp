/*
 * Checks closures made from actions and functions, with and without a context value. The plain
 * Invoke runs an action and the typed one returns a function's result; using the wrong one logs an
 * error and yields nothing.
 */
#include "foundation/shared/closure.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::Foundation {
namespace {

TEST(ClosureTest, ActionsAndFunctionsAreCalledWithTheirContext) {
    int calls = 0;
    std::string seen;
    EXPECT_TRUE(Closure::Create([&] { ++calls; }).Invoke());
    EXPECT_TRUE(Closure::Create([&](const std::any& c) { seen = std::any_cast<std::string>(c); }, std::string("Ada")).Invoke());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "Ada");

    EXPECT_EQ(Closure::Creat([] { return 7; }).Invoke<int>(), 7);
    // The context is stored with the closure and handed over at the call: 21 * 2 = 42.
    EXPECT_EQ(Closure::Create([](const std::any& c) { return std::any_cast<int>(c) * 2; }, 21).Invoke<int>(), 42);
}

TEST(ClosureTest, TheWrongInvokeIsLoggedAndGivesNothing) {
    Testing::LogCapture log;
    // Each case reduces its outcome to a bool, so plain and typed calls can share one loop.
    struct Case {
        const char* what;
        bool (*run)();
    };
    const Case cases[] = {
        {"a result of an action", [] { return Closure::Create([] {}).Invoke<int>().has_value(); }},
        {"a result of another type", [] { return Closure::Creat([] { return 1.5f; }).Invoke<int>().has_value(); }},
        {"an action of a function", [] { return Closure::Creat([] { return 1; }).Invoke(); }},
        {"an empty closure", [] { return Closure().Invoke(); }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that an error logged by an earlier one cannot satisfy the
        // check.
        log.Clear();
        EXPECT_FALSE(c.run()) << c.what;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Delegate type not supported")) << c.what;
    }
}

}  // namespace
}  // namespace Duskreach::Foundation
