#pragma once
// Wall-clock dates for daily rewards and records: a moment together with the local offset it
// was taken in. In JSON it is ISO 8601 local time with its offset,
// "2024-05-01T13:45:12.25+02:00" (fractions of up to seven digits, none when whole).
// This is calendar time, never game time: game rules take their time from engine/time.h.
#include "engine/save/json.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Duskreach::Engine {

struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;  // 100 ns ticks
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    std::int64_t ticks = 0;  // since 1970-01-01T00:00:00 UTC
    int offsetMinutes = 0;   // local offset east of UTC

    // A local date and time in the offset the system has at that moment.
    static DateTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second, int offsetMinutes);
    // "2024-05-01T13:45:12+02:00", "...Z", a date alone, or a time without offset (taken as
    // local); none when the text is no such date.
    static std::optional<DateTime> Parse(std::string_view text);
    std::string ToIso8601() const;

    // Calendar fields as seen in the moment's own offset.
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    int dayOfWeek() const;  // 0 Sunday .. 6 Saturday

    // Midnight of the same local day, same offset.
    DateTime Date() const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int days) const;
    double SecondsSince(const DateTime& earlier) const;
    // Whole local days from earlier's date to this one's date.
    int DaysSince(const DateTime& earlier) const;

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }

private:
    std::int64_t LocalTicks() const;
};

void to_json(Json& json, const DateTime& value);
void from_json(const Json& json, DateTime& value);

class LocalTime {
public:
    static DateTime Now();
    // Replaces the clock (tests, a day change on demand); an empty function restores it.
    static void SetClock(std::function<DateTime()> clock);
};

}  // namespace Duskreach::Engine
