#pragma once

#include <string>

namespace kasaneru::platform {

// The user's home folder: $HOME, else the password database's entry, else "/".
std::string homeFolder();

// The XDG base folders with a trailing "/": $XDG_DATA_HOME and $XDG_CONFIG_HOME when they hold an
// absolute path, else ~/.local/share/ and ~/.config/.
std::string xdgDataHome();
std::string xdgConfigHome();

// The folder for the user's own files of the program (default pattern, continuous list, default
// log folder): $XDG_DATA_HOME/komorebi/KSLite/ with a trailing "/", created when missing.
std::string programFolder();

// The settings file: $XDG_CONFIG_HOME/komorebi/KSLite/settings.reg.
std::string settingsFilePath();

// The folder of the running executable, with a trailing "/" (the companion library and the help
// pages live there).
std::string executableFolder();

}  // namespace kasaneru::platform
