/*
 * Turns a moment into the local hour, minute and weekday, and formats the two clock texts from
 * them.
 */
#include "app/clock_text.h"

namespace kasaneru {

ClockReading LocalClock(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    // tm_wday counts Sunday as 0, so adding 1 gives 1 for Sunday through 7 for Saturday.
    return ClockReading{local.tm_hour, local.tm_min, local.tm_wday + 1};
}

ClockReading LocalClock() {
    return LocalClock(std::time(nullptr));
}

std::string ClockText(const ClockReading& now) {
    const std::string minutes = std::to_string(now.Minute);
    // Only the minutes are padded: 9 h 5 min gives "9:05", and the hour is never padded.
    return std::to_string(now.Hour) + ":" + (minutes.size() < 2 ? "0" + minutes : minutes);
}

std::string StartupClockText(const ClockReading& now) {
    return std::to_string(now.Hour) + ":" + std::to_string(now.Minute);
}

}  // namespace kasaneru
