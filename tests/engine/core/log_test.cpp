#include "engine/core/log.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

#include <string>

namespace {
// Counts how often it is formatted, to show a dropped message is never built.
struct Counted {
    int* formats;
};
}  // namespace

template <>
struct fmt::formatter<Counted> : fmt::formatter<std::string_view> {
    auto format(const Counted& c, fmt::format_context& ctx) const {
        ++*c.formats;
        return fmt::formatter<std::string_view>::format("counted", ctx);
    }
};

namespace Duskreach::Engine {
namespace {

TEST(LogTest, MessagesBelowTheLevelAreNotFormattedAndOthersArriveWhole) {
    Testing::LogCapture log(LogLevel::Warning);
    int formats = 0;
    Log::Debug("{}", Counted{&formats});
    Log::Info("{}", Counted{&formats});
    EXPECT_EQ(formats, 0);
    EXPECT_TRUE(log.entries().empty());

    // One short message, one longer than the stack room a message is formatted in.
    const std::string longText(2000, 'x');
    Log::Warning("{} {}", Counted{&formats}, 7);
    Log::Error("start {} end", longText);
    EXPECT_EQ(formats, 1);
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.entries()[0].message, "counted 7");
    EXPECT_EQ(log.entries()[1].level, LogLevel::Error);
    EXPECT_EQ(log.entries()[1].message, "start " + longText + " end");
}

}  // namespace
}  // namespace Duskreach::Engine
