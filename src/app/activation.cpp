/*
 * Reads the settings the window re-reads on activation and reloads the pattern from them.
 * ReadActivationSettings takes each value from the store and turns Buff_IDX into a byte count
 * through FixedBufferSize. ReloadOnActivation then uses those settings and the window's flags to
 * decide between two paths: reload the current pattern file and validate its lists, or empty the
 * lists.
 */
#include "app/activation.h"

#include "app/list_validation.h"
#include "app/startup_settings.h"

namespace kasaneru {
namespace {

void loadAndValidate(const ActivationSettings& settings, ActivationFlags& flags,
                     PatternLoader& loader) {
    // Without a folder there is no file to read, but the lists already in memory are still
    // validated.
    if (!loader.pattern().PatternFolder.empty()) {
        loader.loadCurrentPattern();
    }
    ValidateLists(loader.pattern(), settings.AutoBackup, flags.AutoUpdateAtStart);
}

}  // namespace

std::string ActivationSettings::TimedTime() const {
    return TimedTimeOf(RegH, RegM);
}

ActivationSettings ReadActivationSettings(const SettingsStore& store) {
    ActivationSettings read;
    read.AutoBackup = store.read(settings::AutoBackup);
    read.RegH = store.read(settings::RegH);
    read.RegM = store.read(settings::RegM);
    read.AccTime = store.read(settings::AccTime);
    read.AutoPat = store.read(settings::AutoPat);
    read.BootAnim = store.read(settings::BootAnimShow);
    read.BootAnim_ALPHA = store.read(settings::BootAnim_ALPHA);
    read.Buff_flg = store.read(settings::Buff_flg);
    read.FixedBufferSize = FixedBufferSize(store.read(settings::Buff_IDX));
    return read;
}

int FixedBufferSize(const std::string& buffIdx) {
    // toInteger throws on text that is not an integer, so the default covers only integers outside
    // 1..3; "0" and "7" both give 8192.
    switch (toInteger(buffIdx, settings::Buff_IDX.name)) {
        case 1:
            return 4096;
        case 2:
            return 2048;
        case 3:
            return 1024;
        default:
            return 8192;
    }
}

void ReloadOnActivation(const ActivationSettings& settings, ActivationFlags& flags,
                        PatternLoader& loader) {
    // While a run is under way nothing is touched, not even the lists' validation.
    if (flags.RunInProgress) {
        return;
    }
    // With AutoPat off or the options confirmed, the window's own selection decides. With AutoPat
    // on and no confirmation, the file is reloaded whether or not a pattern is selected.
    if (!settings.AutoPat || flags.OptionsConfirmed) {
        if (flags.PatternSelected) {
            loadAndValidate(settings, flags, loader);
        } else {
            BackupPattern& pattern = loader.pattern();
            pattern.Sources.clear();
            pattern.DestinationRows.clear();
            pattern.RunCommandsEnabled = false;
        }
        return;
    }
    loadAndValidate(settings, flags, loader);
}

}  // namespace kasaneru
