/*
 * Checks how the program's data folder, settings file path, XDG base folders, home folder and
 * executable folder are derived from the environment. Each fixture points HOME at a fresh
 * temporary folder, and each test sets its XDG variables through ScopedEnv guards that undo them
 * when they go out of scope. The tests also check what the calls create on disk: the data folder
 * and the settings file's folder are created, and the settings file is not.
 */
#include "platform/app_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using test::ScopedEnv;
using test::TempDir;

namespace fs = std::filesystem;

class AppPathsTest : public ::testing::Test {
protected:
    // Separate temporary folders for home and for XDG, so an answer under one cannot be mistaken
    // for an answer under the other.
    TempDir home;
    TempDir xdg;
    ScopedEnv homeEnv{"HOME", home.path()};
};

TEST_F(AppPathsTest, ProgramFolderFollowsXdgDataHomeAndIsCreated) {
    ScopedEnv data("XDG_DATA_HOME", xdg / "data");
    // The returned folder ends in a slash, and the call also creates it on disk.
    EXPECT_EQ(programFolder(), xdg / "data/komorebi/KSLite/");
    EXPECT_TRUE(fs::is_directory(xdg / "data/komorebi/KSLite"));
}

TEST_F(AppPathsTest, UnsetEmptyOrRelativeXdgFoldersFallBackToTheHomeFolder) {
    // The empty value and the relative one are both expected to be ignored in favour of the home
    // fallbacks.
    for (const char* value : {"", "relative/data"}) {
        ScopedEnv data("XDG_DATA_HOME", value);
        ScopedEnv config("XDG_CONFIG_HOME", value);
        EXPECT_EQ(programFolder(), home / ".local/share/komorebi/KSLite/") << value;
        EXPECT_EQ(settingsFilePath(), home / ".config/komorebi/KSLite/settings.reg") << value;
    }
    EXPECT_TRUE(fs::is_directory(home / ".local/share/komorebi/KSLite"));
    // Nothing may be created relative to the working directory from the relative value.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(AppPathsTest, SettingsFileFollowsXdgConfigHomeWithoutBeingCreated) {
    ScopedEnv config("XDG_CONFIG_HOME", xdg / "config");
    const std::string path = settingsFilePath();
    EXPECT_EQ(path, xdg / "config/komorebi/KSLite/settings.reg");
    EXPECT_FALSE(fs::exists(path));
    // Its folder is there, so the first write of the file can succeed.
    EXPECT_TRUE(fs::is_directory(xdg / "config/komorebi/KSLite"));
}

TEST_F(AppPathsTest, XdgBaseFoldersEndInOneSlash) {
    // Doubled trailing slashes collapse to one, and the root "/" stays as it is rather than
    // becoming empty.
    ScopedEnv data("XDG_DATA_HOME", xdg / "data//");
    ScopedEnv config("XDG_CONFIG_HOME", "/");
    EXPECT_EQ(xdgDataHome(), xdg / "data/");
    EXPECT_EQ(xdgConfigHome(), "/");

    // homeFolder gives HOME back as set, while the data fallback built under it still has a single
    // slash before .local.
    ScopedEnv slashedHome("HOME", home / "/");
    ScopedEnv unsetData("XDG_DATA_HOME", "");
    EXPECT_EQ(homeFolder(), home / "/");
    EXPECT_EQ(xdgDataHome(), home / ".local/share/");
}

TEST(ExecutableFolder, IsTheFolderHoldingThisTest) {
    const std::string folder = executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The folder ends in a slash and holds this test's own binary, platform_app_paths_test.
    EXPECT_TRUE(fs::exists(folder + "platform_app_paths_test"));
}

}  // namespace
}  // namespace kasaneru::platform
