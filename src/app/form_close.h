#pragma once

#include "app/after_run_host.h"
#include "app/exit_flags.h"
#include "core/settings_store.h"
#include "run/companion_library.h"

namespace kasaneru {

// The settings the close handler reads at every close (BootAnim reads as on here).
struct CloseSettings {
    bool BootBackup = false;
    bool WinEnd = false;
    bool HardOff = false;
    bool DigChk = true;
    bool BootAnim = true;
    bool BootAnim_ALPHA = true;
};

CloseSettings ReadCloseSettings(const SettingsStore& store);

enum class CloseAnimation { None, Zoom, Fade };

struct CloseDecision {
    bool closes = false;  // false: the close is cancelled and the window stays
    CloseAnimation animation = CloseAnimation::None;
};

// FormClose, for any close of the main window (the exit command, the close box, the after-run
// close). Saves a modified pattern first. A close the user asked for is confirmed (placed) only
// when DigChk is off; one asked for by a run (ExitConfirmed) ends the program at once with
// BootBackup off or after -s/-sr, and otherwise asks to end and, when that is refused and WinEnd
// is on, asks to shut down instead: Yes shuts down, No keeps the program open and sets
// ShutdownDeclined. After the settings were deleted nothing is asked or stored.
// Settings that cannot be read are shown in the general error box and the close goes ahead
// without storing anything, so a damaged settings file can never keep the program open.
CloseDecision FormClose(const SettingsStore& store, ExitFlags& flags, AfterRunHost& host,
                        CompanionLibrary& library);

}  // namespace kasaneru
