/*
 * Tests RunDryRunCommand, which reads a pattern file and reports the copies, deletions and moves a
 * backup would make, as JSON or as text, and returns an exit code. The fixture builds a tree under
 * work/ and a pattern over it. run writes the pattern file, snapshots work/ with listing before
 * and after the command, and fails if anything changed. The exit codes are 0 for a plan, 1 when a
 * source could not be read, and 2 for a pattern or file that is refused.
 */
#include "cli/dry_run_command.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "core/pattern_file.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace kasaneru::cli {
namespace {

namespace fs = std::filesystem;

// Everything observable of a tree: per entry its type, mode, size, modification time and bytes.
std::map<std::string, std::string> listing(const std::string& folder) {
    // Keys are paths relative to the folder, so comparing two maps compares the snapshots entry by
    // entry.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        // lstat records a symbolic link itself rather than its target.
        lstat(entry.path().c_str(), &st);
        // Mode, size and nanosecond modification time catch a touch or a chmod. Regular files also
        // add their bytes, so a same-size rewrite shows too.
        std::string facts = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                            std::to_string(st.st_mtim.tv_sec) + "." +
                            std::to_string(st.st_mtim.tv_nsec);
        if (S_ISREG(st.st_mode)) {
            facts += " " + test::readFile(entry.path());
        }
        entries[fs::relative(entry.path(), folder).string()] = facts;
    }
    return entries;
}

void setTime(const std::string& path, std::time_t t) {
    // Both the access time and the modification time are set to t. utimensat returns 0 on success.
    const timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A pattern over real folders below work/: a folder source with a new and an up-to-date file,
// a disabled source, and a single-file source; the destination holds a file the source no
// longer has. The settings live outside work/.
class DryRunCommandTest : public ::testing::Test {
protected:
    DryRunCommandTest()
        : config("XDG_CONFIG_HOME", dir / "config"), data("XDG_DATA_HOME", dir / "data") {
        dir.writeFile("work/src/new.txt", "new");
        // same.txt has equal content and time in source and destination, so the engine treats it
        // as up to date and lists no copy for it.
        setTime(dir.writeFile("work/src/same.txt", "same"), 1'200'000'000);
        setTime(dir.writeFile("work/bk/same.txt", "same"), 1'200'000'000);
        dir.writeFile("work/bk/stale.txt", "stale");
        dir.writeFile("work/off/ignored.txt", "off");
        dir.writeFile("work/single/one.txt", "one");

        pattern.SetFilePath(dir / "pattern.kpt");
        addSource(dir / "work/src/", true);
        addSource(dir / "work/off/", false);
        addSource(dir / "work/single/one.txt", true);
        pattern.DestinationRows.push_back({dir / "work/bk", {}, 0});
        pattern.Options.MirrorSource = true;
        pattern.Options.ConfirmDeletions = true;  // a dry run never asks
        // With the folder name dropped, files land directly in bk, as in bk/new.txt, and not in
        // bk/src/new.txt.
        pattern.Options.KeepSourceFolderName = false;
    }

    void addSource(const std::string& path, bool enabled) {
        SourceItem item;
        item.Path = path;
        item.Enabled = enabled;
        pattern.Sources.push_back(item);
    }

    int run(bool json) {
        test::RecordingPatternHost host;
        // The command reads the pattern from disk, so the pattern must be written first.
        EXPECT_TRUE(WritePatternFile(pattern, host));
        const auto before = listing(dir / "work");
        const int code = RunDryRunCommand(pattern.FilePath(), json, out, err);
        EXPECT_EQ(listing(dir / "work"), before) << "the dry run changed the disk";
        return code;
    }

    test::TempDir dir;
    test::ScopedEnv config;
    test::ScopedEnv data;
    BackupPattern pattern;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(DryRunCommandTest, JsonListsCopiesAndDeletionsInEngineOrderAndChangesNothing) {
    ASSERT_EQ(run(true), 0);
    const std::string w = dir / "work/";
    // new.txt and one.txt are copied. same.txt is up to date, and the disabled off/ source
    // contributes nothing. stale.txt is deleted because MirrorSource is on.
    EXPECT_EQ(out.str(),
              "{\"copies\": [{\"source\": \"" + w + "src/new.txt\", \"target\": \"" + w +
                  "bk/new.txt\"}, {\"source\": \"" + w + "single/one.txt\", \"target\": \"" + w +
                  "bk/one.txt\"}], \"deletions\": [\"" + w + "bk/stale.txt\"], \"moves\": []}\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(DryRunCommandTest, TextListsMovesWhenDeletedFilesAreMoved) {
    pattern.Options.MoveDeletedFiles = true;
    pattern.Options.DeletedFilesFolder = dir / "work/trash";
    ASSERT_EQ(run(false), 0);
    const std::string w = dir / "work/";
    // A moved file goes to the trash folder with its full destination path appended, giving trash
    // + /…/work/bk/stale.txt. The last line counts 2 copies, 0 deletions and 1 move.
    EXPECT_EQ(out.str(), "コピー  " + w + "src/new.txt → " + w + "bk/new.txt\n" + "コピー  " + w +
                             "single/one.txt → " + w + "bk/one.txt\n" + "移動  " + w +
                             "bk/stale.txt → " + w + "trash" + w + "bk/stale.txt\n" +
                             "コピー 2 件、削除 0 件、移動 1 件\n");
}

TEST_F(DryRunCommandTest, AnUnreadableSourceIsReportedAndDeletesNothing) {
    // The first source now points at a folder that does not exist.
    pattern.Sources[0].Path = dir / "work/unplugged/";
    ASSERT_EQ(run(true), 1);
    const std::string w = dir / "work/";
    // The single-file source still runs; nothing of the unread source's backup is deleted.
    EXPECT_EQ(out.str(), "{\"copies\": [{\"source\": \"" + w + "single/one.txt\", \"target\": \"" +
                             w + "bk/one.txt\"}], \"deletions\": [], \"moves\": []}\n");
    // rfind with position 0 returning 0 means err starts with the expected prefix.
    EXPECT_EQ(err.str().rfind("Error:2 " + w + "unplugged/ --- ", 0), 0u) << err.str();
}

TEST_F(DryRunCommandTest, APatternWithoutDestinationOrFileIsRefused) {
    // Without a destination the pattern is refused with 2, and nothing is written to out.
    pattern.DestinationRows.clear();
    EXPECT_EQ(run(true), 2);
    EXPECT_EQ(out.str(), "");

    // The missing file may also be reported on the process's stderr, which is captured here to
    // keep the test log quiet; only the code and the empty out are checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunDryRunCommand(dir / "none.kpt", false, out, err), 2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace kasaneru::cli
