#pragma once

namespace kasaneru {

// The window's flags that decide how the program ends after a run and on closing. All false at
// start; the command line sets the first three.
struct ExitFlags {
    bool ExitAfterRun = false;         // -s, -sr: end after the run as if PgEnd were on
    bool ShutdownAfterRun = false;     // -e: shut down after the run without a question
    bool LogoffWithoutAsking = false;  // -l: with WinLogoff, log off without a question
    bool ExitConfirmed = false;        // the close was asked for by the after-run actions
    bool SkipWindowSave = false;       // the window settings are already stored
    bool ShutdownDeclined = false;     // the user refused the shutdown; never cleared
    bool SettingsDeleted = false;      // the settings were deleted: close without storing
};

}  // namespace kasaneru
