#pragma once

#include <string>

#include "app/pattern_loader.h"
#include "core/settings_store.h"

namespace kasaneru {

// What the window re-reads every time it becomes the active window of the program. BootAnim
// reads as on here.
struct ActivationSettings {
    bool AutoBackup = false;
    std::string RegH = "0";
    std::string RegM = "0";
    bool AccTime = false;  // → TimedEnabled
    bool AutoPat = true;
    bool BootAnim = true;
    bool BootAnim_ALPHA = true;
    bool Buff_flg = false;  // → FixedBufferEnabled
    int FixedBufferSize = 8192;

    std::string TimedTime() const;
    bool TimedEnabled() const { return AccTime; }
    bool FixedBufferEnabled() const { return Buff_flg; }
};

// Reads them in the window's order. A Buff_IDX that is not an integer raises SettingsError
// ("'Buff_IDX' は整数ではありません"), which ends the activation handler.
ActivationSettings ReadActivationSettings(const SettingsStore& store);

// The copy buffer for a Buff_IDX text: 1 → 4096, 2 → 2048, 3 → 1024, any other integer 8192;
// SettingsError when the text is not an integer.
int FixedBufferSize(const std::string& buffIdx);

// The window's state that the reload on activation reads and changes.
struct ActivationFlags {
    bool RunInProgress = false;
    bool OptionsConfirmed = false;  // the options dialog was confirmed in this process
    bool PatternSelected = false;
    bool AutoUpdateAtStart = false;
};

// Unless a run is under way, reloads the current pattern file (when PatternFolder is set) and
// validates the lists; with AutoPat off (or after the options were confirmed) and no pattern
// selected, empties both lists and disables the run commands instead. Unsaved edits of the lists
// give way to the file's content.
void ReloadOnActivation(const ActivationSettings& settings, ActivationFlags& flags,
                        PatternLoader& loader);

}  // namespace kasaneru
