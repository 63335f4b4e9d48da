#pragma once

#include <string>

#include "app/clock_text.h"
#include "app/scheduler_host.h"
#include "core/settings_store.h"

namespace kasaneru {

// The clock in the status bar and the timed backup ("指定した時刻にバックアップ実行"). The
// window's TimClock calls clockTick() once a second for the life of the program.
class TimedBackup {
public:
    // Our own line for a timed backup that falls while a run is under way.
    static constexpr const char* kSkippedText =
        "バックアップ実行中のため、指定時刻のバックアップをスキップしました。";

    // TimClockTimer. Shows ClockText(now). With `timedEnabled` (the window's copy of AccTime),
    // compares `timedTime` (RegH + ":" + RegM) with the clock text as texts, so "09:05" never
    // matches. On the first second of a matching minute it tests the weekday once: EDays (off
    // when missing) or today's weekday flag makes it due, and a due run starts continuous
    // unless RBTnow2. While a run is under way the due run is skipped with a pane line.
    // Settings that cannot be read go to the general error box.
    void clockTick(const ClockReading& now, const std::string& timedTime, bool timedEnabled,
                   const SettingsStore& store, SchedulerHost& host);

    // The timed run has fired (or the weekday was tested) during the current matching minute.
    bool TimedFired() const { return timedFired_; }

private:
    bool timedFired_ = false;
};

}  // namespace kasaneru
