#pragma once

#include <functional>
#include <string>
#include <utility>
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
            // Taken out first: a nested run inside the hook gets none.
            const auto hook = std::move(duringRun);
            duringRun = nullptr;
            running = markRunning;
            hook();
            running = false;
        }
    }

    bool running = false;
    // Called inside the next run, to let timers fire during it; runInProgress() answers
    // `markRunning` meanwhile (false: the run is still preparing and has not set RunInProgress
    // yet).
    std::function<void()> duringRun;
    bool markRunning = true;

    std::vector<std::string> trace;
    std::vector<std::string> clock;
    std::vector<MessageKind> kinds;
};

}  // namespace kasaneru::test
