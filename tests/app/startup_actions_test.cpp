/*
 * Tests PerformStartupActions. It takes the start-up settings, the command-line switches and a
 * target window. In order, it sets up the interval update, prepares a timed backup, and runs a
 * start-up backup, loading the pattern file into the window when a step uses the pattern.
 * RecordingStartupTarget traces each load, interval switch-on and run. The returned outcome says
 * whether the interval update was set at start and whether the window starts in the tray.
 */
#include "app/startup_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/recording_targets.h"

namespace kasaneru {
namespace {

using test::PatternOf;
using test::RecordingStartupTarget;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The settings of a case, as a set of names that are on; everything else is off, except AutoPat
// which is on unless "AutoPat off" is named.
StartupSettings settingsWith(const std::vector<std::string>& on) {
    // Nof and RBCnow are cleared here. Every other field keeps the default of StartupSettings
    // unless a name below turns it on; AutoPat can only be turned off.
    StartupSettings s;
    s.Nof = false;
    s.RBCnow = false;
    for (const auto& name : on) {
        // Each comparison sets at most its own flag, and a flag once on stays on; unknown names
        // change nothing.
        s.AutoBackup |= name == "AutoBackup";
        s.RBTproNow |= name == "RBTproNow";
        s.Boot |= name == "Boot";
        s.Nof |= name == "Nof";
        s.AccTime |= name == "AccTime";
        s.RBCproNow |= name == "RBCproNow";
        if (name == "AutoPat off") {
            s.AutoPat = false;
        }
    }
    return s;
}

// In the cases, updateNow true stands for -s and gives a single run, while false stands for -sr
// and gives a continuous run.
StartupSwitches switchesWith(bool backup, bool updateNow) {
    StartupSwitches s;
    s.StartupBackup = backup;
    s.StartupUpdateNow = updateNow;
    return s;
}

struct Case {
    const char* what;
    std::vector<std::string> on;
    StartupSwitches switches;
    BackupPattern file;
    std::vector<std::string> trace;
    bool autoUpdateAtStart;
    bool startInTray;
};

// Each case gives the settings that are on, the switches and the pattern file, then the expected
// trace and both outcome flags.
TEST(PerformStartupActions, WhatStartUpDoes) {
    const BackupPattern valid = PatternOf({"/home/u/docs/"}, {"/media/u/usb/bk"});
    const BackupPattern emptyFirstSource = PatternOf({"", "/home/u/docs/"}, {"/bk"});
    const BackupPattern noDestination = PatternOf({"/home/u/docs/"}, {});
    const StartupSwitches none;
    // As the cases show, AutoBackup with AutoPat loads the pattern and switches the interval on
    // only for valid lists. An empty first source row still reports the flag, while a missing
    // destination list does not. Without AutoPat there is no load, and the interval goes on only
    // with RBTproNow. Boot starts in the tray only with Nof. Without AutoPat, -s runs only with
    // RBCproNow, and then continuously.
    const std::vector<Case> cases = {
        {"nothing on", {}, none, valid, {}, false, false},
        {"interval at start", {"AutoBackup"}, none, valid, {"load", "interval on"}, true, false},
        {"interval: empty first row is dropped, the flag still set",
         {"AutoBackup"},
         none,
         emptyFirstSource,
         {"load"},
         true,
         false},
        {"interval: a list without rows",
         {"AutoBackup"},
         none,
         noDestination,
         {"load"},
         false,
         false},
        {"interval without a pattern, continuous",
         {"AutoBackup", "AutoPat off", "RBTproNow"},
         none,
         valid,
         {"interval on"},
         true,
         false},
        {"interval without a pattern, not continuous",
         {"AutoBackup", "AutoPat off"},
         none,
         valid,
         {},
         false,
         false},
        {"RBTproNow alone does nothing",
         {"RBTproNow", "AutoPat off"},
         none,
         valid,
         {},
         false,
         false},
        {"timed backup prepared", {"AccTime"}, none, valid, {"load"}, false, false},
        {"timed backup without AutoPat", {"AccTime", "AutoPat off"}, none, valid, {}, false, false},
        {"minimised to the tray", {"Boot", "Nof", "AccTime"}, none, valid, {}, false, true},
        {"minimised without a tray icon: shown normally",
         {"Boot", "AccTime"},
         none,
         valid,
         {},
         false,
         false},
        {"-s", {}, switchesWith(true, true), valid, {"load", "run single"}, false, false},
        {"-sr", {}, switchesWith(true, false), valid, {"load", "run continuous"}, false, false},
        {"start-up backup, first source row empty",
         {},
         switchesWith(true, true),
         emptyFirstSource,
         {"load"},
         false,
         false},
        {"start-up backup, no destination",
         {},
         switchesWith(true, true),
         noDestination,
         {"load"},
         false,
         false},
        {"-s without AutoPat and RBCproNow: nothing runs",
         {"AutoPat off"},
         switchesWith(true, true),
         valid,
         {},
         false,
         false},
        {"without AutoPat, RBCproNow runs the list",
         {"AutoPat off", "RBCproNow"},
         switchesWith(true, true),
         valid,
         {"run continuous"},
         false,
         false},
        {"all three, in order",
         {"AutoBackup", "AccTime"},
         switchesWith(true, true),
         valid,
         {"load", "interval on", "load", "load", "run single"},
         true,
         false},
    };
    // A fresh target per case keeps the window, file and trace from carrying over.
    for (const auto& c : cases) {
        RecordingStartupTarget target;
        target.file = c.file;
        const StartupOutcome outcome =
            PerformStartupActions(settingsWith(c.on), c.switches, target);
        EXPECT_EQ(target.trace, c.trace) << c.what;
        EXPECT_EQ(outcome.AutoUpdateAtStart, c.autoUpdateAtStart) << c.what;
        EXPECT_EQ(outcome.StartInTray, c.startInTray) << c.what;
    }
}

// The start-up backup clears the whole source list because its first row is empty, keeps the
// destination row and runs nothing.
TEST(PerformStartupActions, EmptyFirstSourceRowClearsTheSourceListAndRunsNothing) {
    RecordingStartupTarget target;
    target.file = PatternOf({"", "/home/u/docs/"}, {"/bk"});
    PerformStartupActions(settingsWith({}), switchesWith(true, true), target);
    EXPECT_THAT(target.trace, ElementsAre("load"));
    EXPECT_THAT(target.window.Sources, IsEmpty());
    EXPECT_EQ(target.window.DestinationRows.size(), 1u);
}

// With AccTime alone the window is loaded and the empty first destination row empties that list,
// while the sources stay.
TEST(PerformStartupActions, TimedPreparationDropsEmptyFirstRows) {
    RecordingStartupTarget target;
    target.file = PatternOf({"/home/u/docs/"}, {""});
    PerformStartupActions(settingsWith({"AccTime"}), StartupSwitches{}, target);
    EXPECT_EQ(target.window.Sources.size(), 1u);
    EXPECT_THAT(target.window.DestinationRows, IsEmpty());
}

}  // namespace
}  // namespace kasaneru
