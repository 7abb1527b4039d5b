/*
 * Checks a date type that pairs a moment, counted in ticks, with an offset from UTC in minutes.
 * Calendar fields, day arithmetic and ISO 8601 text are all read through that offset, and the text
 * form is also what goes into JSON and back. The clock behind the current time can be replaced for
 * the whole process, so the test that does so restores it.
 */
#include "engine/text/local_time.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

TEST(LocalTimeTest, CalendarFieldsFollowTheOffset) {
    DateTime d = DateTime::FromParts(2024, 2, 29, 23, 30, 15, 60);
    EXPECT_EQ(d.year(), 2024);
    EXPECT_EQ(d.month(), 2);
    EXPECT_EQ(d.day(), 29);
    EXPECT_EQ(d.hour(), 23);
    EXPECT_EQ(d.minute(), 30);
    EXPECT_EQ(d.second(), 15);
    EXPECT_EQ(d.dayOfWeek(), 4);  // a Thursday
    // The same moment seen from UTC is an hour earlier.
    DateTime utc{d.ticks, 0};
    EXPECT_EQ(utc.hour(), 22);

    DateTime midnight = d.Date();
    EXPECT_EQ(midnight.ToIso8601(), "2024-02-29T00:00:00+01:00");
    EXPECT_EQ(d.AddSeconds(45 * 60).ToIso8601(), "2024-03-01T00:15:15+01:00");
    EXPECT_EQ(d.AddDays(1).DaysSince(d), 1);
    EXPECT_EQ(d.AddSeconds(60 * 60).DaysSince(d), 1);  // past midnight: a new day
    EXPECT_DOUBLE_EQ(d.AddSeconds(90).SecondsSince(d), 90.0);
    EXPECT_EQ(DateTime::FromParts(1969, 12, 31, 23, 59, 59, 0).ToIso8601(), "1969-12-31T23:59:59+00:00");
}

TEST(LocalTimeTest, ParsesTheFormsSavesContain) {
    struct Case {
        const char* text;
        const char* iso;
    };
    for (Case c : {Case{"2024-05-01T13:45:12.1234567+02:00", "2024-05-01T13:45:12.1234567+02:00"},
                   Case{"2024-05-01T13:45:12Z", "2024-05-01T13:45:12+00:00"},
                   Case{"2024-05-01T13:45:12.5-0330", "2024-05-01T13:45:12.5-03:30"},
                   Case{"2024-05-01T13:45:12.123456789+00:00", "2024-05-01T13:45:12.1234567+00:00"}}) {
        auto d = DateTime::Parse(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->ToIso8601(), c.iso);
    }
    // A date alone means midnight. The fields are compared here, as the ISO text would also
    // contain an offset.
    auto local = DateTime::Parse("2024-05-01");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->hour(), 0);
    EXPECT_EQ(local->day(), 1);
    // The seconds are required, and an offset needs more than a single digit.
    for (const char* bad : {"", "2024-13-01", "2024-05-01T25:00:00Z", "2024-05-01T10:00:00+2", "tomorrow", "2024-05-01T10:00"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST(LocalTimeTest, NowComesFromTheReplaceableClock) {
    DateTime fixed = DateTime::FromParts(2030, 1, 1, 8, 0, 0, 0);
    LocalTime::SetClock([fixed] { return fixed; });
    EXPECT_EQ(LocalTime::Now(), fixed);
    // A null clock brings the real one back; without this the fixed date would reach later tests.
    LocalTime::SetClock(nullptr);
    EXPECT_GT(LocalTime::Now().year(), 2020);
}

TEST(LocalTimeTest, DatesAreLocalIso8601WithOffsetInJson) {
    DateTime d = DateTime::FromParts(2024, 5, 1, 13, 45, 12, 120);
    // Ten million ticks make a second, so this adds 0.25 s.
    d.ticks += 2'500'000;  // a quarter second
    EXPECT_EQ(Json(d).dump(), R"("2024-05-01T13:45:12.25+02:00")");
    DateTime back = Json(d).get<DateTime>();
    EXPECT_EQ(back, d);
    EXPECT_EQ(back.offsetMinutes, 120);
    EXPECT_EQ(Json(DateTime::FromParts(1999, 12, 31, 23, 0, 0, -330)).dump(), R"("1999-12-31T23:00:00-05:30")");

    DateTime out;
    // Text that is no date and a value that is no string both give false rather than an exception.
    EXPECT_FALSE(FromJson(Json("yesterday"), out));
    EXPECT_FALSE(FromJson(Json(12), out));
}

}  // namespace
}  // namespace Duskreach::Engine
