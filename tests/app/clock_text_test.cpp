/*
 * Checks the two clock formats and LocalClock's split of a moment into local hour, minute and
 * weekday. ClockText pads minutes to two digits while StartupClockText pads neither; hours are
 * unpadded in both. LocalClock runs under fixed TZ values so the results do not depend on the
 * machine's zone.
 */
#include "app/clock_text.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kasaneru {
namespace {

TEST(ClockText, HoursWithoutAndMinutesWithLeadingZero) {
    struct Case {
        int hour, minute;
        std::string clock, startup;
    };
    const std::vector<Case> cases = {
        {0, 0, "0:00", "0:0"},      {9, 5, "9:05", "9:5"},      {9, 10, "9:10", "9:10"},
        {12, 30, "12:30", "12:30"}, {23, 59, "23:59", "23:59"}, {10, 0, "10:00", "10:0"},
    };
    for (const auto& c : cases) {
        // The third field does not show in either text.
        const ClockReading now{c.hour, c.minute, 1};
        EXPECT_EQ(ClockText(now), c.clock);
        EXPECT_EQ(StartupClockText(now), c.startup);
    }
}

// Sets the time zone for one test and puts the process's back afterwards.
class TimeZone {
public:
    // tzset makes the C library read the TZ just set; without it the earlier zone would stay in
    // use.
    explicit TimeZone(const char* zone) : env_("TZ", zone) { tzset(); }
    ~TimeZone() { tzset(); }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    test::ScopedEnv env_;
};

// Weekday counts from 1 for Sunday to 7 for Saturday, as the epoch's Thursday giving 5 shows. The
// JST-9 case crosses midnight, moving both the hour and the weekday.
TEST(LocalClock, LocalHourMinuteAndWeekdayWithSundayFirst) {
    struct Case {
        const char* zone;
        std::time_t moment;
        int hour, minute, weekday;
    };
    const std::vector<Case> cases = {
        {"UTC0", 0, 0, 0, 5},                         // Thursday 1970-01-01 00:00
        {"UTC0", 1700000000, 22, 13, 3},              // Tuesday 2023-11-14 22:13
        {"JST-9", 1700000000, 7, 13, 4},              // Wednesday 2023-11-15 07:13 in Tokyo
        {"UTC0", 1700000000 + 4 * 86400, 22, 13, 7},  // Saturday
        {"UTC0", 1700000000 + 5 * 86400, 22, 13, 1},  // Sunday
    };
    for (const auto& c : cases) {
        TimeZone zone(c.zone);
        const ClockReading now = LocalClock(c.moment);
        EXPECT_EQ(now.Hour, c.hour) << c.zone << " " << c.moment;
        EXPECT_EQ(now.Minute, c.minute) << c.zone << " " << c.moment;
        EXPECT_EQ(now.Weekday, c.weekday) << c.zone << " " << c.moment;
    }
}

}  // namespace
}  // namespace kasaneru
