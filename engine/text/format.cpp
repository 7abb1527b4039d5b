/*
 * Turns numbers into text by format patterns, fills placeholders such as "{0,8:F2}" and
 * upper-cases UTF-8 text. A finite number first becomes a Decimal, a digit string with a point
 * position, so rounding, scaling and layout work on decimal digits instead of binary fractions.
 * FormatNumber leads to FormatDecimal, which chooses between the standard patterns and Custom.
 * FormatWith reaches the same path through FormatArg::ToText. The functions keep no state between
 * calls.
 */
#include "engine/text/format.h"

#include "engine/core/log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Duskreach::Engine {

// nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives
// 4. NaN gives 0.
int RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value);
    // Clamped before the cast, since casting a double outside the range of int is undefined.
    // Infinities end here too.
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

std::int64_t RoundToLong(double value) {
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value);
    // 2^63 is the first double past the range.
    if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    // -2^63 is exact as a double and is itself the smallest value, so equality may share this
    // branch.
    if (r <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

namespace {

// A number as decimal digits: value = 0.d1d2d3... x 10^intDigits.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    // May be negative or larger than the digit count: 0.005 is "5" with -2, and 1200 is "12" with
    // 4.
    int intDigits = 0;   // how many of the digits stand before the decimal point

    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

// Dropping a leading zero moves the point: "0012" with 4 becomes "12" with 2. Trailing zeros go
// without a change to intDigits, because the value is read from the front.
void StripZeros(Decimal& d) {
    std::size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.intDigits = 0;
        return;
    }
    d.digits.erase(0, lead);
    d.intDigits -= static_cast<int>(lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

Decimal FromInteger(std::int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // Negated as unsigned, because -v would overflow for the smallest 64-bit value; this way it
    // gives 2^63.
    std::uint64_t u = d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    if (u == 0) return d;
    d.digits = std::to_string(u);
    d.intDigits = static_cast<int>(d.digits.size());
    StripZeros(d);
    return d;
}

// The shortest digits that read back as the same value.
template <class F>
Decimal FromReal(F v) {
    // v has to be finite, as the text is expected to hold an exponent. The type matters as well:
    // 0.1f gives the single digit 1, while the same value widened to double would give a long tail
    // of digits.
    Decimal d;
    d.negative = std::signbit(v);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    // Scientific form has one digit before the point: 12.5 is written 1.25e+01, which gives the
    // digits 125 and intDigits 2.
    d.intDigits = exponent + 1;
    StripZeros(d);
    // Negative zero loses its sign here and prints as 0.
    if (d.digits.empty()) d.negative = false;
    return d;
}

// Rounds to a number of decimals, to the nearest, ties to the even digit.
void RoundTo(Decimal& d, int decimals) {
    // An index into digits, counted from the front. For 1.25 to one decimal it is 1 + 1 = 2.
    // decimals may be negative, which rounds to tens, hundreds and so on.
    int keep = d.intDigits + decimals;  // digits that stay
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The first digit lies at least two places past the last kept one, so the value is under a
    // tenth of a unit there and rounds to zero: 0.004 to one decimal gives keep = -1.
    if (keep < 0) {
        d.digits.clear();
        d.intDigits = 0;
        return;
    }
    const std::size_t k = static_cast<std::size_t>(keep);
    char next = d.digits[k];
    bool restNonZero = d.digits.find_first_not_of('0', k + 1) != std::string::npos;
    // 1.25 becomes 1.2 and 1.35 becomes 1.4. With no digit kept, a tie goes down, since the digit
    // before it counts as an even 0: 0.5 to no decimals is 0, and 0.51 is 1.
    bool up = next > '5' || (next == '5' && restNonZero) ||
              (next == '5' && !restNonZero && k > 0 && ((d.digits[k - 1] - '0') % 2 == 1));
    d.digits.resize(k);
    if (up) {
        std::size_t i = k;
        // Carries through nines. 9.96 to one decimal keeps "99", which turns to "00"; the inserted
        // 1 and the larger intDigits then make it 10.
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.intDigits;
        } else {
            ++d.digits[i - 1];
        }
    }
    StripZeros(d);
}

// Empty for values below 1, so callers that want a 0 there add it. Missing places are filled up:
// "12" with 4 gives 1200.
std::string IntegerPart(const Decimal& d) {
    if (d.intDigits <= 0 || d.digits.empty()) return "";
    std::size_t n = static_cast<std::size_t>(d.intDigits);
    std::string out = d.digits.substr(0, std::min(n, d.digits.size()));
    if (n > out.size()) out.append(n - out.size(), '0');
    return out;
}

// Cuts without rounding, so RoundTo has to run first when digits are to be dropped. A negative
// index stands for the zeros right after the point: 0.005 with count 3 reads indexes -2, -1 and 0
// and gives 005.
std::string FractionPart(const Decimal& d, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        int idx = d.intDigits + i;
        out.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(idx)] : '0');
    }
    return out;
}

// A comma goes before a digit when the digits left, itself included, are a multiple of three:
// 1234567 gets one at 6 left and one at 3 left, giving 1,234,567.
std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Asked after rounding, so -0.004 with two decimals shows as 0.00 without a minus.
std::string Sign(const Decimal& d) { return d.negative && !d.IsZero() ? "-" : ""; }

// Fixed-point text: "N" with groups, "F" without.
std::string Fixed(Decimal d, int decimals, bool groups) {
    RoundTo(d, decimals);
    std::string whole = IntegerPart(d);
    if (whole.empty()) whole = "0";
    std::string out = Sign(d) + (groups ? Grouped(whole) : whole);
    if (decimals > 0) out += "." + FractionPart(d, decimals);
    return out;
}

// Does not round; it shows the digits it is given. Values stay plain from exponent -4 up to one
// below the limit: 0.0001 is plain, while 0.00001 becomes 1E-05.
std::string General(Decimal d, int significantForScientific) {
    if (d.digits.empty()) return "0";
    int exponent = d.intDigits - 1;
    std::string out = Sign(d);
    if (exponent >= significantForScientific || exponent < -4) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) e.insert(e.begin(), '0');
        out += (exponent < 0 ? "E-" : "E+") + e;
        return out;
    }
    std::string whole = IntegerPart(d);
    out += whole.empty() ? "0" : whole;
    // Digits left after the point: 1.25 has 3 - 1 = 2. For 1200 it is 2 - 4 = -2, so no point is
    // written.
    int decimals = static_cast<int>(d.digits.size()) - d.intDigits;
    if (decimals > 0) out += "." + FractionPart(d, decimals);
    return out;
}

// Works on the unsigned bits, so a negative number shows its two's complement (-1 gives sixteen F)
// and the shift ends at zero. The loop runs once even for 0, and a width of -1 pads nothing.
std::string Hex(std::int64_t v, int width, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    auto u = static_cast<std::uint64_t>(v);
    std::string out;
    do {
        out.insert(out.begin(), digits[u & 0xF]);
        u >>= 4;
    } while (u != 0);
    if (static_cast<int>(out.size()) < width) out.insert(0, static_cast<std::size_t>(width) - out.size(), '0');
    return out;
}

// ---- custom patterns ("0.0", "+#;-#;0", "#,##0.##") ----

struct Token {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    std::string text;  // for literals
};

// Cuts at semicolons outside quotes and escapes. Quotes and backslashes are copied along, because
// Tokenize still has to read them. There is always at least one section, even for an empty format.
std::vector<std::string> SplitSections(std::string_view format) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
            sections.back().push_back(c);
        } else if (c == '\\' && i + 1 < format.size()) {
            // Both characters go in as a pair, so an escaped semicolon does not cut and an escaped
            // quote does not open one.
            sections.back().push_back(c);
            sections.back().push_back(format[++i]);
        } else if (c == '\'' || c == '"') {
            quote = c;
            sections.back().push_back(c);
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back().push_back(c);
        }
    }
    return sections;
}

std::vector<Token> Tokenize(std::string_view section) {
    std::vector<Token> tokens;
    // Neighbouring literals are joined into one token.
    auto literal = [&](std::string text) {
        if (!tokens.empty() && tokens.back().kind == Token::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({Token::Literal, std::move(text)});
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        switch (c) {
            case '0': tokens.push_back({Token::Zero, {}}); break;
            case '#': tokens.push_back({Token::Hash, {}}); break;
            case '.': tokens.push_back({Token::Point, {}}); break;
            case ',': tokens.push_back({Token::Comma, {}}); break;
            case '%': tokens.push_back({Token::Percent, {}}); break;
            case '\\':
                if (i + 1 < section.size()) literal(std::string(1, section[++i]));
                break;
            case '\'':
            case '"': {
                // An unclosed quote runs to the end of the section. Backslashes inside quotes are
                // plain text, the same as in SplitSections.
                std::size_t end = section.find(c, i + 1);
                if (end == std::string_view::npos) end = section.size();
                literal(std::string(section.substr(i + 1, end - i - 1)));
                i = end;
                break;
            }
            default: literal(std::string(1, c)); break;
        }
    }
    return tokens;
}

struct Rendered {
    std::string text;
    // Whether the value was zero after rounding to the section's decimals; Custom may then choose
    // another section.
    bool zero = false;
};

// Expects a value without sign; minus asks for one in front. The tokens are gone through three
// times: to find the point, to count the placeholders and to write the text, since the first
// placeholder cannot be written before the number of whole places is known.
Rendered RenderSection(std::string_view section, Decimal value, bool minus) {
    std::vector<Token> tokens = Tokenize(section);
    // Only the first point counts; later ones are dropped.
    std::size_t point = tokens.size();
    // Without a point, point stays at tokens.size(), so all tokens count as the whole side.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Point) {
            if (point == tokens.size())
                point = i;
            else
                tokens[i] = {Token::Literal, {}};
        }
    }
    auto isDigit = [](const Token& t) { return t.kind == Token::Zero || t.kind == Token::Hash; };

    // For "#,##0.##" the pass below ends with intCount 4, firstIntZero 3, decCount 2, lastDecZero
    // -1 and groups set.
    int intCount = 0, firstIntZero = -1, decCount = 0, lastDecZero = -1, percent = 0, scale = 0;
    bool groups = false;
    std::vector<bool> silentComma(tokens.size(), false);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Percent) ++percent;
        if (i < point) {
            if (isDigit(t)) {
                if (t.kind == Token::Zero && firstIntZero < 0) firstIntZero = intCount;
                ++intCount;
            } else if (t.kind == Token::Comma) {
                // A comma between whole placeholders turns grouping on; each one after the last
                // placeholder divides by a thousand, so "0," shows 12345 as 12. One before the
                // first placeholder has no effect.
                bool before = intCount > 0, after = false;
                for (std::size_t j = i + 1; j < point; ++j)
                    if (isDigit(tokens[j])) after = true;
                if (before && after)
                    groups = true;
                else if (before)
                    ++scale;
                silentComma[i] = true;
            }
        } else if (i > point) {
            if (isDigit(t)) {
                if (t.kind == Token::Zero) lastDecZero = decCount;
                ++decCount;
            } else if (t.kind == Token::Comma) {
                silentComma[i] = true;
            }
        }
    }
    if (intCount == 0 && decCount == 0) {
        // A section of literals only.
        std::string out;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].kind == Token::Literal) out += tokens[i].text;
            if (tokens[i].kind == Token::Percent) out += "%";
        }
        // The number is not shown at all, and neither is a minus. Nothing was rounded, so zero
        // tells of the value as it came.
        return {out, value.IsZero()};
    }

    // Percent and scaling only move the point, so no digit is lost, and it has to happen before
    // rounding: 0.256 with "0%" becomes 25.6 and then 26%.
    value.intDigits += 2 * percent - 3 * scale;
    RoundTo(value, decCount);
    std::string whole = IntegerPart(value);
    // Places from the first 0 up to the point are filled, even those marked #: "0##" shows 5 as
    // 005.
    int minWhole = firstIntZero >= 0 ? intCount - firstIntZero : 0;
    if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, static_cast<std::size_t>(minWhole) - whole.size(), '0');
    std::string fraction = FractionPart(value, decCount);
    // Decimals that are shown: up to the last digit other than zero or the last 0 in the pattern,
    // whichever is further. "0.0##" shows 1.5 as 1.5 and 1 as 1.0; "0.##" shows 1 without a point.
    int keep = static_cast<int>(fraction.find_last_not_of('0') + 1);  // npos + 1 == 0
    keep = std::max(keep, lastDecZero + 1);

    const int m = static_cast<int>(whole.size());
    std::string out = minus && !value.IsZero() ? "-" : "";
    // Writes the whole digits from one index to another, both included. Bounds outside the number
    // are skipped, and group commas are placed by the digits left in the number, not by where the
    // pattern has its comma.
    auto emitWhole = [&](int from, int to) {
        for (int i = std::max(from, 0); i <= to && i < m; ++i) {
            if (groups && i > 0 && (m - i) % 3 == 0) out.push_back(',');
            out.push_back(whole[static_cast<std::size_t>(i)]);
        }
    };
    int intSeen = 0, decSeen = 0;
    bool wholeDone = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (i == point) {
            // In a pattern like ".00" no placeholder takes the whole digits, so they come out at
            // the point: 12.5 gives 12.50, and 0.5 gives .50.
            if (intCount == 0 && !wholeDone) emitWhole(0, m - 1);
            wholeDone = true;
            if (keep > 0) out.push_back('.');
            continue;
        }
        if (i < point && isDigit(t)) {
            // Placeholders line up with the digits from the right, and the first one also takes
            // the surplus in front. "00-00" with 12345 writes 12, 3, the dash, 4 and 5, giving
            // 123-45. With too few digits idx is negative and nothing is written.
            int idx = m - intCount + intSeen;
            emitWhole(intSeen == 0 ? 0 : idx, idx);
            ++intSeen;
        } else if (i > point && isDigit(t)) {
            if (decSeen < keep) out.push_back(fraction[static_cast<std::size_t>(decSeen)]);
            ++decSeen;
        } else if (t.kind == Token::Literal) {
            out += t.text;
        } else if (t.kind == Token::Percent) {
            out.push_back('%');
        } else if (t.kind == Token::Comma && !silentComma[i]) {
            out.push_back(',');
        }
    }
    return {out, value.IsZero()};
}

std::string Custom(const Decimal& value, std::string_view format) {
    std::vector<std::string> sections = SplitSections(format);
    if (sections.size() > 3) sections.resize(3);
    // The sections get the number without its sign, because a negative section spells its own: -5
    // with "0;(0)" gives (5).
    Decimal magnitude = value;
    magnitude.negative = false;
    const bool negative = value.negative && !value.IsZero();
    const std::size_t n = sections.size();

    // An empty third section counts as absent, and zero is then shown by the first.
    if (n >= 3 && value.IsZero() && !sections[2].empty()) return RenderSection(sections[2], magnitude, false).text;
    std::size_t pick = 0;
    bool minus = negative;
    if (negative && n >= 2 && !sections[1].empty()) {
        pick = 1;
        minus = false;
    }
    Rendered r = RenderSection(sections[pick], magnitude, minus);
    // -0.3 with "0;(0)" gives 0 instead of (0), and 0.3 with "+0;-0;0" gives 0 instead of +0.
    if (r.zero && !value.IsZero()) {
        // A value that rounds to zero takes the zero section (or the first one).
        if (n >= 3 && !sections[2].empty()) return RenderSection(sections[2], Decimal{}, false).text;
        if (pick == 1) return RenderSection(sections[0], Decimal{}, false).text;
    }
    return r.text;
}

// Standard patterns are a letter and at most a few digits.
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    // At most three digits may follow the letter. A format that fails here, such as "D2x", is read
    // as a custom pattern.
    if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0])) || format.size() > 4) return false;
    // Tells a missing precision from a given zero: "N" shows two decimals, "N0" none.
    precision = -1;
    if (format.size() > 1) {
        int p = 0;
        for (char c : format.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            p = p * 10 + (c - '0');
        }
        precision = p;
    }
    letter = format[0];
    return true;
}

// isInteger: the value came from an integer; significant: when to switch to scientific.
std::string FormatDecimal(const Decimal& value, std::string_view format, bool isInteger, int significant,
                          std::int64_t asInteger) {
    char letter = 0;
    int precision = -1;
    // asInteger is read only for hexadecimal text of an integer; the other patterns work from
    // value.
    if (format.empty()) return General(value, significant);
    if (ParseStandard(format, letter, precision)) {
        switch (letter) {
            case 'N': case 'n': return Fixed(value, precision < 0 ? 2 : precision, true);
            case 'F': case 'f': return Fixed(value, precision < 0 ? 2 : precision, false);
            case 'D': case 'd': {
                Decimal d = value;
                RoundTo(d, 0);
                std::string whole = IntegerPart(d);
                if (whole.empty()) whole = "0";
                // Zeros go between sign and digits, and the sign is not counted: -7 with "D3"
                // gives -007.
                if (precision > static_cast<int>(whole.size())) whole.insert(0, static_cast<std::size_t>(precision) - whole.size(), '0');
                return Sign(d) + whole;
            }
            case 'X': case 'x': {
                std::int64_t v = asInteger;
                // A real number is rounded to a whole one first, so 255.4 with "X" gives FF.
                if (!isInteger) {
                    Decimal d = value;
                    RoundTo(d, 0);
                    v = std::atoll((Sign(d) + (IntegerPart(d).empty() ? "0" : IntegerPart(d))).c_str());
                }
                return Hex(v, precision, letter == 'X');
            }
            case 'P': case 'p': {
                Decimal d = value;
                // Times 100 by moving the point: 0.256 gives 25.60 %.
                d.intDigits += 2;
                return Fixed(d, precision < 0 ? 2 : precision, true) + " %";
            }
            case 'G': case 'g': case 'R': case 'r': {
                Decimal d = value;
                // Taking intDigits off makes RoundTo keep exactly precision digits. 1234.5 with
                // "G2" keeps 12, and since its exponent 3 is not below 2 it shows as 1.2E+03.
                if (precision > 0) RoundTo(d, precision - d.intDigits);
                return General(d, precision > 0 ? precision : significant);
            }
            default:
                Log::Warning("Number format '{}' is not known; the number is shown plainly.", format);
                return General(value, significant);
        }
    }
    return Custom(value, format);
}

template <class F>
std::string FormatReal(F value, std::string_view format, int significant) {
    // Has to come before FromReal, which needs digits and an exponent to read.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return FormatDecimal(FromReal(value), format, false, significant, 0);
}

}  // namespace

// The 15 does not cut digits; it is the exponent at which plain text turns scientific, so 1e15
// shows as 1E+15. For float the switch comes at 7.
std::string FormatNumber(double value, std::string_view format) { return FormatReal(value, format, 15); }
std::string FormatNumber(float value, std::string_view format) { return FormatReal(value, format, 7); }
// A 64-bit integer has at most 19 digits and so an exponent of at most 18: without a precision it
// never turns scientific.
std::string FormatNumber(std::int64_t value, std::string_view format) {
    return FormatDecimal(FromInteger(value), format, true, 19, value);
}

std::string ToText(double value) { return FormatNumber(value, ""); }
std::string ToText(float value) { return FormatNumber(value, ""); }

// The format counts for numbers only; truth values and strings ignore it.
std::string FormatArg::ToText(std::string_view format) const {
    struct Visitor {
        std::string_view format;
        std::string operator()(std::int64_t v) const { return FormatNumber(v, format); }
        std::string operator()(double v) const { return FormatNumber(v, format); }
        std::string operator()(float v) const { return FormatNumber(v, format); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{format}, value_);
}

namespace {
// Counts the bytes that do not continue a UTF-8 sequence, so a two-byte letter counts once.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

// A placeholder that cannot be filled is logged and copied as it stands, so a faulty pattern still
// gives text.
std::string FormatWith(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '}') {
            out.push_back('}');
            // A single closing brace is accepted as text, just like a doubled one.
            i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // The first closing brace ends the placeholder, so a format inside it cannot contain one.
        std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            Log::Warning("Text pattern '{}' has an unclosed placeholder.", pattern);
            out.append(pattern.substr(i));
            break;
        }
        std::string_view body = pattern.substr(i + 1, close - i - 1);
        std::string_view placeholder = pattern.substr(i, close - i + 1);
        // Moved on already here, so that each continue below goes on after the placeholder.
        i = close + 1;

        std::string_view format;
        // Split at the colon before looking for a comma, because the format may have commas of its
        // own: "{0:#,##0}" has no alignment.
        if (std::size_t colon = body.find(':'); colon != std::string_view::npos) {
            format = body.substr(colon + 1);
            body = body.substr(0, colon);
        }
        int alignment = 0;
        if (std::size_t comma = body.find(','); comma != std::string_view::npos) {
            std::string_view a = body.substr(comma + 1);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), alignment);
            // An alignment that is not a number, or does not fit an int, means no padding.
            if (ec != std::errc{}) alignment = 0;
            if (alignment > kMaxFormatWidth || alignment < -kMaxFormatWidth) {
                Log::Warning("Text pattern '{}' pads to {} characters; {} is the most.", pattern, alignment, kMaxFormatWidth);
                alignment = alignment > 0 ? kMaxFormatWidth : -kMaxFormatWidth;
            }
            body = body.substr(0, comma);
        }
        while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
        std::size_t index = 0;
        auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), index);
        // The index has to fill the whole body: "{0x}", "{ 0}" and "{-1}" are all refused.
        if (body.empty() || ec != std::errc{} || p != body.data() + body.size()) {
            Log::Warning("Text pattern '{}' has a placeholder without an index: {}", pattern, placeholder);
            out.append(placeholder);
            continue;
        }
        if (index >= args.size()) {
            Log::Warning("Text pattern '{}' names argument {} but has {}.", pattern, index, args.size());
            out.append(placeholder);
            continue;
        }
        std::string text = args[index].ToText(format);
        // A positive alignment pads in front, a negative one behind: "{0,6:F1}" with 2.5 puts
        // three spaces before it. Longer text is not cut.
        std::size_t width = static_cast<std::size_t>(std::abs(alignment));
        std::size_t length = CodePoints(text);
        if (length < width) {
            if (alignment > 0)
                text.insert(0, width - length, ' ');
            else
                text.append(width - length, ' ');
        }
        out += text;
    }
    return out;
}

namespace {

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // The Latin-1 letters lie 0x20 apart; 0xF7 is the division sign in their midst and has no
    // capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return U'I';
        if (c == 0x17F) return U'S';
        // Capitals and small letters alternate in this block. In these two runs the capital has
        // the odd code, so 0x13A gives 0x139; elsewhere it has the even one, so 0x101 gives 0x100.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    // Final sigma shares its capital with the ordinary one; subtracting 0x20 would give 0x3A2,
    // which is no letter.
    if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;
    // The accented Greek vowels keep no common distance to their capitals.
    switch (c) {
        case 0x3AC: return 0x386;
        case 0x3AD: return 0x388;
        case 0x3AE: return 0x389;
        case 0x3AF: return 0x38A;
        case 0x3CC: return 0x38C;
        case 0x3CD: return 0x38E;
        case 0x3CE: return 0x38F;
        default: break;
    }
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// The number of bytes follows from the size of the code: 0xC9 is below 0x800 and becomes C3 89.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

// The result is never longer than the input, so one reserve is enough: changed letters take two
// bytes at most, and a few, such as the dotless i, shrink to one.
std::string ToUpper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // char may be signed, and a byte from 0x80 up would then compare as negative and pass for
        // ASCII.
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b >= 'a' && b <= 'z' ? static_cast<char>(b - 0x20) : static_cast<char>(b));
            ++i;
            continue;
        }
        // Two-byte sequences cover every letter we change; longer ones pass through.
        if ((b & 0xE0) == 0xC0 && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
            // Five bits from the first byte and six from the second: C3 A9 gives 0xE9, which
            // UpperOf turns into 0xC9.
            char32_t c = (static_cast<char32_t>(b & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            AppendUtf8(out, UpperOf(c));
            i += 2;
            continue;
        }
        // Bytes of longer or broken sequences are copied one at a time, so malformed text keeps
        // them as they were.
        out.push_back(s[i]);
        ++i;
    }
    return out;
}

}  // namespace Duskreach::Engine
