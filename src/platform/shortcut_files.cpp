#include "platform/shortcut_files.h"

#include <sys/types.h>

#include <filesystem>

#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/desktop_entry_text.h"

namespace kasaneru::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShortcutName = "KasaneruLite";
constexpr const char* kDisplayName = "Kasaneru Lite";

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view skipBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// The text of Exec: the program, quoted for the desktop-entry parser, then the field codes.
std::string execLine(const ShortcutTarget& target, std::string_view fieldCodes = {}) {
    std::string exec;
    if (target.executable.find('%') != std::string::npos) {
        // GLib looks the program up before it undoes "%%", so it would reject such a path; a
        // shell that every system has is found, and it is handed the path as its $0.
        exec = DesktopExecArgument("/bin/sh") + " -c " + DesktopExecArgument("exec \"$0\" \"$@\"") +
               " ";
    }
    exec += DesktopExecArgument(target.executable);
    if (!fieldCodes.empty()) {
        exec += ' ';
        exec += fieldCodes;
    }
    return DesktopEntryString(exec);
}

// Writes `text` through a temporary file, so that an old shortcut is replaced whole or not at all.
void writeShortcut(const std::string& path, const std::string& text, mode_t mode,
                   bool createFolder) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    if (createFolder) {
        fs::create_directories(folder, error);
    }
    if (!fs::is_directory(folder, error)) {
        return;
    }
    // A link in the shortcut's place is replaced itself; whatever it points at stays untouched.
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        fs::remove(path, error);
    }
    if (writeFileAtomically(path, text, mode) != 0) {
        return;
    }
    // An existing file keeps no wider permissions than asked for; the executable bit is wanted.
    fs::permissions(path, static_cast<fs::perms>(mode), fs::perm_options::replace, error);
}

void removeShortcut(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

void placeShortcut(bool ticked, bool creatable, const std::string& path, const std::string& text,
                   mode_t mode, bool createFolder) {
    if (!ticked) {
        removeShortcut(path);
    } else if (creatable) {
        writeShortcut(path, text, mode, createFolder);
    }
}

}  // namespace

ShortcutTarget CurrentProgramTarget() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return {executable.string(), executable.parent_path().string() + "/"};
}

std::optional<std::string> UserDirFromConfig(std::string_view text, std::string_view name,
                                             const std::string& home) {
    std::optional<std::string> found;
    while (!text.empty()) {
        const auto lineEnd = text.find('\n');
        std::string_view line = skipBlanks(text.substr(0, lineEnd));
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);

        const std::string key = "XDG_" + std::string(name) + "_DIR";
        if (!startsWith(line, key)) {
            continue;
        }
        line = skipBlanks(line.substr(key.size()));
        if (!startsWith(line, "=")) {
            continue;
        }
        line = skipBlanks(line.substr(1));
        if (!startsWith(line, "\"")) {
            continue;
        }
        line.remove_prefix(1);
        std::string path;
        if (startsWith(line, "$HOME") &&
            (startsWith(line.substr(5), "/") || startsWith(line.substr(5), "\""))) {
            path = withoutTrailingSlashes(home);
            line.remove_prefix(5);
        } else if (!startsWith(line, "/")) {
            // Only the two forms above are defined; anything else is not a folder.
            continue;
        }
        for (std::size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                ++i;
            }
            path += line[i];
        }
        found = withoutTrailingSlashes(path);
    }
    return found;
}

std::string DesktopFolder() {
    const std::string home = homeFolder();
    std::string text;
    std::optional<std::string> folder;
    if (readWholeFile(xdgConfigHome() + "user-dirs.dirs", text) == 0) {
        folder = UserDirFromConfig(text, "DESKTOP", home);
    }
    std::string path = folder.value_or(withoutTrailingSlashes(home) + "/Desktop");
    if (path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string DesktopShortcutPath() {
    return DesktopFolder() + kShortcutName + ".desktop";
}

std::string NautilusScriptPath() {
    return xdgDataHome() + "nautilus/scripts/" + kShortcutName;
}

std::string ServiceMenuPath() {
    return xdgDataHome() + "kio/servicemenus/" + kShortcutName + ".desktop";
}

std::string AutostartPath() {
    return xdgConfigHome() + "autostart/" + kShortcutName + ".desktop";
}

std::string LauncherEntry(const ShortcutTarget& target) {
    return std::string(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Version=1.0\n"
               "Name=") +
           kDisplayName + "\nExec=" + execLine(target) +
           "\nPath=" + DesktopEntryString(target.folder) + "\nTerminal=false\n";
}

std::string ServiceMenuEntry(const ShortcutTarget& target) {
    // all/all offers the entry on files and folders alike; the service type is what KDE 5 needs,
    // later versions read the file's place instead.
    return std::string(
               "[Desktop Entry]\n"
               "Type=Service\n"
               "MimeType=all/all;\n"
               "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
               "Actions=") +
           kShortcutName + ";\nPath=" + DesktopEntryString(target.folder) + "\n\n[Desktop Action " +
           kShortcutName + "]\nName=" + kDisplayName + "\nExec=" + execLine(target, "%F") + "\n";
}

std::string NautilusScript(const ShortcutTarget& target) {
    // The file manager starts a script in the folder it shows and may hand over names relative
    // to it: they are made absolute before the program is started in its own folder.
    return "#!/bin/sh\n"
           "# Sends the selected files and folders to Kasaneru Lite as backup sources.\n"
           "for path do\n"
           "    case $path in\n"
           "    /*) ;;\n"
           "    *) path=$PWD/$path ;;\n"
           "    esac\n"
           "    set -- \"$@\" \"$path\"\n"
           "    shift\n"
           "done\n"
           "cd " +
           ShellQuoted(target.folder) + " || exit 1\nexec " + ShellQuoted(target.executable) +
           " \"$@\"\n";
}

void UpdateShortcuts(const ShortcutPlaces& places, const ShortcutTarget& target) {
    // Without a known program nothing can be created; unticked places are still cleared.
    const bool known = !target.executable.empty();
    const std::string launcher = LauncherEntry(target);
    // A launcher on the desktop must be executable before the desktop agrees to start it; a
    // missing desktop folder is not made up.
    placeShortcut(places.desktop, known, DesktopShortcutPath(), launcher, 0755, false);
    placeShortcut(places.sendTo, known, NautilusScriptPath(), NautilusScript(target), 0755, true);
    // KDE reads service menus only when they are executable.
    placeShortcut(places.sendTo, known, ServiceMenuPath(), ServiceMenuEntry(target), 0755, true);
    placeShortcut(places.startUp, known, AutostartPath(), launcher, 0644, true);
}

}  // namespace kasaneru::platform
