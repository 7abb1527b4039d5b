#pragma once
// Number texts in one style whatever the language: "," between groups of three digits, "." as
// the decimal point, "-" before negative numbers. Patterns are the .NET ones the designers
// write: standard "N1", "F2", "D2", "X6" and custom "0.0", "+#;-#;0", "###,###0" with up to
// three sections (positive; negative; zero). Composite patterns take positional arguments:
// "{0}", "{1:N0}", "{0,6:F1}", with "{{" and "}}" for braces.
//
// Reals are rounded from the digits they are written with (0.35 is 0.35, not 0.34999...), to
// the nearest, ties to the even digit. A value that rounds to zero never shows a minus sign.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Duskreach::Engine {

// Nearest integer, ties to the even one; NaN gives 0 and out-of-range values saturate.
int RoundToInt(double value);
std::int64_t RoundToLong(double value);

// One argument of a composite pattern.
class FormatArg {
public:
    FormatArg(int v) : value_(static_cast<std::int64_t>(v)) {}  // NOLINT: arguments convert implicitly
    FormatArg(long v) : value_(static_cast<std::int64_t>(v)) {}  // NOLINT
    FormatArg(long long v) : value_(static_cast<std::int64_t>(v)) {}  // NOLINT
    FormatArg(unsigned v) : value_(static_cast<std::int64_t>(v)) {}  // NOLINT
    FormatArg(unsigned long v) : value_(static_cast<std::int64_t>(v)) {}  // NOLINT
    FormatArg(unsigned long long v) : value_(static_cast<std::int64_t>(v)) {}  // NOLINT
    FormatArg(float v) : value_(v) {}  // NOLINT
    FormatArg(double v) : value_(v) {}  // NOLINT
    FormatArg(bool v) : value_(v) {}  // NOLINT
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT
    FormatArg(std::string v) : value_(std::move(v)) {}  // NOLINT
    FormatArg(std::string_view v) : value_(std::string(v)) {}  // NOLINT

    // The argument under a format string (empty: its default text).
    std::string ToText(std::string_view format) const;

private:
    std::variant<std::int64_t, double, float, bool, std::string> value_;
};

// A single number under a format string; an empty format gives the default text.
std::string FormatNumber(double value, std::string_view format);
std::string FormatNumber(float value, std::string_view format);
std::string FormatNumber(std::int64_t value, std::string_view format);
inline std::string FormatNumber(int value, std::string_view format) {
    return FormatNumber(static_cast<std::int64_t>(value), format);
}

// The shortest text that reads back as the same value ("0.1", "12.5", "1E+20").
std::string ToText(double value);
std::string ToText(float value);

// The widest padding a placeholder gets ("{0,5000}" pads to this, with a warning).
inline constexpr int kMaxFormatWidth = 1000;

// A composite pattern. A placeholder without its argument, or a broken pattern, is logged and
// left in the text as written.
std::string FormatWith(std::string_view pattern, const std::vector<FormatArg>& args);
template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return FormatWith(pattern, std::vector<FormatArg>{FormatArg(args)...});
}

// Upper case for the Latin, Greek and Cyrillic letters of UTF-8 text; other text is unchanged.
std::string ToUpper(std::string_view utf8);

}  // namespace Duskreach::Engine
