#include "app/timed_backup.h"

#include <exception>

namespace kasaneru {
namespace {

// Indexed by the weekday number less one: Sunday first.
constexpr const FlagSetting* kWeekdayFlags[] = {&settings::Sun, &settings::Mon, &settings::Tue,
                                                &settings::Wed, &settings::Thu, &settings::Fri,
                                                &settings::Sat};

}  // namespace

void TimedBackup::clockTick(const ClockReading& now, const std::string& timedTime,
                            bool timedEnabled, const SettingsStore& store, SchedulerHost& host) {
    const std::string clock = ClockText(now);
    host.setClockText(clock);
    if (!timedEnabled) {
        return;
    }
    if (timedTime != clock) {
        timedFired_ = false;
        return;
    }
    if (timedFired_) {
        return;
    }
    // Set before the weekday test, so a day that is not due is tested once per minute too.
    timedFired_ = true;

    bool due = false;
    bool updateNow = true;
    try {
        const bool everyDay = store.read(settings::EDays);
        bool days[7] = {};
        for (int i = 0; i < 7; ++i) {
            days[i] = store.read(*kWeekdayFlags[i]);
        }
        const bool today = now.Weekday >= 1 && now.Weekday <= 7 && days[now.Weekday - 1];
        due = everyDay || today;
        if (due) {
            // Stored as "RBTNow2"; value names compare without regard to case.
            updateNow = store.read(settings::RBTNow2);
        }
    } catch (const std::exception& error) {
        host.showUnexpectedError(error.what());
        return;
    }
    if (!due) {
        return;
    }
    if (host.runInProgress()) {
        host.appendPaneLine(kSkippedText);
        return;
    }
    host.runPattern(!updateNow);
}

}  // namespace kasaneru
