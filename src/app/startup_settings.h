#pragma once

#include <string>

#include "app/startup_switches.h"
#include "core/settings_store.h"

namespace kasaneru {

// The settings window creation reads once, with its own defaults (BootAnim reads as off here,
// unlike at showing, activation and close).
struct StartupSettings {
    bool Boot = false;
    bool BootBackup = false;  // → StartupBackup
    bool AutoBackup = false;
    bool RBTproNow = false;
    bool Nof = true;  // → TrayResident
    bool Progress = true;
    bool ToolBar = true;
    bool ToolBar_Cap = true;
    bool StatusBar = true;
    bool AutoPat = true;
    std::string RegH = "0";
    std::string RegM = "0";
    std::string PatFile;   // default: the program folder + "Default_lite.kpt"
    bool AccTime = false;  // → TimedEnabled
    bool RBCnow = true;    // → StartupUpdateNow
    bool RBCproNow = false;
    bool Bootpatfile = false;
    bool BootAnim = false;
    bool BootAnim_ALPHA = true;

    std::string TimedTime() const;
    bool TimedEnabled() const { return AccTime; }
    bool TrayResident() const { return Nof; }
    // The window is made translucent-capable for the fade only when both animation flags are on.
    bool LayeredWindow() const { return BootAnim && BootAnim_ALPHA; }
    // The start-up backup as the settings choose it, before the command line has its say.
    StartupSwitches Switches() const;
};

// Reads the values in the order window creation reads them, so that a value of the wrong type
// stops the reading at the same place (SettingsError).
StartupSettings ReadStartupSettings(const SettingsStore& store);

// RegH + ":" + RegM, as stored: the timed check compares this text with the clock's.
std::string TimedTimeOf(const std::string& regH, const std::string& regM);

}  // namespace kasaneru
