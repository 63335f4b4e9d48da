/*
 * Drives the window's two timers and the three schedule commands, and serves as the SchedulerHost
 * for IntervalAutoUpdate and TimedBackup. It forwards their beeps, messages, errors and pane lines
 * to the GuiRunHost, and their clock text to the status panel. Each tick and each command opens a
 * new SettingsStore, so it reads the current settings. Any std::exception is caught and shown as
 * an unexpected error instead of leaving the slot. The clock timer starts in the constructor.
 * Timer1 is started and stopped through setIntervalTimer, which the interval logic reaches through
 * this host.
 */
#include "ui/schedule_timers.h"

#include <QAction>
#include <QTimer>
#include <QWidget>

#include "app/clock_text.h"
#include "app/schedule_report.h"
#include "core/settings_store.h"
#include "engine/run_state.h"
#include "ui/gui_run_host.h"
#include "ui/main_actions.h"
#include "ui/status_panels.h"

namespace kasaneru::ui {

// Both timers are parented to this object, so they stop and are deleted with it.
ScheduleTimers::ScheduleTimers(MainActions& actions, Window window, QObject* parent)
    : QObject(parent),
      actions_(actions),
      window_(std::move(window)),
      timer1_(new QTimer(this)),
      clock_(new QTimer(this)) {
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(kIntervalTickMilliseconds);
    clock_->setObjectName(QStringLiteral("TimClock"));
    clock_->setInterval(kClockMilliseconds);
    connect(timer1_, &QTimer::timeout, this, &ScheduleTimers::Timer1Timer);
    connect(clock_, &QTimer::timeout, this, &ScheduleTimers::TimClockTimer);
    connect(actions["Action_jidou_koushin"], &QAction::triggered, this,
            &ScheduleTimers::Action_jidou_koushinExecute);
    connect(actions["Action_jidou_koushin_kaijyo"], &QAction::triggered, this,
            &ScheduleTimers::Action_jidou_koushin_kaijyoExecute);
    connect(actions["Action_timer_kakunin"], &QAction::triggered, this,
            &ScheduleTimers::Action_timer_kakuninExecute);
    // The clock runs from creation on, so the clock panel and the timed check work whether or not
    // the interval auto-update is on.
    clock_->start();
}

// This only stores copies; the next TimClockTimer tick, at most a second later, checks against
// them.
void ScheduleTimers::setTimedSchedule(const std::string& timedTime, bool timedEnabled) {
    timedTime_ = timedTime;
    timedEnabled_ = timedEnabled;
}

void ScheduleTimers::Action_jidou_koushinExecute() {
    // The store is opened inside: an unreadable file reaches the error box through the host.
    try {
        const SettingsStore store;
        interval_.switchOn(store, *this);
    } catch (const std::exception& error) {
        showUnexpectedError(error.what());
    }
}

void ScheduleTimers::Action_jidou_koushin_kaijyoExecute() {
    interval_.switchOff(*this);
}

void ScheduleTimers::Action_timer_kakuninExecute() {
    try {
        const SettingsStore store;
        ScheduleReport(store, interval_, timedTime_, *this);
    } catch (const std::exception& error) {
        showUnexpectedError(error.what());
    }
}

// One minute has passed since the start or the last tick; interval_ decides from the store whether
// a run is due.
void ScheduleTimers::Timer1Timer() {
    try {
        const SettingsStore store;
        interval_.tick(store, *this);
    } catch (const std::exception& error) {
        showUnexpectedError(error.what());
    }
}

void ScheduleTimers::TimClockTimer() {
    try {
        const SettingsStore store;
        timed_.clockTick(LocalClock(), timedTime_, timedEnabled_, store, *this);
    } catch (const std::exception& error) {
        showUnexpectedError(error.what());
    }
}

void ScheduleTimers::beep() {
    window_.host.beep();
}

void ScheduleTimers::showMessage(MessageKind kind, const std::string& text) {
    window_.host.showMessage(kind, text);
}

void ScheduleTimers::showUnexpectedError(const std::string& text) {
    window_.host.showUnexpectedError(text);
}

void ScheduleTimers::appendPaneLine(const std::string& line) {
    window_.host.appendPaneLine(line);
}

void ScheduleTimers::setClockText(const std::string& text) {
    window_.status.setPanelText(StatusPanels::Clock, QString::fromStdString(text));
}

void ScheduleTimers::setIntervalTimer(bool running) {
    if (running) {
        // start with an interval restarts the countdown, so the first tick comes a full minute
        // after switching on.
        timer1_->start(kIntervalTickMilliseconds);
    } else {
        timer1_->stop();
        // Stopping hands the source and destination lists back to the user by enabling them again.
        window_.sources.setEnabled(true);
        window_.destination.setEnabled(true);
    }
    // While the auto-update runs, options, the wizard and switch-on are disabled and only
    // switch-off is enabled; stopping reverses all four.
    actions_["Action_option"]->setEnabled(!running);
    actions_["Action_backup_wiz"]->setEnabled(!running);
    actions_["Action_jidou_koushin"]->setEnabled(!running);
    actions_["Action_jidou_koushin_kaijyo"]->setEnabled(running);
}

bool ScheduleTimers::runInProgress() const {
    return window_.state.RunInProgress;
}

void ScheduleTimers::runPattern(bool continuous) {
    window_.runPattern(continuous);
}

}  // namespace kasaneru::ui
