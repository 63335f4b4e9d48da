#include "app/command_line_paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/pattern_file.h"
#include "core/settings_store.h"
#include "core/source_rows.h"
#include "platform/shell_info.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::RecordingPatternHost;
using test::ScopedEnv;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CommandLinePathsTest : public ::testing::Test {
protected:
    CommandLinePathsTest() : data("XDG_DATA_HOME", dir / "data"), settings(dir / "settings.reg") {}

    PatternContext context() { return {host, shell, settings}; }

    // A pattern file with one source and a destination, and the window's pattern pointing at it.
    void writeCurrentPattern() {
        BackupPattern file;
        file.SetFilePath(dir / "patterns/仕事.kpt");
        std::filesystem::create_directories(dir / "patterns");
        file.Sources.push_back(MakeSourceRow(dir.makeDir("old"), TransferValues{}, shell));
        file.DestinationRows.push_back({dir / "bk", {}, 0});
        ASSERT_TRUE(WritePatternFile(file, host));
        current.SetFilePath(file.FilePath());
    }

    std::vector<std::string> sourcesOnDisk() {
        BackupPattern read;
        EXPECT_TRUE(ReadPatternFile(read, current.FilePath(), context()));
        std::vector<std::string> paths;
        for (const auto& item : read.Sources) {
            paths.push_back(item.Path);
        }
        return paths;
    }

    TempDir dir;
    ScopedEnv data;
    SettingsStore settings;
    RecordingPatternHost host;
    platform::PlainShellInfo shell;
    BackupPattern current;
};

TEST_F(CommandLinePathsTest, EachPathIsAddedToTheFileInItsLongForm) {
    writeCurrentPattern();
    dir.writeFile("cwd/notes.txt", "n");
    dir.makeDir("cwd/写真");
    // An unsaved row of the window is not what the file holds: every addition starts from the
    // file, so it disappears.
    current.Sources.push_back(MakeSourceRow(dir / "unsaved", TransferValues{}, shell));

    AddCommandLinePaths(current, {"notes.txt", "写真", dir / "cwd/../cwd/notes.txt"}, context(),
                        dir / "cwd");

    // The second path only survives if the file was written after the first, since the second
    // addition reads the file again; the third is the first once more and is refused.
    EXPECT_THAT(sourcesOnDisk(),
                ElementsAre(dir / "old/", dir / "cwd/notes.txt", dir / "cwd/写真/"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, dir / "cwd/notes.txt" + " は既に登録されてます。");
    EXPECT_EQ(host.beeps, 1);
    // The window holds what the file holds.
    EXPECT_EQ(current.Sources.size(), 3u);
}

TEST_F(CommandLinePathsTest, MissingPatternFileIsCreatedWithThePath) {
    current.SetFilePath(dir / "新規.kpt");
    AddCommandLinePaths(current, {dir / "missing"}, context(), dir.path());
    EXPECT_THAT(sourcesOnDisk(), ElementsAre(dir / "missing"));
}

TEST_F(CommandLinePathsTest, NoCurrentPatternMeansNothingIsWritten) {
    AddCommandLinePaths(current, {dir / "a"}, context(), dir.path());
    EXPECT_THAT(current.Sources, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir / ".kpt"));
    EXPECT_FALSE(std::filesystem::exists(".kpt"));
}

}  // namespace
}  // namespace kasaneru
