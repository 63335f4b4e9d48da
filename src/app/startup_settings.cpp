/*
 * Fills StartupSettings from the settings store, and derives from it the timed-time text and the
 * switch state that the command-line parser starts from.
 */
#include "app/startup_settings.h"

namespace kasaneru {

std::string StartupSettings::TimedTime() const {
    return TimedTimeOf(RegH, RegM);
}

StartupSwitches StartupSettings::Switches() const {
    StartupSwitches switches;
    // These two only seed the state: ParseCommandLine can still turn on a start-up backup that
    // BootBackup leaves off.
    switches.StartupBackup = BootBackup;
    switches.StartupUpdateNow = RBCnow;
    return switches;
}

StartupSettings ReadStartupSettings(const SettingsStore& store) {
    // A read that throws ends the function, so no partly filled struct is ever returned.
    StartupSettings read;
    read.Boot = store.read(settings::Boot);
    read.BootBackup = store.read(settings::BootBackup);
    read.AutoBackup = store.read(settings::AutoBackup);
    read.RBTproNow = store.read(settings::RBTproNow);
    read.Nof = store.read(settings::Nof);
    read.Progress = store.read(settings::Progress);
    read.ToolBar = store.read(settings::ToolBar);
    read.ToolBar_Cap = store.read(settings::ToolBar_Cap);
    read.StatusBar = store.read(settings::StatusBar);
    read.AutoPat = store.read(settings::AutoPat);
    read.RegH = store.read(settings::RegH);
    read.RegM = store.read(settings::RegM);
    read.PatFile = store.read(settings::PatFile);
    read.AccTime = store.read(settings::AccTime);
    read.RBCnow = store.read(settings::RBCnow);
    read.RBCproNow = store.read(settings::RBCproNow);
    read.Bootpatfile = store.read(settings::Bootpatfile);
    read.BootAnim = store.read(settings::BootAnim);
    read.BootAnim_ALPHA = store.read(settings::BootAnim_ALPHA);
    return read;
}

std::string TimedTimeOf(const std::string& regH, const std::string& regM) {
    // No padding is added: RegH "9" and RegM "5" give "9:5".
    return regH + ":" + regM;
}

}  // namespace kasaneru
