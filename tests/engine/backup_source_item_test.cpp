/*
 * Runs BackupSourceItem on real folders in a temporary directory and checks the destination tree,
 * the counters in the engine state, and the lines sent to the pane and the log. The fixture builds
 * src/ with three files in nested folders plus a .cache folder that the expected tree leaves out.
 * It backs src/ up into bk without keeping the folder name and without confirming deletions. Each
 * run takes a fresh option snapshot from fx.live, so options changed between runs take effect.
 * Cancellation and a vanishing source file are driven from the host's onPump hook, which fires at
 * the engine's pumps.
 */
#include "engine/backup_source_item.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/engine_lines.h"
#include "support/recording_engine_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

namespace fs = std::filesystem;
using test::EngineFixture;
using test::TempDir;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

const std::string kSpace = "\xE3\x80\x80";  // the ideographic space of the phase lines

// Every file below a folder with its content, by path relative to the folder.
std::map<std::string, std::string> treeOf(const std::string& folder) {
    // A folder that does not exist gives an empty map, so a backup that was never made matches
    // IsEmpty.
    std::map<std::string, std::string> tree;
    if (!fs::exists(folder))
        return tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        // Folders are recorded as "<dir>", so a created empty folder differs from no folder at
        // all.
        tree[relative] = entry.is_regular_file() ? test::readFile(entry.path()) : "<dir>";
    }
    return tree;
}

// A source folder src/ backed up into bk (stored without its trailing separator), the folder
// name not kept, so that the destination mirrors the source directly.
class BackupSourceItemTest : public ::testing::Test {
protected:
    BackupSourceItemTest() {
        // Without the folder name, bk/a.txt is the backup of src/a.txt.
        fx.live.KeepSourceFolderName = false;
        fx.live.ConfirmDeletions = false;
        fx.state.TotalFileCount = 100;
        dir.writeFile("src/a.txt", "alpha");
        dir.writeFile("src/Sub/b.txt", "beta");
        dir.writeFile("src/Sub/Deeper/c.txt", "gamma");
        dir.writeFile("src/.cache/skip.txt", "never");
    }

    void run(const std::string& source) {
        fx.state.MirrorListPending = true;
        EngineContext ctx = fx.context();
        // The false sets Easylog off in the snapshot, so every copy line reaches the pane.
        BackupSourceItem(ctx, source, destination, TakeOptionSnapshot(fx.live, false), 0, {});
    }
    void run() { run(src); }

    std::vector<std::string> paneLinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const auto& line : fx.host.pane) {
            // rfind with position 0 matches only at the start, making this a starts-with test.
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    TempDir dir;
    // makeDir's path ends in a separator, so src + "a.txt" is a file path; destination has none,
    // and bk adds it back for building expected paths.
    std::string src = dir.makeDir("src");
    std::string destination = dir / "bk";
    std::string bk = destination + "/";
    EngineFixture fx;
};

// No .cache entries: the walk does not take that folder into the backup.
const std::map<std::string, std::string> kCopiedTree = {
    {"a.txt", "alpha"},
    {"Sub", "<dir>"},
    {"Sub/b.txt", "beta"},
    {"Sub/Deeper", "<dir>"},
    {"Sub/Deeper/c.txt", "gamma"},
};

TEST_F(BackupSourceItemTest, CopiesATreeAndASecondRunCopiesNothing) {
    run();
    EXPECT_EQ(treeOf(bk), kCopiedTree);
    // Three regular files copied; the two folders are not counted.
    EXPECT_EQ(fx.state.UpdatedFileCount, 3);
    EXPECT_EQ(fx.state.ErrorCount, 0);
    // The walk's phase line comes first, its parts joined by kSpace and the source path last.
    EXPECT_EQ(fx.host.pane.front(), "ファイル更新情報" + kSpace + "取得中..." + kSpace + src);
    EXPECT_THAT(fx.host.pane, Contains("更新処理中..." + kSpace + src));
    EXPECT_THAT(paneLinesStartingWith(src),
                UnorderedElementsAre(src + "a.txt --> " + bk + "a.txt",
                                     src + "Sub/b.txt --> " + bk + "Sub/b.txt",
                                     src + "Sub/Deeper/c.txt --> " + bk + "Sub/Deeper/c.txt"));
    // One progress step per file, none for the folders.
    EXPECT_EQ(fx.state.ProgressPosition, 3);

    fx.host.pane.clear();
    fx.state.ProgressPosition = 0;
    run();
    EXPECT_EQ(treeOf(bk), kCopiedTree);
    // The counter is not reset between runs and the second run adds nothing to it.
    EXPECT_EQ(fx.state.UpdatedFileCount, 3);
    EXPECT_THAT(paneLinesStartingWith(src), IsEmpty());
    EXPECT_EQ(fx.state.ProgressPosition, 3);  // all three found not due
}

TEST_F(BackupSourceItemTest, TheMirrorDeletesWhatTheSourceNoLongerHas) {
    fx.live.MirrorSource = true;
    run();
    // The next run with the mirror on should delete only this file's backup.
    fs::remove(src + "Sub/b.txt");
    fx.host.pane.clear();
    run();

    std::map<std::string, std::string> expected = kCopiedTree;
    expected.erase("Sub/b.txt");
    EXPECT_EQ(treeOf(bk), expected);
    EXPECT_THAT(paneLinesStartingWith("ファイル削除"),
                ElementsAre("ファイル削除  " + bk + "Sub/b.txt"));
    ASSERT_FALSE(fx.log.lines.empty());
    // The log line is the same text followed by a blank and more, here the time stamp.
    EXPECT_EQ(fx.log.lines.back().rfind("ファイル削除  " + bk + "Sub/b.txt ", 0), 0u);
}

TEST_F(BackupSourceItemTest, AnUnreadableSourceDeletesNothing) {
    // An unplugged source, with the folder name kept and not: the backup stays whole.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        // A fresh fixture per pass, so ErrorCount, the pane and the questions start empty each
        // time.
        EngineFixture f;
        f.live.MirrorSource = true;
        f.live.ConfirmDeletions = false;
        f.live.KeepSourceFolderName = keep;
        // Never created, so reading the source fails with ENOENT.
        const std::string unplugged = dir / "stick/Data/";
        // A backup of that source as an earlier run left it.
        const std::string backupFolder = keep ? bk + unplugged.substr(1) : bk;
        // With the name kept, the earlier backup sits under bk at the source path minus its
        // leading separator; writeFile takes a path below dir, so dir's prefix is cut off.
        dir.writeFile(backupFolder.substr(dir.path().size()) + "precious.txt", "keep me");
        const auto before = treeOf(bk);

        f.state.MirrorListPending = true;
        EngineContext ctx = f.context();
        BackupSourceItem(ctx, unplugged, destination, TakeOptionSnapshot(f.live, false), 0, {});

        EXPECT_EQ(treeOf(bk), before);
        EXPECT_EQ(f.state.ErrorCount, 1);
        // Error:2 is errno ENOENT, and its message follows " --- ".
        EXPECT_THAT(f.host.pane,
                    Contains("Error:2 " + unplugged + " --- " + ErrorMessageText(ENOENT)));
        // No deletion question is asked, though the mirror is on and bk holds a file the source
        // lacks.
        EXPECT_THAT(f.host.questions, IsEmpty());
    }
}

TEST_F(BackupSourceItemTest, CancellationDuringTheWalkCopiesNothing) {
    // The first pump comes right after the walk's phase line.
    fx.host.onPump = [&] { fx.state.CancelRequested = true; };
    run();
    // Not even the Sub folders are made.
    EXPECT_THAT(treeOf(bk), IsEmpty());
    // The walk's phase line is the only pane line: the update phase never starts.
    EXPECT_THAT(fx.host.pane,
                ElementsAre("ファイル更新情報" + kSpace + "取得中..." + kSpace + src));
}

TEST_F(BackupSourceItemTest, CancellationDuringTheCopyEndsTheItemWithoutMirroring) {
    fx.live.MirrorSource = true;
    run();
    fs::remove(src + "a.txt");
    dir.writeFile("src/new.txt", "new");
    fx.host.pane.clear();
    fx.host.onPump = [&] {
        // Cancels at the first pump after the update phase line, before any due file is copied, so
        // new.txt stays uncopied and the mirror step is never reached.
        if (!fx.host.pane.empty() && fx.host.pane.back().rfind("更新処理中", 0) == 0) {
            fx.state.CancelRequested = true;
        }
    };
    run();
    // Nothing copied after the cancel, and the backup of the removed file is still there.
    EXPECT_EQ(treeOf(bk), kCopiedTree);
    EXPECT_THAT(paneLinesStartingWith("ファイル削除"), IsEmpty());
}

TEST_F(BackupSourceItemTest, AbortedDeletionsSkipTheMirror) {
    fx.live.MirrorSource = true;
    run();
    fs::remove(src + "a.txt");
    // With deletions marked aborted, the mirror leaves the backup of the removed a.txt in place.
    fx.state.DeletionAborted = true;
    run();
    EXPECT_EQ(treeOf(bk), kCopiedTree);
}

TEST_F(BackupSourceItemTest, ASingleFileSourceWritesNoPhaseLines) {
    run(src + "Sub/b.txt");
    // Only the file's name is placed under bk; its Sub folder is not.
    EXPECT_EQ(treeOf(bk), (std::map<std::string, std::string>{{"b.txt", "beta"}}));
    // Only the destination folder line and the copy line appear, with neither the walk's nor the
    // update phase's line.
    EXPECT_THAT(fx.host.pane, ElementsAre("フォルダ作成..." + kSpace + destination,
                                          src + "Sub/b.txt --> " + bk + "b.txt"));
}

TEST_F(BackupSourceItemTest, NamesThatAreNotUtf8AreBackedUpAndKept) {
    const std::string odd = "caf\xE9-\xFF\xFE.txt";  // Latin-1 bytes, as old media name files
    dir.writeFile("src/" + odd, "bytes");
    fx.live.MirrorSource = true;
    run();
    EXPECT_EQ(test::readFile(bk + odd), "bytes");
    // The pane line carries the name's raw bytes unchanged.
    EXPECT_THAT(paneLinesStartingWith(src + odd), ElementsAre(src + odd + " --> " + bk + odd));

    fx.host.pane.clear();
    run();  // up to date, and the mirror recognises it as the source's
    EXPECT_EQ(test::readFile(bk + odd), "bytes");
    EXPECT_THAT(paneLinesStartingWith(src), IsEmpty());
    EXPECT_THAT(paneLinesStartingWith("ファイル削除"), IsEmpty());
}

TEST_F(BackupSourceItemTest, AFileThatVanishesBeforeItsCopyKeepsItsBackup) {
    run();
    // A newer a.txt is due; it disappears once the copy phase has begun.
    dir.writeFile("src/a.txt", "alpha 2");
    // One hour ahead of the backup, so the time compare finds a.txt due.
    const auto newer = fs::last_write_time(src + "a.txt") + std::chrono::hours(1);
    fs::last_write_time(src + "a.txt", newer);
    fx.host.pane.clear();
    fx.host.onPump = [&] {
        if (!fx.host.pane.empty() && fx.host.pane.back().rfind("更新処理中", 0) == 0) {
            // Removed after the walk has listed it, so only the copy itself fails.
            fs::remove(src + "a.txt");
        }
    };
    run();
    // The failed copy leaves the earlier backup's content.
    EXPECT_EQ(test::readFile(bk + "a.txt"), "alpha");
    EXPECT_EQ(fx.state.ErrorCount, 1);
    // The error line is "Error:" with the errno, the copy line, then " --- " and the message.
    EXPECT_THAT(fx.host.pane, Contains("Error:2 " + src + "a.txt --> " + bk + "a.txt --- " +
                                       ErrorMessageText(ENOENT)));
}

// TakeOptionSnapshot copies the listed options and takes Easylog from its second argument.
TEST(TakeOptionSnapshot, CapturesTheRunsOptionsWithSubstitutesForEmptyGroups) {
    OptionSet options;
    options.CopySubfolders = false;
    options.SkipNewFiles = true;
    options.OverwriteIgnoringAttributes = true;
    options.CopyDelay = 400;
    options.CompareMode = Compare::BySize;
    options.NameCase = Case::Upper;
    OptionSnapshot s = TakeOptionSnapshot(options, true);
    EXPECT_FALSE(s.CopySubfolders);
    EXPECT_TRUE(s.SkipNewFiles);
    EXPECT_TRUE(s.OverwriteIgnoringAttributes);
    EXPECT_EQ(s.CopyDelay, 400);
    EXPECT_EQ(s.CompareMode, Compare::BySize);
    EXPECT_EQ(s.NameCase, Case::Upper);
    EXPECT_TRUE(s.Easylog);

    options.CompareMode = Compare::None;
    options.NameCase = Case::None;
    s = TakeOptionSnapshot(options, false);
    // Compare::None and Case::None are not kept; the snapshot holds ByTime and Keep instead.
    EXPECT_EQ(s.CompareMode, Compare::ByTime);
    EXPECT_EQ(s.NameCase, Case::Keep);
    EXPECT_FALSE(s.Easylog);
}

}  // namespace
}  // namespace kasaneru
