#pragma once

#include "app/pattern_loader.h"
#include "app/startup_settings.h"
#include "app/startup_switches.h"

namespace kasaneru {

// What the start-up actions act on: the pattern, the interval switch-on command and the run.
class StartupTarget : public PatternLoader {
public:
    // Action_jidou_koushinExecute.
    virtual void switchIntervalOn() = 0;
    // RunPattern; the start-up backup runs to its end before the window is first shown.
    virtual void runPattern(bool continuous) = 0;
};

struct StartupOutcome {
    // The interval auto-update was switched on by start-up (ValidateLists reads it).
    bool AutoUpdateAtStart = false;
    // Boot with the tray icon: the window stays hidden and the program starts in the tray.
    bool StartInTray = false;
};

// The last steps of window creation, in order: the interval auto-update at start, the timed
// backup's preparation, the start-up backup. `switches` is the state after the command line.
// A pattern whose first row has no path is never run or scheduled; the empty rows are dropped.
StartupOutcome PerformStartupActions(const StartupSettings& settings,
                                     const StartupSwitches& switches, StartupTarget& target);

}  // namespace kasaneru
