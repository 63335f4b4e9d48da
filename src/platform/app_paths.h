#pragma once

#include <string>

namespace kasaneru::platform {

// The folder for the user's own files of the program (default pattern, continuous list, default
// log folder): $XDG_DATA_HOME/komorebi/KSLite/ with a trailing "/", created when missing.
std::string programFolder();

// The settings file: $XDG_CONFIG_HOME/komorebi/KSLite/settings.reg.
std::string settingsFilePath();

// The folder of the running executable, with a trailing "/" (the companion library and the help
// pages live there).
std::string executableFolder();

}  // namespace kasaneru::platform
