#pragma once

#include <string>

#include "core/pattern_host.h"

namespace kasaneru {

// What the two schedules need of the main window. The names and signatures match those of the
// run's host where the window implements both, so one method serves both.
class SchedulerHost {
public:
    virtual ~SchedulerHost() = default;

    // The warning beep that precedes a refusal.
    virtual void beep() = 0;
    virtual void showMessage(MessageKind kind, const std::string& text) = 0;
    // The general error box.
    virtual void showUnexpectedError(const std::string& text) = 0;
    virtual void appendPaneLine(const std::string& line) = 0;

    // Status bar panel 3.
    virtual void setClockText(const std::string& text) = 0;
    // Timer1 at 60000 ms (running) or stopped, with the commands that go with it: while it runs
    // Action_option, Action_backup_wiz and Action_jidou_koushin are disabled and
    // Action_jidou_koushin_kaijyo enabled; when it stops the two lists, Action_option,
    // Action_backup_wiz and Action_jidou_koushin are enabled and Action_jidou_koushin_kaijyo
    // disabled.
    virtual void setIntervalTimer(bool running) = 0;

    virtual bool runInProgress() const = 0;
    // RunPattern; returns when the run has ended.
    virtual void runPattern(bool continuous) = 0;
};

}  // namespace kasaneru
