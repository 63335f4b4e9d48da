#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/scheduler_host.h"

namespace kasaneru::test {

// Records what the schedules do to the window, in order, in `trace`: "beep", "message: <text>",
// "error: <text>", "pane: <line>", "timer on", "timer off", "run single", "run continuous".
// Clock texts go to `clock` only, since they come every second.
class RecordingSchedulerHost : public SchedulerHost {
public:
    void beep() override { trace.push_back("beep"); }
    void showMessage(MessageKind kind, const std::string& text) override {
        kinds.push_back(kind);
        trace.push_back("message: " + text);
    }
    void showUnexpectedError(const std::string& text) override {
        trace.push_back("error: " + text);
    }
    void appendPaneLine(const std::string& line) override { trace.push_back("pane: " + line); }
    void setClockText(const std::string& text) override { clock.push_back(text); }
    void setIntervalTimer(bool on) override { trace.push_back(on ? "timer on" : "timer off"); }
    bool runInProgress() const override { return running; }
    void runPattern(bool continuous) override {
        trace.push_back(continuous ? "run continuous" : "run single");
        if (duringRun) {
            running = true;
            duringRun();
            running = false;
        }
    }

    bool running = false;
    // Called inside a run (with runInProgress() true), to let timers fire during it.
    std::function<void()> duringRun;

    std::vector<std::string> trace;
    std::vector<std::string> clock;
    std::vector<MessageKind> kinds;
};

}  // namespace kasaneru::test
