/*
 * Pins the exact text that numbers and composite patterns turn into, along with rounding to
 * integers and upper-casing. Most number tests are tables of value, format and expected text run
 * through one helper. The same rules run through them: rounding happens on the decimal digits as
 * written, ties go to the even digit, and a result that rounds to zero loses its minus. The later
 * tests cover patterns with placeholders, including ones with missing arguments or extreme widths.
 */
#include "engine/text/format.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

struct Case {
    double value;
    const char* format;
    const char* expected;
};

// A failed row does not stop the rest, as EXPECT_EQ carries on; the message names value and format
// because the reported line is the same for each row.
void ExpectTable(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.value << " as \"" << c.format << "\"";
}

TEST(FormatTest, GroupedWholeNumbers) {
    ExpectTable({
        {0, "N0", "0"},
        {7, "N0", "7"},
        {999, "N0", "999"},
        {1000, "N0", "1,000"},
        {1234567, "N0", "1,234,567"},
        {-1234, "N0", "-1,234"},
        {2.5, "N0", "2"},  // ties to even
        {3.5, "N0", "4"},
        {-2.5, "N0", "-2"},
        {1234.5, "N0", "1,234"},
        {1235.5, "N0", "1,236"},
        {999.5, "N0", "1,000"},
        {-0.4, "N0", "0"},  // no minus on a zero
        {1e15, "N0", "1,000,000,000,000,000"},
    });
}

// 9999.95 is a tie between 9999.9 and 10000.0 and goes up to the even digit. The carry adds a
// digit, so the thousands separators have to be placed after rounding.
TEST(FormatTest, GroupedOneDecimal) {
    ExpectTable({
        {0, "N1", "0.0"},
        {1.25, "N1", "1.2"},
        {1.35, "N1", "1.4"},  // 1.35 counts as written, not as its binary neighbour
        {1.26, "N1", "1.3"},
        {-1.25, "N1", "-1.2"},
        {12345.67, "N1", "12,345.7"},
        {-1234567.89, "N1", "-1,234,567.9"},
        {9999.95, "N1", "10,000.0"},
        {0.04, "N1", "0.0"},
        {-0.04, "N1", "0.0"},
        {100, "N1", "100.0"},
        {0.05, "N1", "0.0"},
        {0.15, "N1", "0.2"},
    });
}

TEST(FormatTest, FixedPoint) {
    ExpectTable({
        {0, "F1", "0.0"},
        {12.5, "F1", "12.5"},
        {0.25, "F1", "0.2"},
        {0.35, "F1", "0.4"},
        {-0.25, "F1", "-0.2"},
        {-0.05, "F1", "0.0"},
        {1234.56, "F1", "1234.6"},
        {9.96, "F1", "10.0"},
        {1.5, "F0", "2"},
        {0.5, "F0", "0"},
        {1234.5, "F", "1234.50"},
    });
}

TEST(FormatTest, FixedTwoDecimals) {
    ExpectTable({
        {0, "F2", "0.00"},
        {2.07, "F2", "2.07"},
        {2.075, "F2", "2.08"},  // ties to even
        {2.065, "F2", "2.06"},
        {2.0651, "F2", "2.07"},
        {-3, "F2", "-3.00"},
        {-1.005, "F2", "-1.00"},
        {-0.004, "F2", "0.00"},
        {0.125, "F2", "0.12"},
        {0.135, "F2", "0.14"},
        {1.999, "F2", "2.00"},
        {123456.789, "F2", "123456.79"},
        {1, "0.00", "1.00"},
    });
    EXPECT_EQ(FormatNumber(2.07f, "F2"), "2.07");  // a float shows the digits it was written with
}

// A custom "0.0" rounds as F1 does: 1234.55 goes up to 1234.6 because 5 is odd, and 100.05 goes
// down to 100.0 because 0 is even.
TEST(FormatTest, CustomZeroPointZero) {
    ExpectTable({
        {0, "0.0", "0.0"},
        {1, "0.0", "1.0"},
        {0.25, "0.0", "0.2"},
        {0.75, "0.0", "0.8"},
        {-0.75, "0.0", "-0.8"},
        {-0.04, "0.0", "0.0"},
        {12.34, "0.0", "12.3"},
        {1234.55, "0.0", "1234.6"},
        {0.95, "0.0", "1.0"},
        {-12.25, "0.0", "-12.2"},
        {100.05, "0.0", "100.0"},
        {7.0, "0.00", "7.00"},
    });
}

// The number after D is a minimum count of digits: the minus is not counted (-5 gives "-05") and
// longer numbers are not cut (123 stays "123"). Fractions are rounded first, so 2.5 gives "02".
TEST(FormatTest, TwoDigitParts) {
    ExpectTable({
        {0, "D2", "00"},
        {5, "D2", "05"},
        {9, "D2", "09"},
        {10, "D2", "10"},
        {59, "D2", "59"},
        {123, "D2", "123"},
        {-5, "D2", "-05"},
        {-123, "D2", "-123"},
        {7, "D3", "007"},
        {2.5, "D2", "02"},
        {3.5, "D2", "04"},
        {0, "D", "0"},
    });
    // The tables pass doubles; these two calls pass an int directly.
    EXPECT_EQ(FormatNumber(5, "D2"), "05");
    EXPECT_EQ(FormatNumber(-7, "D2"), "-07");
}

// The sections are for positive, negative and zero, chosen after rounding. 0.05 ties to 0.0 and
// takes the third, without a plus, while 0.15 becomes 0.2 and takes the first. The second section
// writes its own minus, so the number's sign must not be added again.
TEST(FormatTest, SignedOneDecimalWithUnsignedZero) {
    ExpectTable({
        {12.5, "+0.0;-0.0;0.0", "+12.5"},
        {-3, "+0.0;-0.0;0.0", "-3.0"},
        {0, "+0.0;-0.0;0.0", "0.0"},
        {0.04, "+0.0;-0.0;0.0", "0.0"},  // rounds to zero: the zero section
        {-0.04, "+0.0;-0.0;0.0", "0.0"},
        {0.05, "+0.0;-0.0;0.0", "0.0"},
        {0.15, "+0.0;-0.0;0.0", "+0.2"},
        {-0.25, "+0.0;-0.0;0.0", "-0.2"},
        {1234.56, "+0.0;-0.0;0.0", "+1234.6"},
        {0.96, "+0.0;-0.0;0.0", "+1.0"},
        {-99.95, "+0.0;-0.0;0.0", "-100.0"},
        {5, "+0.0;-0.0;0.0", "+5.0"},
    });
}

// "#" prints no digit for zero, so the third section needs a literal 0. 0.5 ties to 0 and lands
// there, while 1.5 becomes 2 and gives "+2".
TEST(FormatTest, SignedWholeWithZero) {
    ExpectTable({
        {12, "+#;-#;0", "+12"},
        {-3, "+#;-#;0", "-3"},
        {0, "+#;-#;0", "0"},
        {0.4, "+#;-#;0", "0"},
        {-0.4, "+#;-#;0", "0"},
        {0.5, "+#;-#;0", "0"},
        {1.5, "+#;-#;0", "+2"},
        {2.5, "+#;-#;0", "+2"},
        {-2.5, "+#;-#;0", "-2"},
        {-3.5, "+#;-#;0", "-4"},
        {1234, "+#;-#;0", "+1234"},
        {0, "+#;-#;+0", "+0"},
        {7, "+#;-#;+0", "+7"},
    });
}

// A comma between digit places switches on grouping by threes wherever it stands: "###,###0" has
// four places after it, yet 12345678 gives "12,345,678". "%" multiplies by a hundred, and "#"
// after the point drops trailing zeros.
TEST(FormatTest, GroupedCustomAndSingleSection) {
    ExpectTable({
        {0, "###,###0", "0"},
        {12, "###,###0", "12"},
        {1234, "###,###0", "1,234"},
        {1234567, "###,###0", "1,234,567"},
        {12345678, "###,###0", "12,345,678"},
        {-1234, "###,###0", "-1,234"},
        {1234.5, "###,###0", "1,234"},
        {0, "#", ""},
        {0.25, "0%", "25%"},
        {1.5, "0.##", "1.5"},
        {1, "0.##", "1"},
        {1234, "#,##0.00", "1,234.00"},
    });
}

TEST(FormatTest, DefaultTextIsTheShortestThatReadsBack) {
    EXPECT_EQ(ToText(0.1), "0.1");
    // The float needs its own shortest form; widened to double first, it would read
    // 0.10000000149011612.
    EXPECT_EQ(ToText(0.1f), "0.1");
    EXPECT_EQ(ToText(12.5), "12.5");
    EXPECT_EQ(ToText(-3.0), "-3");
    EXPECT_EQ(ToText(1e20), "1E+20");
    // Small numbers switch to an exponent of at least two digits between 0.0001 and 0.00001.
    EXPECT_EQ(ToText(0.00001), "1E-05");
    EXPECT_EQ(ToText(0.0001), "0.0001");
    EXPECT_EQ(ToText(-0.0), "0");
}

TEST(FormatTest, CompositePatternsTakePositionalArguments) {
    EXPECT_EQ(Format("{0} / {1}", 3, 10), "3 / 10");
    EXPECT_EQ(Format("{1} before {0}", "a", "b"), "b before a");
    EXPECT_EQ(Format("{0:D2}:{1:D2}:{2:D2}", 1, 2, 5), "01:02:05");
    // The percent sign stands outside the braces, so it is plain text and the value is not
    // multiplied.
    EXPECT_EQ(Format("{0:+0.0;-0.0;0.0}%", 12.5f), "+12.5%");
    EXPECT_EQ(Format("x{0:F2}", 2.07), "x2.07");
    EXPECT_EQ(Format("{0:N0} Rozuvov", 1234567), "1,234,567 Rozuvov");
    EXPECT_EQ(Format("{{0}} is {0}", 1), "{0} is 1");
    // The number after the comma is a minimum width: positive aligns right, negative aligns left.
    EXPECT_EQ(Format("[{0,4}|{1,-4}]", 7, "ab"), "[   7|ab  ]");
    EXPECT_EQ(Format("{0}", true), "True");
    EXPECT_EQ(Format("{0} items", std::size_t{3}), "3 items");
    EXPECT_EQ(Format("{0:X6}", 0xFF8000), "FF8000");
}

TEST(FormatTest, AMissingArgumentIsLoggedAndLeftInTheText) {
    Testing::LogCapture log;
    EXPECT_EQ(Format("{0} and {1}", 5), "5 and {1}");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "names argument 1"));
    // An unclosed brace or a placeholder without a number is copied through as it stands.
    EXPECT_EQ(Format("open {0", 5), "open {0");
    EXPECT_EQ(Format("{x}", 5), "{x}");
}

// A padding width from a broken string table is capped, so a pattern never asks for gigabytes
// of spaces, and the minimum int (whose negation overflows) pads as far as the cap on the right.
TEST(FormatTest, AHugePaddingWidthIsCappedAndLogged) {
    Testing::LogCapture log;
    for (const char* pattern : {"{0,1000000000}", "{0,2147483647}", "{0,-2147483648}", "{0,-1000000000}"}) {
        std::string text = Format(pattern, 7);
        EXPECT_EQ(text.size(), std::size_t{kMaxFormatWidth}) << pattern;
        // pattern[3] is the first character after the comma. A minus there means the padding
        // follows the 7, which then stands at position 0.
        EXPECT_EQ(text.find('7') == 0, pattern[3] == '-') << pattern;
    }
    EXPECT_EQ(log.Count("pads to"), 4);
    EXPECT_EQ(Format("{0,1000}", 7).size(), std::size_t{1000});
}

TEST(FormatTest, RoundToIntTiesToEvenAndSaturates) {
    struct R {
        double in;
        int out;
    };
    for (R r : std::vector<R>{{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}}) {
        EXPECT_EQ(RoundToInt(r.in), r.out) << r.in;
    }
    // NaN and values beyond int need their own handling, because converting such a double to int
    // is undefined behaviour in C++.
    EXPECT_EQ(RoundToInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(RoundToInt(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToInt(-1e12), std::numeric_limits<int>::min());
    // 4.5e9 does not fit in 32 bits, so this result cannot pass through a 32-bit int on the way.
    EXPECT_EQ(RoundToLong(4.5e9), 4500000000LL);
}

TEST(FormatTest, UpperCaseCoversAccentsAndCyrillic) {
    EXPECT_EQ(ToUpper("épée à deux mains"), "ÉPÉE À DEUX MAINS");
    // The ß stays, as its usual capital form is two letters, "SS".
    EXPECT_EQ(ToUpper("straße"), "STRAßE");
    EXPECT_EQ(ToUpper("привет"), "ПРИВЕТ");
    EXPECT_EQ(ToUpper("łódź"), "ŁÓDŹ");
    EXPECT_EQ(ToUpper("中文 ok"), "中文 OK");
}

}  // namespace
}  // namespace Duskreach::Engine
