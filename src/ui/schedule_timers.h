#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "app/interval_update.h"
#include "app/scheduler_host.h"
#include "app/timed_backup.h"

class QTimer;
class QWidget;

namespace kasaneru {
struct RunState;
}

namespace kasaneru::ui {

class GuiRunHost;
class MainActions;
class StatusPanels;

// The window's side of the two schedules: Timer1 (one tick a minute while the interval
// auto-update is on) and TimClock (once a second for the life of the program: the clock panel
// and the timed check), the commands that switch the auto-update on and off and the schedule
// report.
class ScheduleTimers : public QObject, private SchedulerHost {
    Q_OBJECT

public:
    static constexpr int kIntervalTickMilliseconds = 60000;
    static constexpr int kClockMilliseconds = 1000;

    struct Window {
        QWidget& window;
        QWidget& sources;
        QWidget& destination;
        StatusPanels& status;
        GuiRunHost& host;
        RunState& state;
        // RunPattern; returns when the run has ended.
        std::function<void(bool continuous)> runPattern;
    };

    ScheduleTimers(MainActions& actions, Window window, QObject* parent);

    QTimer& intervalTimer() { return *timer1_; }
    QTimer& clockTimer() { return *clock_; }
    bool intervalRunning() const { return interval_.running(); }
    const IntervalAutoUpdate& interval() const { return interval_; }

    // The window's copies of RegH + ":" + RegM and AccTime, taken at creation, at every
    // activation and after the options were confirmed.
    void setTimedSchedule(const std::string& timedTime, bool timedEnabled);
    const std::string& timedTime() const { return timedTime_; }
    bool timedEnabled() const { return timedEnabled_; }

public slots:
    void Action_jidou_koushinExecute();
    void Action_jidou_koushin_kaijyoExecute();
    void Action_timer_kakuninExecute();
    void Timer1Timer();
    void TimClockTimer();

private:
    // SchedulerHost
    void beep() override;
    void showMessage(MessageKind kind, const std::string& text) override;
    void showUnexpectedError(const std::string& text) override;
    void appendPaneLine(const std::string& line) override;
    void setClockText(const std::string& text) override;
    void setIntervalTimer(bool running) override;
    bool runInProgress() const override;
    void runPattern(bool continuous) override;

    MainActions& actions_;
    Window window_;
    QTimer* timer1_;
    QTimer* clock_;
    IntervalAutoUpdate interval_;
    TimedBackup timed_;
    std::string timedTime_ = "0:0";
    bool timedEnabled_ = false;
};

}  // namespace kasaneru::ui
