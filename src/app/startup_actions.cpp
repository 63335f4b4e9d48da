/*
 * Runs the three start-up steps of window creation against a StartupTarget. Each step reads the
 * settings and, where AutoPat is on, loads the current pattern through the target itself before it
 * decides. The interval step switches the interval on and records that in the outcome. The timed
 * step either records the tray choice or trims the pattern. The backup step may run the pattern
 * and leaves the outcome alone.
 */
#include "app/startup_actions.h"

#include "app/list_validation.h"

namespace kasaneru {
namespace {

// An empty list on either side leaves the pattern untouched, with nothing scheduled or run.
bool bothListsHaveRows(const BackupPattern& pattern) {
    return !pattern.Sources.empty() && !pattern.DestinationRows.empty();
}

// Only called when both lists have rows.
bool firstRowsHavePaths(const BackupPattern& pattern) {
    // Only the first row of each list is checked, so an empty path further down does not stop a
    // run.
    return !pattern.Sources.front().Path.empty() && !pattern.DestinationRows.front().Path.empty();
}

void intervalAtStart(const StartupSettings& settings, StartupTarget& target,
                     StartupOutcome& outcome) {
    if (!settings.AutoBackup) {
        return;
    }
    if (settings.AutoPat) {
        target.loadCurrentPattern();
        BackupPattern& pattern = target.pattern();
        // AutoUpdateAtStart is set as soon as both lists have rows, even when an empty first path
        // keeps the interval from being switched on.
        if (bothListsHaveRows(pattern)) {
            outcome.AutoUpdateAtStart = true;
            if (firstRowsHavePaths(pattern)) {
                target.switchIntervalOn();
            } else {
                DropEmptyFirstRows(pattern);
            }
        }
    } else if (settings.RBTproNow) {
        // Continuous interval runs need no loaded pattern.
        outcome.AutoUpdateAtStart = true;
        target.switchIntervalOn();
    }
}

void timedAtStart(const StartupSettings& settings, StartupTarget& target, StartupOutcome& outcome) {
    if (settings.Boot) {
        // In Boot mode this step ends here, so neither its pattern load nor its trimming happens.
        outcome.StartInTray = settings.TrayResident();
        return;
    }
    if (settings.TimedEnabled() && settings.AutoPat) {
        target.loadCurrentPattern();
        BackupPattern& pattern = target.pattern();
        if (bothListsHaveRows(pattern)) {
            DropEmptyFirstRows(pattern);
        }
    }
}

void backupAtStart(const StartupSettings& settings, const StartupSwitches& switches,
                   StartupTarget& target) {
    if (!switches.StartupBackup) {
        return;
    }
    if (settings.AutoPat) {
        target.loadCurrentPattern();
        BackupPattern& pattern = target.pattern();
        if (bothListsHaveRows(pattern)) {
            if (firstRowsHavePaths(pattern)) {
                // StartupUpdateNow on (RBCnow, or "-s") gives runPattern(false), a non-continuous
                // run; "-sr" gives runPattern(true).
                target.runPattern(!switches.StartupUpdateNow);
            } else {
                DropEmptyFirstRows(pattern);
            }
        }
    } else if (settings.RBCproNow) {
        // Without AutoPat the start-up backup runs only when RBCproNow is on, and it is then
        // always continuous, whatever StartupUpdateNow says.
        target.runPattern(true);
    }
}

}  // namespace

StartupOutcome PerformStartupActions(const StartupSettings& settings,
                                     const StartupSwitches& switches, StartupTarget& target) {
    StartupOutcome outcome;
    // Only the first two steps fill the outcome.
    intervalAtStart(settings, target, outcome);
    timedAtStart(settings, target, outcome);
    backupAtStart(settings, switches, target);
    return outcome;
}

}  // namespace kasaneru
