#pragma once

// Every program-wide setting with the default its reader passes. Where readers of one value pass
// different defaults, each reader has its own entry (EDaysDialog and EDays, …).

namespace kasaneru {

struct TextSetting {
    const char* section;
    const char* name;
    const char* def;
    // The default is the program folder followed by `def`.
    bool defaultInProgramFolder = false;
};

struct NumberSetting {
    const char* section;
    const char* name;
    int def;
};

struct FlagSetting {
    const char* section;
    const char* name;
    bool def;
};

namespace settings {

inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kWindow = "Window";
inline constexpr const char* kLogWin = "logWin";
inline constexpr const char* kSetup = "Setup";

inline constexpr FlagSetting NewPatOpt{kSettings, "NewPatOpt", false};
inline constexpr NumberSetting FreeDisk{kSettings, "FreeDisk", 1};

}  // namespace settings
}  // namespace kasaneru
