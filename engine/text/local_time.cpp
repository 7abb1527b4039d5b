/*
 * Keeps a moment as 100-nanosecond UTC ticks since 1970 plus an offset in minutes, and derives the
 * calendar fields from the two on demand. LocalTicks adds the offset, then floor division splits
 * the sum into a day number and a time of day, and the day number becomes a date by integer
 * arithmetic. ISO 8601 text is parsed through FromParts when it names an offset and through
 * FromLocal when it doesn't, so the latter depends on the machine's time zone. LocalTime::Now asks
 * a replaceable process-wide clock first and the system clock otherwise.
 */
#include "engine/text/local_time.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace Duskreach::Engine {
namespace {

// Rounds towards negative infinity, where plain division rounds towards zero. Moments before 1970
// need this: -1 / 7 gives 0, but FloorDiv(-1, 7) is -1 and FloorMod(-1, 7) is 6.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the very end.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: 1 January has month index 10, so (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. 1970-01-01 gives era 4 and doe 135080, and 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, through the same March-based year. Day 0 gives yoe 369, doy 306
// and mp 10, which is January, so the year moves from 1969 to 1970.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// The offset in force at that very moment, so summer and winter can give different results.
int SystemOffsetMinutes(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

std::function<DateTime()>& Clock() {
    static std::function<DateTime()> clock;
    return clock;
}

// Accepts ASCII digits only, so a sign or space fails. The length is tested before any character
// is read; after a failure, out may hold a partial number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int offsetMinutes) {
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::int64_t local = days * kTicksPerDay + (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
    // The parts are wall-clock time, so the offset is subtracted to reach UTC: 12:00 at +120 is
    // stored as 10:00.
    return {local - static_cast<std::int64_t>(offsetMinutes) * 60 * kTicksPerSecond, offsetMinutes};
}

DateTime DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative value makes mktime work out itself whether daylight saving applies on that date.
    parts.tm_isdst = -1;
    std::time_t t = std::mktime(&parts);
    return {static_cast<std::int64_t>(t) * kTicksPerSecond, SystemOffsetMinutes(t)};
}

std::int64_t DateTime::LocalTicks() const { return ticks + static_cast<std::int64_t>(offsetMinutes) * 60 * kTicksPerSecond; }

int DateTime::year() const { return CivilFromDays(FloorDiv(LocalTicks(), kTicksPerDay)).year; }
int DateTime::month() const { return CivilFromDays(FloorDiv(LocalTicks(), kTicksPerDay)).month; }
int DateTime::day() const { return CivilFromDays(FloorDiv(LocalTicks(), kTicksPerDay)).day; }
int DateTime::hour() const { return static_cast<int>(FloorMod(LocalTicks(), kTicksPerDay) / (3600 * kTicksPerSecond)); }
int DateTime::minute() const { return static_cast<int>(FloorMod(LocalTicks(), 3600 * kTicksPerSecond) / (60 * kTicksPerSecond)); }
int DateTime::second() const { return static_cast<int>(FloorMod(LocalTicks(), 60 * kTicksPerSecond) / kTicksPerSecond); }
int DateTime::millisecond() const { return static_cast<int>(FloorMod(LocalTicks(), kTicksPerSecond) / 10'000); }
// Sunday is 0, so day 0 gives 4 and the day before it gives 3.
int DateTime::dayOfWeek() const {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(FloorMod(FloorDiv(LocalTicks(), kTicksPerDay) + 4, 7));
}

DateTime DateTime::Date() const {
    // Removes the local time of day from the UTC ticks, which leaves local midnight under the same
    // offset.
    return {ticks - FloorMod(LocalTicks(), kTicksPerDay), offsetMinutes};
}

DateTime DateTime::AddSeconds(double seconds) const {
    return {ticks + static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond))), offsetMinutes};
}

// Adds days of fixed length and keeps the offset, even across a daylight saving change.
DateTime DateTime::AddDays(int days) const { return {ticks + days * kTicksPerDay, offsetMinutes}; }

double DateTime::SecondsSince(const DateTime& earlier) const {
    return static_cast<double>(ticks - earlier.ticks) / static_cast<double>(kTicksPerSecond);
}

// Counts midnights crossed, not full 24-hour spans: 23:59 to 00:01 the next day is 1. Each side
// uses its own offset.
int DateTime::DaysSince(const DateTime& earlier) const {
    return static_cast<int>(FloorDiv(LocalTicks(), kTicksPerDay) - FloorDiv(earlier.LocalTicks(), kTicksPerDay));
}

std::string DateTime::ToIso8601() const {
    std::int64_t local = LocalTicks();
    Civil date = CivilFromDays(FloorDiv(local, kTicksPerDay));
    std::int64_t fraction = FloorMod(local, kTicksPerSecond);
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.year, date.month, date.day, hour(),
                                   minute(), second());
    if (fraction != 0) {
        // Padding to seven digits keeps the leading zeros: 50000 ticks become "0050000", then
        // ".005" once trimmed.
        std::string digits = fmt::format("{:07}", fraction);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    int offset = offsetMinutes;
    // The sign is written before abs, since dividing -30 by 60 would lose it; the result is
    // "-00:30".
    text += offset < 0 ? '-' : '+';
    offset = std::abs(offset);
    text += fmt::format("{:02}:{:02}", offset / 60, offset % 60);
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
        !Digits(text, 8, 2, d))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
    std::size_t i = 10;
    std::int64_t fraction = 0;
    if (i < text.size()) {
        if ((text[i] != 'T' && text[i] != ' ') || !Digits(text, i + 1, 2, h) || text.size() < i + 9 ||
            text[i + 3] != ':' || !Digits(text, i + 4, 2, mi) || text[i + 6] != ':' || !Digits(text, i + 7, 2, s))
            return std::nullopt;
        // Second 60 passes as a leap second and rolls over into the next minute.
        if (h > 23 || mi > 59 || s > 60) return std::nullopt;
        i += 9;
        if (i < text.size() && text[i] == '.') {
            ++i;
            int count = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Digits past the seventh are finer than a tick and are skipped. Shorter fractions
                // are scaled up below: ".5" becomes 5000000.
                if (count < 7) {
                    fraction = fraction * 10 + (text[i] - '0');
                    ++count;
                }
                ++i;
            }
            if (count == 0) return std::nullopt;
            for (; count < 7; ++count) fraction *= 10;
        }
    }
    // Without a zone the text means the machine's local time; a bare date becomes local midnight.
    if (i == text.size()) {
        DateTime local = FromLocal(y, mo, d, h, mi, s);
        local.ticks += fraction;
        return local;
    }
    int offset = 0;
    if (text[i] == 'Z' && i + 1 == text.size()) {
        offset = 0;
    } else if (text[i] == '+' || text[i] == '-') {
        int oh = 0, om = 0;
        std::size_t rest = text.size() - i - 1;
        // Accepts "+05:30", "+0530" and "+05". The conditions themselves fill oh and om, so the
        // branches are empty.
        if (rest == 5 && text[i + 3] == ':' && Digits(text, i + 1, 2, oh) && Digits(text, i + 4, 2, om)) {
        } else if (rest == 4 && Digits(text, i + 1, 2, oh) && Digits(text, i + 3, 2, om)) {
        } else if (rest == 2 && Digits(text, i + 1, 2, oh)) {
        } else {
            return std::nullopt;
        }
        if (oh > 14 || om > 59) return std::nullopt;
        offset = (oh * 60 + om) * (text[i] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    DateTime result = FromParts(y, mo, d, h, mi, s, offset);
    result.ticks += fraction;
    return result;
}

void to_json(Json& json, const DateTime& value) { json = value.ToIso8601(); }

void from_json(const Json& json, DateTime& value) {
    // The type is tested first because get_ref needs a string. On either error value keeps its old
    // content.
    if (!json.is_string()) throw JsonError("", std::string("expected a date text but found ") + json.type_name());
    std::optional<DateTime> parsed = DateTime::Parse(json.get_ref<const std::string&>());
    if (!parsed) throw JsonError("", "'" + json.get<std::string>() + "' is not an ISO 8601 date");
    value = *parsed;
}

DateTime LocalTime::Now() {
    if (Clock()) return Clock()();
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::int64_t ticks = static_cast<std::int64_t>(now.tv_sec) * DateTime::kTicksPerSecond + now.tv_nsec / 100;
    return {ticks, SystemOffsetMinutes(now.tv_sec)};
}

// An empty function brings the system clock back, because Now tests for one.
void LocalTime::SetClock(std::function<DateTime()> clock) { Clock() = std::move(clock); }

}  // namespace Duskreach::Engine
