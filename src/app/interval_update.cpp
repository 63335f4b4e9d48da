/*
 * Runs the interval auto-update as a minute counter. switchOn checks TimeCnt, sets the count to 1
 * and starts the window's timer. Each tick advances the count and starts a run once the count
 * reaches TimeCnt. switchOff stops the timer. intervalBusy_ marks a run started here, and a firing
 * that comes during any run is skipped.
 */
#include "app/interval_update.h"

#include <exception>

namespace kasaneru {

void IntervalAutoUpdate::switchOn(const SettingsStore& store, SchedulerHost& host) {
    std::string text;
    try {
        text = store.read(settings::TimeCnt);
    } catch (const std::exception& error) {
        host.showUnexpectedError(error.what());
        return;
    }
    // A failed read goes to the general error box; a TimeCnt that is not an integer gets a warning
    // instead.
    int minutes = 0;
    try {
        minutes = toInteger(text, settings::TimeCnt.name);
    } catch (const SettingsError&) {
        host.beep();
        host.showMessage(MessageKind::Warning, kInvalidIntervalText);
        return;
    }
    // Zero or negative minutes leave the timer off, without any message.
    if (minutes <= 0) {
        return;
    }
    intervalCount_ = 1;
    running_ = true;
    host.setIntervalTimer(true);
}

void IntervalAutoUpdate::switchOff(SchedulerHost& host) {
    running_ = false;
    host.setIntervalTimer(false);
}

void IntervalAutoUpdate::tick(const SettingsStore& store, SchedulerHost& host) {
    if (!running_) {
        return;
    }
    int minutes = 0;
    bool updateNow = true;
    try {
        const std::string text = store.read(settings::TimeCnt);
        updateNow = store.read(settings::RBTnow);
        minutes = toInteger(text, settings::TimeCnt.name);
    } catch (const std::exception& error) {
        host.showUnexpectedError(error.what());
        return;
    }
    // With TimeCnt 3 and the count at 1, the first two ticks raise the count to 3 and the third
    // runs and resets it to 1, so a run comes every 3 minutes.
    if (minutes > intervalCount_) {
        ++intervalCount_;
        return;
    }
    intervalCount_ = 1;
    // An interval run is itself a run in progress; either way the firing is lost, not deferred.
    if (intervalBusy_ || host.runInProgress()) {
        host.appendPaneLine(kSkippedText);
        return;
    }
    // The guard clears intervalBusy_ when runPattern returns or throws.
    struct BusyWhile {
        bool& busy;
        explicit BusyWhile(bool& flag) : busy(flag) { busy = true; }
        ~BusyWhile() { busy = false; }
        BusyWhile(const BusyWhile&) = delete;
        BusyWhile& operator=(const BusyWhile&) = delete;
    } busy(intervalBusy_);
    // runPattern's argument is true when RBTnow is off.
    host.runPattern(!updateNow);
}

}  // namespace kasaneru
