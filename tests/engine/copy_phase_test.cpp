/*
 * Tests RunCopyPhase, which works through a CopyLists of source/target pairs, copying files and
 * making folders under a destination root. It writes copy, folder, error and progress lines to the
 * pane and, when a log file is given, stamped copies of the copy and error lines to the log. The
 * fixture holds a temporary src and bk, an EngineFixture whose host records pane lines, waits and
 * pumps, and a default OptionSnapshot that tests change. add() both lists a pair and writes its
 * source file, so pairs come in the order they are added. Attribute and empty-folder options are
 * set on fx.live rather than on the snapshot, while CopyDelay, Easylog and the overwrite retry
 * come from the snapshot. A tmpfs mount gives a destination that fills up, where mounting is
 * allowed.
 */
#include "engine/copy_phase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_lines.h"
#include "engine/file_copy.h"
#include "platform/file_attributes.h"
#include "support/file_checks.h"
#include "support/leftover_copies.h"
#include "support/recording_engine_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using platform::kAttrArchive;
using platform::kAttrHidden;
using platform::kAttrReadOnly;
using platform::kAttrSystem;
using test::EngineFixture;
using test::exists;
using test::hasTemporaryFile;
using test::readFile;
using test::settableAttributesOf;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A log-file line is the pane's text, one blank and the time stamp 2008年3月5日 9時7分3秒.
::testing::AssertionResult isStampedLine(const std::string& line, const std::string& text) {
    // A four-digit year and one- or two-digit other parts, which must match the whole rest of the
    // line.
    static const std::regex stamp(R"(\d{4}年\d{1,2}月\d{1,2}日 \d{1,2}時\d{1,2}分\d{1,2}秒)");
    // The line must begin with the text and exactly one blank.
    if (line.compare(0, text.size() + 1, text + " ") != 0 ||
        !std::regex_match(line.substr(text.size() + 1), stamp)) {
        return ::testing::AssertionFailure()
               << "\"" << line << "\" is not \"" << text << "\" with a stamp";
    }
    return ::testing::AssertionSuccess();
}

// Appends source -> target as the walk would: both split at their last separator (before the
// one that ends a folder entry).
void appendPair(CopyLists& lists, const std::string& source, const std::string& target) {
    // A trailing separator marks a folder entry.
    const bool folder = source.back() == '/';
    const auto split = [folder](const std::string& path) {
        // For a folder the search starts before its trailing separator: "/s/sub/" has size 7,
        // rfind from 5 finds index 2, the cut is 3, giving "/s/" and the name "sub"; a file
        // "/s/a.txt" cuts at 3 as well, giving "a.txt".
        const std::size_t cut = path.rfind('/', path.size() - (folder ? 2 : 1)) + 1;
        return std::pair(path.substr(0, cut),
                         path.substr(cut, path.size() - cut - (folder ? 1 : 0)));
    };
    const auto [sourceFolder, sourceName] = split(source);
    const auto [targetFolder, targetName] = split(target);
    // Each pair gets its own addFolder call, even when the folders repeat.
    const std::uint32_t pair = lists.addFolder(sourceFolder, targetFolder);
    if (folder) {
        ASSERT_EQ(sourceName, targetName);
        lists.appendFolder(pair, sourceName, '/');
    } else {
        lists.appendFile(pair, sourceName, targetName);
    }
    // The split must round-trip through CopyLists to the very paths given.
    ASSERT_EQ(lists.sourceAt(lists.size() - 1), source);
    ASSERT_EQ(lists.targetAt(lists.size() - 1), target);
}

class CopyPhaseTest : public ::testing::Test {
protected:
    TempDir dir;
    EngineFixture fx;
    // Declared after fx, so the context is built from a constructed fixture.
    EngineContext ctx = fx.context();
    OptionSnapshot snapshot;
    std::string src = dir.makeDir("src");
    std::string root = dir.makeDir("bk");

    void SetUp() override { fx.state.TotalFileCount = 100; }

    // Adds a pair; a source file is written with `content` unless it is a folder entry.
    void add(CopyLists& lists, const std::string& relative, const std::string& content = "data") {
        appendPair(lists, src + relative, root + relative);
        const std::filesystem::path path(src + relative);
        // Makes the folder itself for a folder entry, or a file's parent folder.
        std::filesystem::create_directories(relative.back() == '/' ? path : path.parent_path());
        if (relative.back() != '/') {
            // Binary and truncating, so the source holds exactly the content.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        }
    }
    std::string copyLine(const std::string& relative) const {
        return src + relative + " --> " + root + relative;
    }
};

TEST_F(CopyPhaseTest, WritesTheCopyLinesWithAndWithoutEasylog) {
    for (const bool easylog : {false, true}) {
        SCOPED_TRACE(easylog ? "Easylog" : "full log");
        TempDir fresh;
        EngineFixture run;
        run.state.TotalFileCount = 100;
        EngineContext runCtx = run.context();
        // Fresh folders per pass, so the second pass copies again instead of finding copies
        // already made.
        src = fresh.makeDir("src");
        root = fresh.makeDir("bk");
        snapshot.Easylog = easylog;
        CopyLists lists;
        add(lists, "a.txt");
        add(lists, "sub/");
        add(lists, "sub/b.txt");

        EXPECT_TRUE(RunCopyPhase(runCtx, snapshot, root, lists));
        EXPECT_EQ(readFile(root + "sub/b.txt"), "data");
        EXPECT_EQ(run.state.UpdatedFileCount, 2);
        EXPECT_EQ(run.state.ProgressPosition, 2);  // files only
        if (easylog) {
            // With Easylog only the folder line reaches the pane, naming the folder without its
            // trailing separator, and the log gets nothing.
            EXPECT_THAT(run.host.pane, ElementsAre("フォルダ作成...　" + root + "sub"));
            EXPECT_THAT(run.log.lines, IsEmpty());
        } else {
            EXPECT_THAT(run.host.pane,
                        ElementsAre(copyLine("a.txt"), "フォルダ作成...　" + root + "sub",
                                    copyLine("sub/b.txt")));
            // The log gets the two copy lines but not the folder line.
            ASSERT_EQ(run.log.lines.size(), 2u);
            EXPECT_TRUE(isStampedLine(run.log.lines[0], copyLine("a.txt")));
            EXPECT_TRUE(isStampedLine(run.log.lines[1], copyLine("sub/b.txt")));
        }
    }
}

TEST_F(CopyPhaseTest, WithoutALogFileOnlyThePaneGetsLines) {
    // A context with no log file.
    EngineContext quiet = fx.context(false);
    CopyLists lists;
    add(lists, "a.txt");
    EXPECT_TRUE(RunCopyPhase(quiet, snapshot, root, lists));
    EXPECT_THAT(fx.host.pane, ElementsAre(copyLine("a.txt")));
    EXPECT_THAT(fx.log.lines, IsEmpty());
}

TEST_F(CopyPhaseTest, ThePaneIsClearedBeforeThe151stCountedLine) {
    // At 149 the a.txt line is the 150th; b.txt's would be the 151st, so the pane is cleared
    // first, holds only b.txt's line, and the count ends at 0.
    fx.state.PaneLineCount = 149;
    CopyLists lists;
    add(lists, "a.txt");
    add(lists, "b.txt");
    RunCopyPhase(ctx, snapshot, root, lists);
    EXPECT_EQ(fx.host.paneClears, 1);
    EXPECT_THAT(fx.host.pane, ElementsAre(copyLine("b.txt")));
    EXPECT_EQ(fx.state.PaneLineCount, 0);
}

TEST_F(CopyPhaseTest, Every500thCopiedFileWritesTheProgressLineAlsoWithEasylog) {
    for (const bool easylog : {false, true}) {
        SCOPED_TRACE(easylog ? "Easylog" : "full log");
        fx.host.pane.clear();
        // Two copies bring the 998 updated files to 1000 and the line counter from 498 to 500, so
        // the progress line follows b.txt; the counter then restarts and c.txt brings it to 1.
        fx.state.UpdatedFileCount = 998;
        fx.state.UpdateLineCounter = 498;
        snapshot.Easylog = easylog;
        CopyLists lists;
        add(lists, "a.txt");
        add(lists, "b.txt");
        add(lists, "c.txt");
        RunCopyPhase(ctx, snapshot, root, lists);
        const std::string progress = "ただいまの更新状況 1000 個のファイル更新終了";
        if (easylog) {
            // With Easylog the progress line is the only pane line.
            EXPECT_THAT(fx.host.pane, ElementsAre(progress));
        } else {
            EXPECT_THAT(fx.host.pane, ElementsAre(copyLine("a.txt"), copyLine("b.txt"), progress,
                                                  copyLine("c.txt")));
        }
        EXPECT_EQ(fx.state.UpdateLineCounter, 1);
    }
}

// Notes how many copy delays had passed when each log line was written.
class DelayObservingLog : public LogFileSink {
public:
    explicit DelayObservingLog(const test::RecordingEngineHost& host) : host_(host) {}
    // Records how many waits the host had seen when each line was logged.
    void writeLine(const std::string&) override { waitsSeen.push_back(host_.waits.size()); }
    std::vector<std::size_t> waitsSeen;

private:
    const test::RecordingEngineHost& host_;
};

TEST_F(CopyPhaseTest, WaitsTheCopyDelayAfterEveryCopiedFileBeforeItsLogLine) {
    DelayObservingLog log(fx.host);
    ctx.logFile = &log;
    CopyLists lists;
    add(lists, "a.txt");
    add(lists, "b.txt");
    add(lists, "missing.txt");
    // Listed but removed, so its copy fails.
    ASSERT_EQ(unlink((src + "missing.txt").c_str()), 0);

    snapshot.CopyDelay = 400;
    RunCopyPhase(ctx, snapshot, root, lists);
    EXPECT_THAT(fx.host.waits, ElementsAre(400, 400));  // the failed copy waits for nothing
    // a.txt and b.txt are logged after one wait each; missing.txt's error line still sees two.
    EXPECT_THAT(log.waitsSeen, ElementsAre(1u, 2u, 2u));

    snapshot.CopyDelay = 0;
    fx.host.waits.clear();
    RunCopyPhase(ctx, snapshot, root, lists);
    // A zero delay waits not at all.
    EXPECT_THAT(fx.host.waits, IsEmpty());
}

TEST_F(CopyPhaseTest, AFailedCopyWritesTheErrorLineAndKeepsThePreviousCopy) {
    for (const bool easylog : {false, true}) {
        SCOPED_TRACE(easylog ? "Easylog" : "full log");
        fx.host.pane.clear();
        fx.log.lines.clear();
        fx.state.ErrorCount = 0;
        snapshot.Easylog = easylog;
        CopyLists lists;
        add(lists, "gone.txt");
        ASSERT_EQ(unlink((src + "gone.txt").c_str()), 0);
        // An earlier backup whose content must survive the failed copy.
        dir.writeFile("bk/gone.txt", "previous backup");

        EXPECT_TRUE(RunCopyPhase(ctx, snapshot, root, lists));
        // Errno 2; the error line reaches the pane and the log with Easylog on too.
        const std::string line = "Error:2 " + copyLine("gone.txt") + " --- " + ErrorMessageText(2);
        EXPECT_THAT(fx.host.pane, ElementsAre(line));
        ASSERT_EQ(fx.log.lines.size(), 1u);
        EXPECT_TRUE(isStampedLine(fx.log.lines[0], line));
        EXPECT_EQ(fx.state.ErrorCount, 1);
        EXPECT_EQ(fx.state.UpdatedFileCount, 0);
        EXPECT_EQ(readFile(root + "gone.txt"), "previous backup");
    }
}

TEST_F(CopyPhaseTest, EmptyFoldersAreMadeOnlyWhenAskedOrWhenTheNextEntryLiesInside) {
    for (const bool copyEmpty : {false, true}) {
        SCOPED_TRACE(copyEmpty ? "CopyEmptyFolders on" : "off");
        TempDir fresh;
        src = fresh.makeDir("src");
        root = fresh.makeDir("bk");
        fx.host.pane.clear();
        // Read from the live options, not from the snapshot.
        fx.live.CopyEmptyFolders = copyEmpty;
        CopyLists lists;
        // empty/ is followed by full/, which is not inside it, full/ by its own file, and last/ is
        // the final entry, so empty and last count as empty while full is made either way.
        add(lists, "empty/");
        add(lists, "full/");
        add(lists, "full/a.txt");
        add(lists, "last/");

        RunCopyPhase(ctx, snapshot, root, lists);
        EXPECT_EQ(exists(root + "empty"), copyEmpty);
        EXPECT_EQ(exists(root + "last"), copyEmpty);
        EXPECT_EQ(readFile(root + "full/a.txt"), "data");
        if (copyEmpty) {
            EXPECT_THAT(fx.host.pane,
                        ElementsAre("フォルダ作成...　" + root + "empty",
                                    "フォルダ作成...　" + root + "full", copyLine("full/a.txt"),
                                    "フォルダ作成...　" + root + "last"));
        } else {
            EXPECT_THAT(fx.host.pane,
                        ElementsAre("フォルダ作成...　" + root + "full", copyLine("full/a.txt")));
        }
    }
}

TEST_F(CopyPhaseTest, AFileIsNeverCopiedOntoItselfAndTakesNoProgressStep) {
    CopyLists lists;
    // The source lies in the destination root and the target differs from it only in letter case;
    // the phase takes them as the same file, so it copies nothing and takes no progress step.
    const std::string self = dir.writeFile("bk/Self.txt", "mine");
    appendPair(lists, self, root + "SELF.TXT");
    add(lists, "a.txt");

    RunCopyPhase(ctx, snapshot, root, lists);
    EXPECT_FALSE(exists(root + "SELF.TXT"));
    EXPECT_EQ(readFile(self), "mine");
    EXPECT_EQ(fx.state.ProgressPosition, 1);
    EXPECT_THAT(fx.host.pane, ElementsAre(copyLine("a.txt")));
}

TEST_F(CopyPhaseTest, AProtectedDestinationIsReplacedOnlyByTheRetry) {
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "OverwriteIgnoringAttributes on" : "off");
        fx.host.pane.clear();
        fx.state.ErrorCount = 0;
        snapshot.OverwriteIgnoringAttributes = overwrite;
        CopyLists lists;
        add(lists, "a.txt", "new");
        // The source is system and archive; the existing copy is hidden and read-only.
        ASSERT_EQ(platform::writeAttributes(src + "a.txt", kAttrSystem | kAttrArchive), 0);
        const std::string dst = dir.writeFile("bk/a.txt", "old");
        ASSERT_EQ(platform::writeAttributes(dst, kAttrHidden | kAttrReadOnly), 0);

        RunCopyPhase(ctx, snapshot, root, lists);
        if (overwrite) {
            EXPECT_EQ(readFile(dst), "new");
            // After the retry the copy carries the source's attributes, not the old ones.
            EXPECT_EQ(settableAttributesOf(dst), kAttrSystem | kAttrArchive);
            EXPECT_THAT(fx.host.pane, ElementsAre(copyLine("a.txt")));
            EXPECT_EQ(fx.state.ErrorCount, 0);
        } else {
            EXPECT_EQ(readFile(dst), "old");
            EXPECT_EQ(settableAttributesOf(dst), kAttrHidden | kAttrReadOnly);
            // Errno 13 without the retry, and the old copy keeps its content and attributes.
            EXPECT_THAT(fx.host.pane, ElementsAre("Error:13 " + copyLine("a.txt") + " --- " +
                                                  ErrorMessageText(13)));
            EXPECT_EQ(fx.state.ErrorCount, 1);
        }
        // Neither path leaves a temporary file in the root.
        EXPECT_FALSE(hasTemporaryFile(root));
    }
}

TEST_F(CopyPhaseTest, ConvertedAttributesMakeTheCopyReadOnlyUntilTheRetryOverwritesIt) {
    // With attribute conversion set to read-only, each copy gets that set in place of the source's
    // attributes.
    fx.live.ConvertAttributes = true;
    fx.live.SetReadOnly = true;
    CopyLists lists;
    add(lists, "a.txt", "first");
    RunCopyPhase(ctx, snapshot, root, lists);
    // The converted set alone, without the source's archive bit.
    EXPECT_EQ(settableAttributesOf(root + "a.txt"), kAttrReadOnly);

    // The next run cannot overwrite its own read-only copy without the retry.
    dir.writeFile("src/a.txt", "second");
    RunCopyPhase(ctx, snapshot, root, lists);
    EXPECT_EQ(readFile(root + "a.txt"), "first");
    EXPECT_EQ(settableAttributesOf(root + "a.txt"), kAttrReadOnly);
    EXPECT_EQ(fx.state.ErrorCount, 1);

    // The retry ends with the source's attributes, even with the converted set on.
    snapshot.OverwriteIgnoringAttributes = true;
    RunCopyPhase(ctx, snapshot, root, lists);
    EXPECT_EQ(readFile(root + "a.txt"), "second");
    // The retry's copy carries the source's archive attribute instead of the converted read-only
    // set.
    EXPECT_EQ(settableAttributesOf(root + "a.txt"), kAttrArchive);
    // Still one error from the second run; the retried copy adds none.
    EXPECT_EQ(fx.state.ErrorCount, 1);
}

TEST_F(CopyPhaseTest, AttributeOptionsAreReadAgainForEveryFile) {
    CopyLists lists;
    add(lists, "a.txt");
    add(lists, "b.txt");
    // Ticked in the window at the pump that ends the first file's copy.
    int pumps = 0;
    fx.host.onPump = [&] {
        if (++pumps == 2) {
            fx.live.ConvertAttributes = true;
            fx.live.SetHidden = true;
        }
    };
    RunCopyPhase(ctx, snapshot, root, lists);
    // a.txt keeps the source's attributes, b.txt gets the converted hidden set.
    EXPECT_EQ(settableAttributesOf(root + "a.txt"), kAttrArchive);
    EXPECT_EQ(settableAttributesOf(root + "b.txt"), kAttrHidden);
}

TEST_F(CopyPhaseTest, CancellationEndsThePhaseBeforeTheNextPair) {
    CopyLists lists;
    add(lists, "a.txt");
    add(lists, "b.txt");
    dir.writeFile("bk/a.txt", "previous");
    // Cancels at the very first pump, during a.txt's copy.
    fx.host.onPump = [&] { fx.state.CancelRequested = true; };

    EXPECT_FALSE(RunCopyPhase(ctx, snapshot, root, lists));
    // a.txt's earlier backup survives, so the cancel stopped its copy too.
    EXPECT_EQ(readFile(root + "a.txt"), "previous");
    EXPECT_FALSE(exists(root + "b.txt"));
    EXPECT_THAT(fx.host.pane, IsEmpty());
    // The first pair took its step before the phase ended.
    EXPECT_EQ(fx.state.ProgressPosition, 1);
    EXPECT_FALSE(hasTemporaryFile(root));

    fx.host.onPump = nullptr;
    EXPECT_FALSE(RunCopyPhase(ctx, snapshot, root, lists));  // asked before the first pair
    // A cancel already pending before the first pair takes no further step.
    EXPECT_EQ(fx.state.ProgressPosition, 1);
}

TEST_F(CopyPhaseTest, ACancelledCopyIsNotRetriedOverAProtectedCopy) {
    CopyLists lists;
    add(lists, "a.txt");
    const auto previous = dir.writeFile("bk/a.txt", "previous");
    ASSERT_EQ(platform::writeAttributes(previous, kAttrReadOnly | kAttrHidden), 0);
    // The retry is on, yet a cancelled first attempt must not lead to it.
    snapshot.OverwriteIgnoringAttributes = true;
    fx.host.onPump = [&] { fx.state.CancelRequested = true; };

    EXPECT_FALSE(RunCopyPhase(ctx, snapshot, root, lists));
    EXPECT_EQ(readFile(previous), "previous");
    EXPECT_EQ(settableAttributesOf(previous) & kAttrReadOnly, kAttrReadOnly);
    EXPECT_FALSE(hasTemporaryFile(root));
}

TEST_F(CopyPhaseTest, ADryRunRecordsThePairsAndChangesNothing) {
    DryRunRecord record;
    // A dry-run record attached to the context.
    ctx.dryRun = &record;
    CopyLists lists;
    add(lists, "sub/");
    add(lists, "sub/a.txt");
    add(lists, "b.txt");
    dir.writeFile("bk/b.txt", "previous");

    EXPECT_TRUE(RunCopyPhase(ctx, snapshot, root, lists));
    // Only file pairs are recorded; the folder entry sub/ is not.
    EXPECT_THAT(record.copies, ElementsAre(std::pair(src + "sub/a.txt", root + "sub/a.txt"),
                                           std::pair(src + "b.txt", root + "b.txt")));
    EXPECT_FALSE(exists(root + "sub"));
    EXPECT_EQ(readFile(root + "b.txt"), "previous");
    // Progress counts the files as if copied, while the updated count and the pane stay untouched.
    EXPECT_EQ(fx.state.ProgressPosition, 2);
    EXPECT_EQ(fx.state.UpdatedFileCount, 0);
    EXPECT_THAT(fx.host.pane, IsEmpty());
}

// A small file system of its own, unmounted at the end; needs the right to mount.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& folder) : folder_(folder) {
        // A 256 KiB tmpfs, too small for the 1 MiB source.
        mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) {
            // A detached unmount does not fail while the folder is still in use.
            umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

TEST_F(CopyPhaseTest, ADestinationFillingUpKeepsThePreviousCopy) {
    const std::string full = dir.makeDir("full");
    const SmallFileSystem fs(full);
    if (!fs.mounted()) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    // The destination root is the mounted folder.
    root = full;
    CopyLists lists;
    add(lists, "big.bin", std::string(1 << 20, 'x'));
    // A 64 KiB earlier copy that fits and must stay whole when the larger copy fails.
    const std::string previous(64 * 1024, 'p');
    dir.writeFile("full/big.bin", previous);

    RunCopyPhase(ctx, snapshot, root, lists);
    // Errno 28 is ENOSPC, the destination being full.
    EXPECT_THAT(fx.host.pane, ElementsAre("Error:28 " + copyLine("big.bin") + " --- " +
                                          ErrorMessageText(ENOSPC)));
    EXPECT_EQ(fx.state.ErrorCount, 1);
    EXPECT_EQ(readFile(root + "big.bin"), previous);
    // The partial copy is not left behind as a temporary file.
    EXPECT_FALSE(hasTemporaryFile(root));
}

}  // namespace
}  // namespace kasaneru
