#pragma once

#include <ctime>
#include <string>

namespace kasaneru {

// The local time as the schedules read it.
struct ClockReading {
    int Hour = 0;     // 0..23
    int Minute = 0;   // 0..59
    int Weekday = 1;  // 1 Sunday, 2 Monday, … 7 Saturday
};

// The local time of a moment.
ClockReading LocalClock(std::time_t moment);
// Now.
ClockReading LocalClock();

// "h:mm", the status bar clock that the timed check compares with the set time: 9:05, 0:00.
std::string ClockText(const ClockReading& now);

// "h:m", the first clock text the window shows before the clock timer's first tick: 9:5.
std::string StartupClockText(const ClockReading& now);

}  // namespace kasaneru
