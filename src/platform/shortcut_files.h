#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kasaneru::platform {

// The program's shortcuts as XDG desktop entries, all named after "KasaneruLite": one on the
// desktop, one in the file manager's context menu (a Nautilus script and a KIO service menu, so
// that selected files and folders can be sent to the program, which adds them as sources) and
// one in the session's autostart folder. The XDG_* variables are honoured.

// What a shortcut starts: the executable's full path, and its folder (trailing "/") as the
// working folder.
struct ShortcutTarget {
    std::string executable;
    std::string folder;
};

// The running program.
ShortcutTarget CurrentProgramTarget();

struct ShortcutPlaces {
    bool desktop = false;
    bool sendTo = false;
    bool startUp = false;
};

// Writes a fresh shortcut, replacing an old one, into each ticked place and removes the one of
// each unticked place. Every failure is silent: the place is left as it was.
void UpdateShortcuts(const ShortcutPlaces& places, const ShortcutTarget& target);

// The files of the three places.
std::string DesktopShortcutPath();
std::string NautilusScriptPath();
std::string ServiceMenuPath();
std::string AutostartPath();

// The user's desktop folder with a trailing "/": XDG_DESKTOP_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Desktop.
std::string DesktopFolder();

// The value of XDG_<name>_DIR in the text of a user-dirs.dirs file ("$HOME/..." or an absolute
// path, shell escapes undone; the last line wins), without a trailing "/" unless it is the root.
std::optional<std::string> UserDirFromConfig(std::string_view text, std::string_view name,
                                             const std::string& home);

// The texts of the files: a launcher (desktop and autostart), the service menu, the script.
std::string LauncherEntry(const ShortcutTarget& target);
std::string ServiceMenuEntry(const ShortcutTarget& target);
std::string NautilusScript(const ShortcutTarget& target);

}  // namespace kasaneru::platform
