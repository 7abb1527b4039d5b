/*
 * Compares the text and decibel helpers with exact expected results, mostly through small tables
 * of input and output. The cases sit around the points where the format changes: unit thresholds,
 * rounding, sign, a full day and times too large to count.
 */
#include "foundation/shared/utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Duskreach::Foundation {
namespace {

struct NumberCase {
    std::int64_t value;
    int decimals;
    const char* text;
};

TEST(UtilsFormatTest, WholeNumbersCarryGroupSeparators) {
    EXPECT_EQ(Utils::FormatExtendedNumber(1234567), "1,234,567");
    EXPECT_EQ(Utils::FormatExtendedNumber(-1234), "-1,234");
    EXPECT_EQ(Utils::FormatExtendedNumber(0), "0");
}

TEST(UtilsFormatTest, FormatNumber100kAbbreviatesFromAHundredThousand) {
    // The unit is chosen before rounding: 9,999,999 is still below ten million, so it is shown in
    // thousands, and 9999.999 rounds up to 10000.0K. Negative values stay below the threshold and
    // keep the grouped form, whatever their size.
    for (NumberCase c : {NumberCase{99999, 1, "99,999"}, NumberCase{100000, 0, "100K"}, NumberCase{123456, 1, "123.5K"},
                         NumberCase{9999999, 1, "10000.0K"}, NumberCase{10000000, 1, "10.0M"},
                         NumberCase{12345678, 2, "12.35M"}, NumberCase{-5000000, 1, "-5,000,000"}}) {
        // The 32-bit and 64-bit overloads must agree wherever both can hold the value.
        EXPECT_EQ(Utils::FormatNumber100k(static_cast<int>(c.value), c.decimals), c.text) << c.value;
        EXPECT_EQ(Utils::FormatNumber100k(c.value, c.decimals), c.text) << c.value << " as 64 bits";
    }
    EXPECT_EQ(Utils::FormatNumber100k(std::int64_t{5000000000}, 1), "5000.0M") << "compared on 64 bits";
}

TEST(UtilsFormatTest, FormatNumber10kAbbreviatesFromTenThousand) {
    // The same order of choice and rounding applies here: 999,999 is shown in thousands, and
    // 999.999 without decimals becomes 1000K.
    for (NumberCase c : {NumberCase{9999, 1, "9,999"}, NumberCase{10000, 1, "10.0K"}, NumberCase{12345, 1, "12.3K"},
                         NumberCase{999999, 0, "1000K"}, NumberCase{1500000, 1, "1.5M"}, NumberCase{-20000, 1, "-20,000"}})
        EXPECT_EQ(Utils::FormatNumber10k(static_cast<int>(c.value), c.decimals), c.text) << c.value;
}

TEST(UtilsFormatTest, TimeValuesShowHoursMinutesSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (Case c : {Case{0.f, "00:00:00"}, Case{59.4f, "00:00:59"}, Case{3725.f, "01:02:05"}, Case{86399.f, "23:59:59"},
                   // A run past a day keeps its hours.
                   Case{86401.f, "24:00:01"}, Case{90061.f, "25:01:01"}})
        EXPECT_EQ(Utils::FormatTimeValue(c.seconds), c.text) << c.seconds;
}

// A huge time (a broken record) converted to whole seconds overflowed; it shows the longest time.
TEST(UtilsFormatTest, AHugeTimeValueIsClamped) {
    // The longest time shown is 3,599,999,999 s, so 3.6e9 is just one second too long.
    for (float seconds : {std::numeric_limits<float>::max(), 1e20f, 9.3e18f, 3.6e9f, std::numeric_limits<float>::infinity()})
        EXPECT_EQ(Utils::FormatTimeValue(seconds), "999999:59:59") << seconds;
    // 972222 hours are 3,499,999,200 s, and the 800 s left over make 13:20.
    EXPECT_EQ(Utils::FormatTimeValue(3.5e9f), "972222:13:20") << "below the clamp, counted";
    EXPECT_EQ(Utils::FormatTimeValue(std::numeric_limits<float>::quiet_NaN()), "00:00:00");
    EXPECT_EQ(Utils::FormatTimeValue(-1e30f), "00:00:00");
}

TEST(UtilsFormatTest, StatValuesCarryAnExplicitSignButZeroHasNone) {
    struct Case {
        float value;
        bool percentage;
        const char* text;
    };
    // Percentages keep one decimal and plain values none. Unlike the whole-number format, 1234
    // gets no group separator.
    for (Case c : {Case{12.5f, true, "+12.5%"}, Case{-3.f, true, "-3.0%"}, Case{0.f, true, "0.0%"}, Case{12.f, false, "+12"},
                   Case{-7.f, false, "-7"}, Case{0.f, false, "0"}, Case{1234.f, false, "+1234"}})
        EXPECT_EQ(Utils::FormatStatValue(c.value, c.percentage), c.text) << c.value;
}

TEST(UtilsFormatTest, VolumeLevelsAsDecibels) {
    // Level 20 is full volume, and the result is 20 * log10(level / 20): level 10 gives 20 *
    // log10(0.5), about -6.02, and level 0 gives an infinite result.
    EXPECT_FLOAT_EQ(Utils::LinearToDecibels(20), 0.f);
    EXPECT_NEAR(Utils::LinearToDecibels(10), -6.0206f, 1e-3f);
    EXPECT_TRUE(std::isinf(Utils::LinearToDecibels(0)));
}

}  // namespace
}  // namespace Duskreach::Foundation
