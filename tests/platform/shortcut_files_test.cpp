/*
 * Tests where the shortcut files go and what they contain. The fixture points HOME,
 * XDG_CONFIG_HOME and XDG_DATA_HOME into a temporary folder, and the path functions follow them
 * and user-dirs.dirs. UpdateShortcuts takes three ticks and a ShortcutTarget, and writes or
 * removes the desktop launcher, the autostart entry, the Nautilus script and the KDE service menu.
 * The tests compare those files with LauncherEntry, NautilusScript and ServiceMenuEntry. Launch
 * tests install a test script that records its working folder and arguments, start the generated
 * files through gio or directly, and read the record back with started().
 */
#include "platform/shortcut_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "support/file_checks.h"
#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using test::permissionsOf;
using test::readFile;
using test::ScopedEnv;
using test::TempDir;

namespace fs = std::filesystem;

// Folder names a program may be installed under; each must reach the launcher unchanged.
const char* const kProgramFolders[] = {
    "plain",
    "with spaces 'single' \"double\" $HOME `tick` \\back; & | < > ~ * ? # ( )",
    "per%cent %f %%F",
    "日本語 フォルダ",
};

// getline drops a final empty piece, so a trailing newline adds no element.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// Runs a program to its end in `folder`; its exit status, or -1.
int run(const std::vector<std::string>& argv, const std::string& folder) {
    // The char* array execvp needs, ending in a null pointer, is built before fork, so the child
    // only calls chdir, execvp and _exit.
    std::vector<char*> pointers;
    for (const auto& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    const pid_t child = ::fork();
    // A failed chdir or execvp ends the child with status 127 through _exit, which skips the
    // parent's atexit handlers and stream flushing.
    if (child == 0) {
        if (::chdir(folder.c_str()) == 0) {
            ::execvp(pointers[0], pointers.data());
        }
        ::_exit(127);
    }
    int status = 0;
    // A failed fork, a wait error or a child killed by a signal all give -1; otherwise the child's
    // exit code is returned.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

bool haveProgram(const char* name) {
    // The shell's command -v succeeds only when the name is found on PATH; it runs from / so no
    // working folder matters.
    return run({"sh", "-c", std::string("command -v ") + name + " >/dev/null"}, "/") == 0;
}

// Each test gets a fresh temporary folder. The ScopedEnv members are declared after dir, so they
// are set once it exists and restored before it is removed.
class ShortcutFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv home{"HOME", dir / "home"};
    ScopedEnv config{"XDG_CONFIG_HOME", dir / "config"};
    ScopedEnv data{"XDG_DATA_HOME", dir / "data"};
    // Made up front, because UpdateShortcuts writes no desktop launcher when the desktop folder is
    // missing.
    std::string desktop = dir.makeDir("home/Desktop");
    std::string logPath = dir / "started.log";

    // A stand-in for the program under `folderName`: it writes its working folder and its
    // arguments, one a line, to started.log.
    ShortcutTarget fakeProgram(const std::string& folderName) {
        // folderName is passed with a trailing slash, so folder plus the file name is the
        // executable's path and the returned folder keeps that slash.
        const std::string folder = dir.makeDir("programs/" + folderName);
        const std::string executable = folder + "kasaneru";
        // The script writes a .part file and renames it, so started() never reads a half-written
        // record. pwd -P gives the physical folder that withoutSlash's canonical path is compared
        // with.
        dir.writeFile("programs/" + folderName + "kasaneru",
                      "#!/bin/sh\n{ pwd -P; for a do printf '%s\\n' \"$a\"; done; } > '" + logPath +
                          ".part' && mv '" + logPath + ".part' '" + logPath + "'\n");
        // Replaces the mode with owner read, write and execute, so the script can be run directly.
        fs::permissions(executable, fs::perms::owner_all);
        return {executable, folder};
    }

    // What the stand-in wrote; a launcher started through the desktop runs detached, so its
    // record is awaited.
    std::vector<std::string> started() {
        // Polls up to 600 times at 50 ms, about 30 seconds, for the detached launch to write its
        // record.
        for (int i = 0; i < 600 && !fs::exists(logPath); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!fs::exists(logPath)) {
            return {"(not started)"};
        }
        std::vector<std::string> result = lines(readFile(logPath));
        // Removed after reading, so the next launch's record cannot be mistaken for this one.
        fs::remove(logPath);
        return result;
    }

    static std::string withoutSlash(std::string folder) {
        // Drops the trailing slash and resolves links, so the result matches the pwd -P line.
        folder.pop_back();
        return fs::canonical(folder).string();
    }
};

TEST_F(ShortcutFilesTest, PlacesFollowTheXdgFolders) {
    EXPECT_EQ(DesktopShortcutPath(), dir / "home/Desktop/KasaneruLite.desktop");
    EXPECT_EQ(NautilusScriptPath(), dir / "data/nautilus/scripts/KasaneruLite");
    EXPECT_EQ(ServiceMenuPath(), dir / "data/kio/servicemenus/KasaneruLite.desktop");
    EXPECT_EQ(AutostartPath(), dir / "config/autostart/KasaneruLite.desktop");

    // A user-dirs.dirs entry overrides the default Desktop folder, with $HOME taken from the
    // environment.
    dir.writeFile("config/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n");
    EXPECT_EQ(DesktopShortcutPath(), dir / "home/デスクトップ/KasaneruLite.desktop");

    // Relative XDG folders are invalid and fall back to the home folder.
    ScopedEnv relativeConfig("XDG_CONFIG_HOME", "config");
    ScopedEnv relativeData("XDG_DATA_HOME", "data");
    EXPECT_EQ(AutostartPath(), dir / "home/.config/autostart/KasaneruLite.desktop");
    EXPECT_EQ(ServiceMenuPath(), dir / "home/.local/share/kio/servicemenus/KasaneruLite.desktop");
    // The desktop folder falls back too, because the config folder now used is home/.config, which
    // holds no user-dirs.dirs.
    EXPECT_EQ(DesktopShortcutPath(), dir / "home/Desktop/KasaneruLite.desktop");
}

TEST(UserDirFromConfig, ReadsTheFormsTheFormatDefines) {
    struct Case {
        const char* text;
        std::optional<std::string> folder;
    };
    // Cases cover spaces around the name and the equals sign, backslash escapes of quote,
    // backslash and dollar, a later line overriding an earlier one, and names that only resemble
    // the wanted key.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/u/Desktop"},
        {"  XDG_DESKTOP_DIR = \"$HOME/Work Desk/\"", "/home/u/Work Desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", "/home/u"},
        {"XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/u"},
        {"XDG_DESKTOP_DIR=\"/data/my \\\"desk\\\" \\\\ \\$x\"\n", "/data/my \"desk\" \\ $x"},
        {"XDG_DESKTOP_DIR=\"/\"\n", "/"},
        {"XDG_DESKTOP_DIR=\"/first\"\nXDG_DESKTOP_DIR=\"/second\"\n", "/second"},
        {"XDG_DOCUMENTS_DIR=\"/docs\"\nXDG_DESKTOPS_DIR=\"/no\"\n", std::nullopt},
        // Neither "$HOME..." nor absolute: not a folder of the format.
        {"XDG_DESKTOP_DIR=\"~/Desktop\"\n", std::nullopt},
        {"XDG_DESKTOP_DIR=\"$HOMEDIR/Desktop\"\n", std::nullopt},
        {"XDG_DESKTOP_DIR=/unquoted\n", std::nullopt},
        {"#XDG_DESKTOP_DIR=\"/commented\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // The home folder ends in a slash, yet "$HOME/Desktop" gives one slash and "$HOME/" gives
        // none: results are joined, and trailing slashes are removed except for the root.
        EXPECT_EQ(UserDirFromConfig(c.text, "DESKTOP", "/home/u/"), c.folder) << c.text;
    }
}

// GLib tolerates some unescaped characters that other desktops' parsers do not, so the
// escapes the desktop-entry format asks for are checked as text as well.
TEST(LauncherEntry, EscapesThePathsAsTheDesktopEntryFormatAsks) {
    // Exec puts the path in quotes and escapes its quote, backquote, dollar and backslash with a
    // backslash. Then every backslash is escaped again as a string, so one backslash becomes four
    // and a newline becomes \n. Path is not quoted and gets only the string escapes: a doubled
    // backslash and \t for the tab.
    const ShortcutTarget target{"/opt/a \"b\" `c` $d \\e\n/kasaneru", "/opt/a \\e\t/"};
    const std::vector<std::string> entry = lines(LauncherEntry(target));
    EXPECT_NE(std::find(entry.begin(), entry.end(),
                        "Exec=\"/opt/a \\\\\"b\\\\\" \\\\`c\\\\` \\\\$d "
                        "\\\\\\\\e\\n/kasaneru\""),
              entry.end())
        << LauncherEntry(target);
    EXPECT_NE(std::find(entry.begin(), entry.end(), "Path=/opt/a \\\\e\\t/"), entry.end());
    EXPECT_NE(std::find(entry.begin(), entry.end(), "Type=Application"), entry.end());
    EXPECT_NE(std::find(entry.begin(), entry.end(), "Name=Kasaneru Lite"), entry.end());
}

TEST_F(ShortcutFilesTest, TickedPlacesGetFreshShortcutsAndUntickedOnesLoseThem) {
    const ShortcutTarget target = fakeProgram("plain/");
    // A stale launcher that the desktop would not start.
    dir.writeFile("home/Desktop/KasaneruLite.desktop", "stale");
    // 0644 leaves the old file non-executable, so the rewrite has to set the mode as well as the
    // content.
    fs::permissions(DesktopShortcutPath(), fs::perms(0644), fs::perm_options::replace);

    // By what they create, the ticks are the desktop launcher, the file-manager entries (Nautilus
    // script and service menu), and the autostart entry.
    UpdateShortcuts({true, true, true}, target);
    EXPECT_EQ(readFile(DesktopShortcutPath()), LauncherEntry(target));
    EXPECT_EQ(readFile(AutostartPath()), LauncherEntry(target));
    EXPECT_EQ(readFile(NautilusScriptPath()), NautilusScript(target));
    EXPECT_EQ(readFile(ServiceMenuPath()), ServiceMenuEntry(target));
    // Desktop launchers, scripts and KDE's service menus are used only when executable.
    EXPECT_EQ(permissionsOf(DesktopShortcutPath()), 0755U);
    EXPECT_EQ(permissionsOf(NautilusScriptPath()), 0755U);
    EXPECT_EQ(permissionsOf(ServiceMenuPath()), 0755U);
    // Only the autostart entry is left non-executable.
    EXPECT_EQ(permissionsOf(AutostartPath()), 0644U);

    UpdateShortcuts({false, true, false}, target);
    EXPECT_FALSE(fs::exists(DesktopShortcutPath()));
    EXPECT_FALSE(fs::exists(AutostartPath()));
    EXPECT_TRUE(fs::exists(NautilusScriptPath()));
    EXPECT_TRUE(fs::exists(ServiceMenuPath()));

    UpdateShortcuts({false, false, false}, target);
    EXPECT_FALSE(fs::exists(NautilusScriptPath()));
    EXPECT_FALSE(fs::exists(ServiceMenuPath()));
    // The folders stay; only the program's own files go.
    EXPECT_TRUE(fs::is_directory(dir / "data/nautilus/scripts"));
}

TEST_F(ShortcutFilesTest, FailuresAreSilentAndLeaveEachPlaceAsItWas) {
    const ShortcutTarget target = fakeProgram("plain/");
    // No desktop folder: none is made up.
    fs::remove(dir / "home/Desktop");
    // The autostart entry's name is taken by a folder.
    dir.writeFile("config/autostart/KasaneruLite.desktop/keep", "mine");
    // The service menu's name is a link to someone else's file.
    const std::string outside = dir.writeFile("outside.desktop", "not ours");
    fs::create_directories(dir / "data/kio/servicemenus");
    fs::create_symlink(outside, ServiceMenuPath());

    UpdateShortcuts({true, true, true}, target);
    // No desktop folder is made, the folder in the autostart entry's place keeps its content, and
    // the link at the service menu's path becomes a regular file while its old target is left as
    // it was.
    EXPECT_FALSE(fs::exists(dir / "home/Desktop"));
    EXPECT_EQ(readFile(dir / "config/autostart/KasaneruLite.desktop/keep"), "mine");
    EXPECT_FALSE(fs::is_symlink(ServiceMenuPath()));
    EXPECT_EQ(readFile(ServiceMenuPath()), ServiceMenuEntry(target));
    EXPECT_EQ(readFile(outside), "not ours");
    EXPECT_EQ(readFile(NautilusScriptPath()), NautilusScript(target));

    // An unknown program creates nothing but still clears what is unticked.
    UpdateShortcuts({true, false, true}, ShortcutTarget{});
    EXPECT_FALSE(fs::exists(NautilusScriptPath()));
    EXPECT_FALSE(fs::exists(ServiceMenuPath()));
    // Removing the service menu deletes only the file at that path, never the file the link once
    // pointed to.
    EXPECT_EQ(readFile(outside), "not ours");
}

TEST_F(ShortcutFilesTest, LaunchersStartTheProgramInItsFolderWithoutArguments) {
    if (!haveProgram("gio")) {
        GTEST_SKIP() << "gio is not installed";
    }
    for (const char* folderName : kProgramFolders) {
        const ShortcutTarget target = fakeProgram(std::string(folderName) + "/");
        UpdateShortcuts({true, false, true}, target);
        // Both the desktop launcher and the autostart entry are started through gio from the
        // temporary folder. The program must see its own folder as its working folder and get no
        // arguments.
        for (const std::string& entry : {DesktopShortcutPath(), AutostartPath()}) {
            ASSERT_EQ(run({"gio", "launch", entry}, dir.path()), 0) << folderName;
            EXPECT_EQ(started(), std::vector<std::string>{withoutSlash(target.folder)})
                << folderName << " " << entry;
        }
    }
}

TEST_F(ShortcutFilesTest, ServiceMenuSendsTheSelectedPathsToTheProgram) {
    if (!haveProgram("gio")) {
        GTEST_SKIP() << "gio is not installed";
    }
    for (const char* folderName : kProgramFolders) {
        const ShortcutTarget target = fakeProgram(std::string(folderName) + "/");
        UpdateShortcuts({false, true, false}, target);
        const std::vector<std::string> menu = lines(readFile(ServiceMenuPath()));
        ASSERT_GE(menu.size(), 3U);
        EXPECT_EQ(menu[0], "[Desktop Entry]");
        EXPECT_NE(std::find(menu.begin(), menu.end(), "Type=Service"), menu.end());
        EXPECT_NE(std::find(menu.begin(), menu.end(), "MimeType=all/all;"), menu.end());
        EXPECT_NE(std::find(menu.begin(), menu.end(), "Actions=KasaneruLite;"), menu.end());
        const auto action = std::find(menu.begin(), menu.end(), "[Desktop Action KasaneruLite]");
        ASSERT_NE(action, menu.end());

        // The desktop's own parser runs the action's command line, given as an application with
        // the menu's working folder.
        std::string application = "[Desktop Entry]\nType=Application\nName=Menu\n";
        for (const auto& line : menu) {
            // Path lines are taken from the whole menu, but Exec lines only from the action
            // section onward.
            if (line.rfind("Path=", 0) == 0) {
                application += line + "\n";
            }
        }
        for (auto line = action; line != menu.end(); ++line) {
            if (line->rfind("Exec=", 0) == 0) {
                application += *line + "\n";
            }
        }
        const std::string launcher = dir.writeFile("menu-action.desktop", application);
        const std::string selected1 = dir / "a b/file 'x' %f.txt";
        const std::string selected2 = dir / "folder $y";
        // Paths with spaces, a quote, a percent sign and a dollar sign must arrive as two whole
        // arguments after the working-folder line.
        ASSERT_EQ(run({"gio", "launch", launcher, selected1, selected2}, dir.path()), 0)
            << folderName;
        EXPECT_EQ(started(),
                  (std::vector<std::string>{withoutSlash(target.folder), selected1, selected2}))
            << folderName;
    }
}

TEST_F(ShortcutFilesTest, NautilusScriptHandsOverAbsolutePathsFromTheProgramsFolder) {
    for (const char* folderName : kProgramFolders) {
        const ShortcutTarget target = fakeProgram(std::string(folderName) + "/");
        UpdateShortcuts({false, true, false}, target);
        // The file manager runs the script in the folder it shows, with the selected names.
        const std::string shown = dir.makeDir("shown folder");
        // The script is run directly in the shown folder with a relative name, a name that starts
        // with a dash, and an absolute path. Relative names come back prefixed with the shown
        // folder, and the absolute path comes back unchanged.
        ASSERT_EQ(run({NautilusScriptPath(), "relative 'name'", "-dash", "/abs/$path"}, shown), 0)
            << folderName;
        EXPECT_EQ(started(),
                  (std::vector<std::string>{withoutSlash(target.folder), shown + "relative 'name'",
                                            shown + "-dash", "/abs/$path"}))
            << folderName;
    }
}

}  // namespace
}  // namespace kasaneru::platform
