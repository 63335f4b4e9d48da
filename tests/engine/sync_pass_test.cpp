/*
 * Tests the destination side of mirroring: listing destination entries into a MirrorCandidates
 * set, then RunSyncPass deleting or moving what is left, then removing emptied folders. Each test
 * writes real files under a temporary folder and drives the engine through one EngineContext built
 * from an EngineFixture. The tests change the fixture's live options and state, and expect the
 * engine to see those changes. The usual order is: ListMirrorCandidates or ListDestinationTree,
 * then candidates.remove for entries the copy walk would keep, then RunSyncPass. Results are read
 * back from disk, from the recording host's pane, questions and pump count, and from the log lines
 * and state counters.
 */
#include "engine/sync_pass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/destination_paths.h"
#include "engine/engine_lines.h"
#include "engine/file_copy.h"
#include "engine/progress.h"
#include "platform/dir_search.h"
#include "platform/file_attributes.h"
#include "support/engine_lists.h"
#include "support/recording_engine_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

namespace fs = std::filesystem;
using test::candidatesOf;
using test::EngineFixture;
using test::TempDir;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Eq;
using ::testing::IsEmpty;
using ::testing::Matcher;
using ::testing::UnorderedElementsAre;

// Expected pane and log lines begin with these texts. The listing phase text is followed by the
// source folder, the deletion and folder-removal texts by the full path, and the abort text stands
// alone.
const std::string kListingPhase = "バックアップ同期情報　取得中...　";
const std::string kDeleted = "ファイル削除  ";
const std::string kAborted = "ファイル削除を中止しました。";
const std::string kFolderRemoved = "空フォルダ削除  ";

// lstat checks a link itself rather than its target, so a deleted link reads as gone even while
// its target is still there.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(platform::entrySystemPath(path).c_str(), &st) == 0;
}

// Exact prompt text the recording host stores in questions, so question lists can be compared path
// by path.
std::string Question(const std::string& path) {
    return path + " を削除しますか?";
}

// The two stamps around an action: a log line carries one of them.
class StampWindow {
public:
    // Call this right after the action; before_ was taken at construction, so a log line written
    // across a stamp change still matches one of the two.
    void close() { after_ = LogTimestamp(); }
    // When close() was never called, after_ equals before_ and both alternatives accept the same
    // line.
    Matcher<std::string> line(const std::string& text) const {
        return AnyOf(Eq(text + " " + before_), Eq(text + " " + after_));
    }
    // One matcher per text in the same order, for use with ElementsAreArray.
    std::vector<Matcher<std::string>> lines(const std::vector<std::string>& texts) const {
        std::vector<Matcher<std::string>> out;
        for (const std::string& text : texts) {
            out.push_back(line(text));
        }
        return out;
    }

private:
    // Members initialise in declaration order, so before_ is taken first and after_ starts as a
    // copy of it.
    std::string before_ = LogTimestamp();
    std::string after_ = before_;
};

// A source folder and a destination; with the source folder name kept, the source's files are
// mirrored at mirrored(...) below the destination root.
class SyncPassTest : public ::testing::Test {
protected:
    // Defaults for every test: mirroring on, no confirmation option, a pattern-wide listing still
    // pending, and asking enabled in state. The destination root is created so listings always
    // have a folder to read.
    SyncPassTest() {
        fx.live.MirrorSource = true;
        fx.live.ConfirmDeletions = false;
        fx.state.MirrorListPending = true;
        fx.state.AskBeforeDelete = true;
        fs::create_directories(destinationRoot);
    }

    // Paths are built by plain string concatenation, so mirrored("sub/") is the mirrored source
    // folder followed by "sub/".
    std::string mirrored(const std::string& relative = "") const {
        return MapBelowRoot(style, destinationRoot, sourceFolder) + relative;
    }

    // Creates a file at an absolute path (and its folders).
    static std::string put(const std::string& path, const std::string& bytes = "x") {
        fs::create_directories(fs::path(path).parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk when the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string makeFolder(const std::string& path) {
        fs::create_directories(path);
        return path;
    }

    // tmp is declared first because sourceFolder and destinationRoot are created inside it, and
    // ctx needs fx to be built already.
    TempDir tmp;
    EngineFixture fx;
    EngineContext ctx = fx.context();
    const platform::PathStyle& style = platform::nativePathStyle();
    std::string sourceFolder = tmp.makeDir("src");
    std::string destinationRoot = DestinationRoot(style, tmp / "dst");
};

// ---- Listing the destination ----

TEST_F(SyncPassTest, ListingTakesFilesAndFoldersEachFolderFollowedByItsContents) {
    // The tree mixes a plain file, a dot-file, nested folders, a dot-folder, a folder symlink and
    // a FIFO.
    const std::string& root = destinationRoot;
    put(root + "a.txt");
    put(root + ".profile");
    put(root + "sub/b.txt");
    put(root + "sub/deeper/c.txt");
    put(root + ".cache/d.txt");
    // The link points at sub, so following it would list sub's files a second time.
    fs::create_directory_symlink(root + "sub", root + "link");
    ASSERT_EQ(mkfifo((root + "fifo").c_str(), 0600), 0);

    MirrorCandidates candidates;
    ListDestinationTree(ctx, candidates, root);

    const std::vector<std::string> listed = candidates.entries();
    // Links are entries of their own and never followed; FIFOs and dot-folders are left out.
    EXPECT_THAT(listed, UnorderedElementsAre(root + "a.txt", root + ".profile", root + "sub/",
                                             root + "sub/b.txt", root + "sub/deeper/",
                                             root + "sub/deeper/c.txt", root + "link"));
    // A folder is listed right away: its whole subtree follows it without interruption.
    const auto sub = std::find(listed.begin(), listed.end(), root + "sub/");
    // sub/ is followed by exactly three entries: b.txt, deeper/ and deeper/c.txt. Together with
    // sub/ itself that makes four.
    ASSERT_LE(sub + 4, listed.end());
    EXPECT_TRUE(std::all_of(sub, sub + 4,
                            [&](const std::string& p) { return p.starts_with(root + "sub/"); }));
    const auto deeper = std::find(listed.begin(), listed.end(), root + "sub/deeper/");
    ASSERT_NE(deeper + 1, listed.end());
    EXPECT_EQ(deeper[1], root + "sub/deeper/c.txt");
    // One event pump per entry met, skipped ones included: six at the top, two in sub, one below.
    EXPECT_EQ(fx.host.pumps, 9);
    // Listing writes nothing to the pane; only ListMirrorCandidates adds a phase line.
    EXPECT_THAT(fx.host.pane, IsEmpty());
}

TEST_F(SyncPassTest, CancelledListingStopsDescending) {
    put(destinationRoot + "top.txt");
    put(destinationRoot + "sub/inner.txt");

    MirrorCandidates before;
    // Cancel is set before the call, and the result has no entries and no pump, so cancellation is
    // checked before the first entry is handled.
    fx.state.CancelRequested = true;
    ListDestinationTree(ctx, before, destinationRoot);
    EXPECT_TRUE(before.empty());
    EXPECT_EQ(fx.host.pumps, 0);

    // Cancelled at the first entry: the level in hand finishes, nothing below it is listed.
    fx.state.CancelRequested = false;
    // The first pump requests cancel. top.txt and sub/ are still listed, but inner.txt inside sub
    // is not.
    fx.host.onPump = [&] { fx.state.CancelRequested = true; };
    MirrorCandidates during;
    ListDestinationTree(ctx, during, destinationRoot);
    EXPECT_THAT(during.entries(),
                UnorderedElementsAre(destinationRoot + "top.txt", destinationRoot + "sub/"));
}

TEST_F(SyncPassTest, LeftoverTemporaryCopiesAreRemovedSilentlyAndNeverCandidates) {
    struct Case {
        std::string name;
        bool leftover;
    };
    // Only names that end in kTempCopySuffix count as leftovers. The suffix placed mid-name, and a
    // merely similar name, are ordinary files.
    const std::vector<Case> cases = {
        {std::string("a.txt") + kTempCopySuffix, true},
        {std::string("sub/b.dat") + kTempCopySuffix, true},
        {std::string("ro.txt") + kTempCopySuffix, true},
        {std::string("a") + kTempCopySuffix + ".txt", false},
        {"a.KSL_TMP", false},
    };
    // The same tree is checked as a real run and as a dry run.
    for (const bool dryRun : {false, true}) {
        SCOPED_TRACE(dryRun ? "dry run" : "run");
        // Each run gets a fresh destination because a real run removes the leftovers.
        TempDir dst;
        for (const Case& c : cases) {
            put(dst / c.name);
        }
        // A read-only leftover is still removed in the real run.
        ASSERT_EQ(platform::writeAttributes(dst / (std::string("ro.txt") + kTempCopySuffix),
                                            platform::kAttrReadOnly),
                  0);
        DryRunRecord record;
        // A non-null dryRun pointer selects the dry run; null selects a real run.
        ctx.dryRun = dryRun ? &record : nullptr;

        MirrorCandidates candidates;
        ListDestinationTree(ctx, candidates, dst.path());

        // sub/ appears because put created it for the nested leftover, and the folder itself is an
        // ordinary candidate.
        std::vector<std::string> expected = {dst / "sub/"};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A dry run changes nothing on disk; a real one takes the leftovers away.
            EXPECT_EQ(Exists(dst / c.name), !c.leftover || dryRun);
            if (!c.leftover) {
                expected.push_back(dst / c.name);
            }
        }
        EXPECT_THAT(candidates.entries(), ::testing::UnorderedElementsAreArray(expected));
        EXPECT_THAT(fx.host.pane, IsEmpty());
        EXPECT_THAT(fx.log.lines, IsEmpty());
        // Removing leftovers is not recorded as a deletion, even in a dry run.
        EXPECT_THAT(record.deletions, IsEmpty());
    }
}

TEST_F(SyncPassTest, KeptFolderNameListsTheMappedSourceFolderOnly) {
    put(mirrored("gone.txt"));
    put(mirrored("sub/x.txt"));
    put(destinationRoot + "other.txt");
    // A local source resets the prefix to empty, so any stale value is cleared.
    fx.state.SourceDrivePrefix = "stale";

    MirrorCandidates candidates;
    // Only the mapped source folder below the root is listed; other.txt sits beside it and stays
    // out.
    ListMirrorCandidates(ctx, sourceFolder, destinationRoot, candidates);

    EXPECT_THAT(candidates.entries(), UnorderedElementsAre(mirrored("gone.txt"), mirrored("sub/"),
                                                           mirrored("sub/x.txt")));
    EXPECT_THAT(fx.host.pane, ElementsAre(kListingPhase + sourceFolder));
    EXPECT_THAT(fx.log.lines, IsEmpty());
    EXPECT_EQ(fx.state.SourceDrivePrefix, "");
    // The once-per-pattern listing is the other mode's business.
    EXPECT_TRUE(fx.state.MirrorListPending);
}

TEST_F(SyncPassTest, SingleFileSourceListsNothingAndDeletesNothing) {
    const std::string source = tmp.writeFile("src/one.txt", "1");
    const std::string copy = put(mirrored("one.txt"));
    const std::string neighbour = put(mirrored("two.txt"));

    MirrorCandidates candidates;
    ListMirrorCandidates(ctx, source, destinationRoot, candidates);
    EXPECT_TRUE(candidates.empty());
    // With no candidates the pass finishes and returns true, so both copies survive even though
    // two.txt has no source.
    EXPECT_TRUE(RunSyncPass(ctx, destinationRoot, candidates));

    EXPECT_TRUE(Exists(copy));
    EXPECT_TRUE(Exists(neighbour));
    // A single-file source writes no phase line.
    EXPECT_THAT(fx.host.pane, IsEmpty());
}

TEST_F(SyncPassTest, WithoutTheFolderNameTheWholeDestinationIsListedOncePerPattern) {
    // Without the folder name the whole destination root is listed.
    fx.live.KeepSourceFolderName = false;
    put(destinationRoot + "a.txt");
    put(destinationRoot + "deep/b.txt");
    const std::string secondSource = tmp.makeDir("src2");

    MirrorCandidates first;
    ListMirrorCandidates(ctx, sourceFolder, destinationRoot, first);
    EXPECT_THAT(first.entries(),
                UnorderedElementsAre(destinationRoot + "a.txt", destinationRoot + "deep/",
                                     destinationRoot + "deep/b.txt"));
    // The first source item clears the pending flag, so later items of the same pattern skip
    // listing.
    EXPECT_FALSE(fx.state.MirrorListPending);

    // The pattern's later source items have nothing to mirror.
    MirrorCandidates second;
    // The second source item lists nothing and adds no phase line; the pane still holds only the
    // first one.
    ListMirrorCandidates(ctx, secondSource, destinationRoot, second);
    EXPECT_TRUE(second.empty());
    EXPECT_THAT(fx.host.pane, ElementsAre(kListingPhase + sourceFolder));
}

// Cancel is set before both listings, so neither adds a phase line or lists anything.
TEST_F(SyncPassTest, CancelledListingStepWritesNoPhaseLineAndListsNothing) {
    put(mirrored("a.txt"));
    put(destinationRoot + "b.txt");
    fx.state.CancelRequested = true;
    for (const bool keepName : {true, false}) {
        SCOPED_TRACE(keepName);
        fx.live.KeepSourceFolderName = keepName;
        MirrorCandidates candidates;
        ListMirrorCandidates(ctx, sourceFolder, destinationRoot, candidates);
        EXPECT_TRUE(candidates.empty());
    }
    EXPECT_THAT(fx.host.pane, IsEmpty());
    // After the two cancelled calls the pattern-wide listing is no longer pending.
    EXPECT_FALSE(fx.state.MirrorListPending);
}

TEST_F(SyncPassTest, SourceDrivePrefixFollowsEverySourceItem) {
    fx.live.KeepSourceFolderName = false;
    // Nothing is pending, so each call only works out the prefix and lists nothing.
    fx.state.MirrorListPending = false;
    // A source starting with two slashes gets "/" as prefix and a local absolute path gets "";
    // file sources follow the same rule.
    const struct {
        std::string source;
        std::string prefix;
    } cases[] = {
        {"//server/share/docs/", "/"},
        {"/home/u/docs/", ""},
        {"//server/share/one.txt", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        MirrorCandidates candidates;
        ListMirrorCandidates(ctx, c.source, destinationRoot, candidates);
        EXPECT_EQ(fx.state.SourceDrivePrefix, c.prefix);
        EXPECT_TRUE(candidates.empty());
    }
}

// ---- The file pass ----

TEST_F(SyncPassTest, GoneFileIsDeletedAndFilesOutsideTheListingStay) {
    put(sourceFolder + "kept.txt");
    const std::string kept = put(mirrored("kept.txt"));
    const std::string gone = put(mirrored("gone.txt"));
    const std::string other = put(destinationRoot + "other.txt");

    MirrorCandidates candidates;
    ListMirrorCandidates(ctx, sourceFolder, destinationRoot, candidates);
    // Removing the kept file stands in for the copy walk striking off entries it matched in the
    // source; remove returns true when the entry was present.
    ASSERT_TRUE(candidates.remove(mirrored("kept.txt")));  // what the walk strikes off
    // Clearing the pane drops the listing phase line so only the pass's lines are checked.
    fx.host.pane.clear();
    StampWindow stamps;
    EXPECT_TRUE(RunSyncPass(ctx, destinationRoot, candidates));
    stamps.close();

    EXPECT_FALSE(Exists(gone));
    EXPECT_TRUE(Exists(kept));
    EXPECT_TRUE(Exists(other));
    EXPECT_THAT(fx.host.pane, ElementsAre(kDeleted + gone));
    EXPECT_THAT(fx.log.lines, ElementsAre(stamps.line(kDeleted + gone)));
    // PaneLineCount counts the single deletion line.
    EXPECT_EQ(fx.state.PaneLineCount, 1);
    EXPECT_EQ(fx.state.ErrorCount, 0);
    EXPECT_THAT(fx.host.questions, IsEmpty());
}

// Worked cases for three files a, b and c. Yes, No, Yes deletes a and c. YesToAll asks once,
// deletes all three and turns asking off. No then Abort deletes nothing, writes the abort line and
// returns false. With an empty answer queue all three questions are asked, nothing is deleted and
// the pass still finishes.
TEST_F(SyncPassTest, DeletionQuestionAnswers) {
    const struct {
        const char* name;
        std::deque<DeleteAnswer> answers;
        int questions;
        std::vector<bool> remaining;     // a, b, c afterwards
        std::vector<std::string> lines;  // of the pane, by file letter or the abort line
        bool finished;
        bool askAfterwards;
    } cases[] = {
        {"yes no yes",
         {DeleteAnswer::Yes, DeleteAnswer::No, DeleteAnswer::Yes},
         3,
         {false, true, false},
         {"a", "c"},
         true,
         true},
        {"yes to all",
         {DeleteAnswer::YesToAll},
         1,
         {false, false, false},
         {"a", "b", "c"},
         true,
         false},
        {"no then abort",
         {DeleteAnswer::No, DeleteAnswer::Abort},
         2,
         {true, true, true},
         {"abort"},
         false,
         true},
        {"box closed", {}, 3, {true, true, true}, {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so AskBeforeDelete, DeletionAborted and the counters start
        // from their defaults.
        EngineFixture f;
        f.live.ConfirmDeletions = true;
        EngineContext context = f.context();
        TempDir dst;
        const std::vector<std::string> files = {put(dst / "a"), put(dst / "b"), put(dst / "c")};
        f.host.answers = c.answers;

        StampWindow stamps;
        EXPECT_EQ(RunSyncPass(context, dst.path(), candidatesOf(files)), c.finished);
        stamps.close();

        std::vector<std::string> expectedQuestions;
        // Questions come in candidate order, so the first c.questions files are the ones asked
        // about.
        for (int i = 0; i < c.questions; ++i) {
            expectedQuestions.push_back(Question(files[i]));
        }
        EXPECT_EQ(f.host.questions, expectedQuestions);
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(Exists(files[i]), c.remaining[i]) << files[i];
        }
        std::vector<std::string> expectedLines;
        for (const std::string& line : c.lines) {
            // "abort" stands for the abort line; any other entry is a file letter mapped to its
            // full deletion line.
            expectedLines.push_back(line == "abort" ? kAborted : kDeleted + (dst / line));
        }
        EXPECT_EQ(f.host.pane, expectedLines);
        EXPECT_THAT(f.log.lines, ElementsAreArray(stamps.lines(expectedLines)));
        EXPECT_EQ(f.state.PaneLineCount, static_cast<int>(expectedLines.size()));
        EXPECT_EQ(f.state.DeletionAborted, !c.finished);
        EXPECT_EQ(f.state.AskBeforeDelete, c.askAfterwards);
    }
}

TEST_F(SyncPassTest, YesToAllHoldsAndAbortStopsForTheRestOfThePattern) {
    fx.live.ConfirmDeletions = true;
    fx.host.answers = {DeleteAnswer::YesToAll, DeleteAnswer::Abort};
    const std::string first = put(destinationRoot + "first/x");
    const std::string second = put(destinationRoot + "second/y");
    // YesToAll clears AskBeforeDelete in the shared state, which lasts across RunSyncPass calls
    // until it is set again.
    EXPECT_TRUE(RunSyncPass(ctx, destinationRoot, candidatesOf({first})));
    // A later source item of the same pattern deletes without a question.
    EXPECT_TRUE(RunSyncPass(ctx, destinationRoot, candidatesOf({second})));
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(second));
    EXPECT_THAT(fx.host.questions, ElementsAre(Question(first)));

    // The next pattern asks again; its abort ends deleting for all its later source items.
    fx.state.AskBeforeDelete = true;
    const std::string third = put(destinationRoot + "third/z");
    const std::string fourth = put(destinationRoot + "fourth/w");
    // Abort makes this call return false. The next call still returns true but neither asks nor
    // deletes, because the abort stays in state.
    EXPECT_FALSE(RunSyncPass(ctx, destinationRoot, candidatesOf({third})));
    EXPECT_TRUE(RunSyncPass(ctx, destinationRoot, candidatesOf({fourth})));
    EXPECT_TRUE(Exists(third));
    EXPECT_TRUE(Exists(fourth));
    EXPECT_THAT(fx.host.questions, ElementsAre(Question(first), Question(third)));
    EXPECT_EQ(fx.host.pane.back(), kAborted);
}

TEST_F(SyncPassTest, ReadOnlyCandidate) {
    for (const bool ignoringAttributes : {false, true}) {
        SCOPED_TRACE(ignoringAttributes);
        EngineFixture f;
        f.live.ConfirmDeletions = false;
        f.live.DeleteIgnoringAttributes = ignoringAttributes;
        EngineContext context = f.context();
        const std::string file =
            put(destinationRoot + (ignoringAttributes ? "ro-ignored.txt" : "ro-kept.txt"));
        // writeAttributes returns 0 on success; ASSERT stops the case otherwise.
        ASSERT_EQ(platform::writeAttributes(file, platform::kAttrReadOnly), 0);

        StampWindow stamps;
        RunSyncPass(context, destinationRoot, candidatesOf({file}));
        stamps.close();

        if (ignoringAttributes) {
            EXPECT_FALSE(Exists(file));
            EXPECT_THAT(f.host.pane, ElementsAre(kDeleted + file));
            EXPECT_EQ(f.state.ErrorCount, 0);
        } else {
            // A failed deletion is reported as the error code prefix, the deletion text, a
            // separator and the EACCES message text.
            const std::string line =
                "Error:13 " + kDeleted + file + " --- " + ErrorMessageText(EACCES);
            EXPECT_TRUE(Exists(file));
            EXPECT_THAT(f.host.pane, ElementsAre(line));
            EXPECT_THAT(f.log.lines, ElementsAre(stamps.line(line)));
            EXPECT_EQ(f.state.PaneLineCount, 1);
            // The error line counts both as a pane line and as an error.
            EXPECT_EQ(f.state.ErrorCount, 1);
        }
    }
}

TEST_F(SyncPassTest, LinksAreDeletedAsLinks) {
    const std::string target = put(tmp / "outside/target.txt", "keep me");
    const std::string fileLink = destinationRoot + "file-link";
    const std::string folderLink = destinationRoot + "folder-link";
    fs::create_symlink(target, fileLink);
    fs::create_directory_symlink(tmp / "outside", folderLink);

    RunSyncPass(ctx, destinationRoot, candidatesOf({fileLink, folderLink}));

    EXPECT_FALSE(Exists(fileLink));
    EXPECT_FALSE(Exists(folderLink));
    // Both links are removed as links: the target file keeps its contents and the linked folder is
    // not emptied.
    EXPECT_EQ(test::readFile(target), "keep me");
    EXPECT_THAT(fx.host.pane, ElementsAre(kDeleted + fileLink, kDeleted + folderLink));
}

TEST_F(SyncPassTest, MovedFilesKeepTheirWholePathBelowTheDeletedFilesFolder) {
    fx.live.ConfirmDeletions = true;  // a move never asks
    fx.live.MoveDeletedFiles = true;
    fx.live.DeletedFilesFolder = tmp / "trash";
    const std::string gone = put(mirrored("old/gone.txt"), "old contents");

    EXPECT_TRUE(RunSyncPass(ctx, destinationRoot, candidatesOf({gone})));

    EXPECT_FALSE(Exists(gone));
    // The move target is the deleted-files folder followed by the file's whole absolute path,
    // joined by plain concatenation.
    EXPECT_EQ(test::readFile(tmp / "trash" + gone), "old contents");
    EXPECT_THAT(fx.host.questions, IsEmpty());
    // A move writes nothing to the pane or log and asks no question, even with confirmation on.
    EXPECT_THAT(fx.host.pane, IsEmpty());
    EXPECT_THAT(fx.log.lines, IsEmpty());
}

TEST_F(SyncPassTest, MovesOfProtectedOrUnmovableFilesAreSilent) {
    enum class Trash { Usable, BelowAFile, Blank };
    // Expected results per case. A read-only file that keeps its attributes is copied but stays in
    // place. Ignoring attributes lets it move away. A deleted-files folder below a regular file
    // cannot be created, so nothing is copied. A blank folder leaves the file in place.
    const struct {
        const char* name;
        bool readOnly;
        bool ignoringAttributes;
        Trash trash;
        bool originalStays;
        bool copyMade;
    } cases[] = {
        {"read-only, attributes kept", true, false, Trash::Usable, true, true},
        {"read-only, attributes ignored", true, true, Trash::Usable, false, true},
        {"no folder for the copy", false, false, Trash::BelowAFile, true, false},
        // A blank folder would map the file onto itself: it must not vanish.
        {"blank deleted-files folder", false, true, Trash::Blank, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        f.live.MoveDeletedFiles = true;
        f.live.DeleteIgnoringAttributes = c.ignoringAttributes;
        TempDir place;
        // A regular file, used as the parent of an impossible trash folder.
        const std::string blocker = put(place / "blocker");
        switch (c.trash) {
            case Trash::Usable:
                f.live.DeletedFilesFolder = place / "trash";
                break;
            case Trash::BelowAFile:
                f.live.DeletedFilesFolder = blocker + "/trash";
                break;
            case Trash::Blank:
                f.live.DeletedFilesFolder = "";
                break;
        }
        EngineContext context = f.context();
        const std::string file = put(place / "dst/gone.txt", "data");
        if (c.readOnly) {
            ASSERT_EQ(platform::writeAttributes(file, platform::kAttrReadOnly), 0);
        }

        // This case's own destination root, so the trash path can be checked below the same
        // temporary folder.
        RunSyncPass(context, place / "dst/", candidatesOf({file}));

        EXPECT_EQ(Exists(file), c.originalStays);
        if (c.originalStays) {
            EXPECT_EQ(test::readFile(file), "data");
        }
        EXPECT_EQ(Exists(place / "trash" + file), c.copyMade);
        EXPECT_THAT(f.host.pane, IsEmpty());
        EXPECT_THAT(f.log.lines, IsEmpty());
        // No case counts an error or writes a line, even when the move fails.
        EXPECT_EQ(f.state.ErrorCount, 0);
    }
}

TEST_F(SyncPassTest, OptionsAreReadAtEveryFile) {
    fx.live.MoveDeletedFiles = true;
    fx.live.DeletedFilesFolder = tmp / "trash";
    const std::string a = put(destinationRoot + "a.txt", "a");
    const std::string b = put(destinationRoot + "b.txt", "b");
    // Unticked while the first file is being moved.
    fx.host.onPump = [&] { fx.live.MoveDeletedFiles = false; };

    RunSyncPass(ctx, destinationRoot, candidatesOf({a, b}));

    EXPECT_EQ(test::readFile(tmp / "trash" + a), "a");
    EXPECT_FALSE(Exists(tmp / "trash" + b));
    EXPECT_FALSE(Exists(b));
    EXPECT_THAT(fx.host.pane, ElementsAre(kDeleted + b));
}

TEST_F(SyncPassTest, CancellationEndsThePassBeforeTheNextFile) {
    const std::string a = put(destinationRoot + "a.txt");
    const std::string b = put(destinationRoot + "b.txt");
    fx.state.CancelRequested = true;
    // Cancel is set before the pass, so it returns false before touching either file.
    EXPECT_FALSE(RunSyncPass(ctx, destinationRoot, candidatesOf({a, b})));
    EXPECT_TRUE(Exists(a));
    EXPECT_TRUE(Exists(b));

    // Cancelled during a move: the file stays and the pass ends.
    fx.state.CancelRequested = false;
    fx.live.MoveDeletedFiles = true;
    fx.live.DeletedFilesFolder = tmp / "trash";
    // The pump during a's move requests cancel: a stays, no trash copy is left, and b is never
    // reached.
    fx.host.onPump = [&] { fx.state.CancelRequested = true; };
    EXPECT_FALSE(RunSyncPass(ctx, destinationRoot, candidatesOf({a, b})));
    EXPECT_TRUE(Exists(a));
    EXPECT_TRUE(Exists(b));
    EXPECT_FALSE(Exists(tmp / "trash" + a));
    EXPECT_THAT(fx.host.pane, IsEmpty());
}

// ---- The empty-folder pass ----

TEST_F(SyncPassTest, EmptiedFolderTreeIsRemovedDeepestFirst) {
    fx.live.DeleteEmptyFolders = true;
    const std::string shallow = put(mirrored("old/gone1.txt"));
    const std::string deep = put(mirrored("old/deep/gone2.txt"));

    MirrorCandidates candidates;
    // The listing yields old/, old/deep/ and both files. None is struck off, so everything is
    // removed.
    ListMirrorCandidates(ctx, sourceFolder, destinationRoot, candidates);
    fx.host.pane.clear();
    StampWindow stamps;
    EXPECT_TRUE(RunSyncPass(ctx, destinationRoot, candidates));
    stamps.close();

    EXPECT_FALSE(Exists(mirrored("old/")));
    // The two file deletions may come in either order, then folder removals follow deepest first.
    // That gives four lines.
    ASSERT_EQ(fx.host.pane.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(fx.host.pane.begin(), fx.host.pane.begin() + 2),
                UnorderedElementsAre(kDeleted + shallow, kDeleted + deep));
    EXPECT_EQ(fx.host.pane[2], kFolderRemoved + mirrored("old/deep/"));
    EXPECT_EQ(fx.host.pane[3], kFolderRemoved + mirrored("old/"));
    ASSERT_EQ(fx.log.lines.size(), 4u);
    EXPECT_THAT(fx.log.lines[2], stamps.line(kFolderRemoved + mirrored("old/deep/")));
    EXPECT_THAT(fx.log.lines[3], stamps.line(kFolderRemoved + mirrored("old/")));
    // Only the deletions count as pane lines.
    EXPECT_EQ(fx.state.PaneLineCount, 2);
}

TEST_F(SyncPassTest, FoldersThatStay) {
    fx.live.ConfirmDeletions = true;
    // Answering No keeps file.txt, so keep/ is not empty and stays.
    fx.host.answers = {DeleteAnswer::No};
    const std::string keptFile = put(mirrored("keep/file.txt"));
    makeFolder(mirrored("empty/"));
    makeFolder(mirrored("present/"));
    // present/ is empty but has a source counterpart, so it stays.
    tmp.makeDir("src/present");  // the source still has it
    // Dot-folders are never listed, so they are never removed, even inside a visible folder.
    makeFolder(mirrored(".git/"));
    makeFolder(mirrored("visible/.hidden/"));

    // The same tree is run twice: with folder deletion off first, which leaves empty/ in place for
    // the second run.
    for (const bool deleteEmptyFolders : {false, true}) {
        SCOPED_TRACE(deleteEmptyFolders);
        fx.live.DeleteEmptyFolders = deleteEmptyFolders;
        // The answer queue is refilled because the previous run used it up.
        fx.host.answers = {DeleteAnswer::No};
        fx.host.pane.clear();
        MirrorCandidates candidates;
        ListMirrorCandidates(ctx, sourceFolder, destinationRoot, candidates);
        RunSyncPass(ctx, destinationRoot, candidates);

        EXPECT_TRUE(Exists(keptFile));
        EXPECT_EQ(Exists(mirrored("empty/")), !deleteEmptyFolders);
        EXPECT_TRUE(Exists(mirrored("present/")));
        EXPECT_TRUE(Exists(mirrored(".git/")));
        EXPECT_TRUE(Exists(mirrored("visible/.hidden/")));
        if (deleteEmptyFolders) {
            EXPECT_THAT(fx.host.pane, ElementsAre(kListingPhase + sourceFolder,
                                                  kFolderRemoved + mirrored("empty/")));
        } else {
            EXPECT_THAT(fx.host.pane, ElementsAre(kListingPhase + sourceFolder));
        }
    }
}

TEST_F(SyncPassTest, WithoutTheFolderNameTheSourceCounterpartIsThePathBelowTheRoot) {
    fx.live.DeleteEmptyFolders = true;
    fx.live.KeepSourceFolderName = false;
    // Below the root, "<top>/" names the temporary folder's top folder, which exists as a source
    // folder of the same path; the other has no counterpart.
    const std::string top = tmp.path().substr(1, tmp.path().find('/', 1));
    // With the folder name dropped, the counterpart of root + "tmp/" is "/tmp/", which exists, so
    // the folder stays.
    const std::string withCounterpart = makeFolder(destinationRoot + top);
    const std::string without = makeFolder(destinationRoot + "no-such-folder-kasaneru/");

    MirrorCandidates candidates;
    ListMirrorCandidates(ctx, sourceFolder, destinationRoot, candidates);
    RunSyncPass(ctx, destinationRoot, candidates);

    EXPECT_TRUE(Exists(withCounterpart));
    EXPECT_FALSE(Exists(without));
}

// ---- Dry run ----

TEST_F(SyncPassTest, DryRunRecordsDeletionsAndMovesInOrderAndChangesNothing) {
    fx.live.ConfirmDeletions = true;
    fx.live.DeleteEmptyFolders = true;
    // Ignoring attributes would let the read-only a be deleted in a real run; the dry run must
    // still leave it read-only.
    fx.live.DeleteIgnoringAttributes = true;
    fx.live.DeletedFilesFolder = tmp / "trash";
    const std::string a = put(destinationRoot + "old/a.txt");
    const std::string b = put(destinationRoot + "old/b.txt");
    const std::string empty = makeFolder(destinationRoot + "empty/");
    ASSERT_EQ(platform::writeAttributes(a, platform::kAttrReadOnly), 0);

    for (const bool move : {false, true}) {
        SCOPED_TRACE(move);
        fx.live.MoveDeletedFiles = move;
        DryRunRecord record;
        ctx.dryRun = &record;

        // The candidates include an empty folder; it is neither removed nor recorded.
        EXPECT_TRUE(RunSyncPass(ctx, destinationRoot, candidatesOf({a, empty, b})));

        if (move) {
            EXPECT_THAT(record.deletions, IsEmpty());
            // Moves are recorded as source and target pairs in candidate order, with the trash
            // path built by concatenation.
            EXPECT_THAT(record.moves, ElementsAre(std::pair(a, tmp / "trash" + a),
                                                  std::pair(b, tmp / "trash" + b)));
        } else {
            EXPECT_THAT(record.deletions, ElementsAre(a, b));
            EXPECT_THAT(record.moves, IsEmpty());
        }
        EXPECT_TRUE(Exists(a));
        EXPECT_TRUE(Exists(b));
        EXPECT_TRUE(Exists(empty));
        // The dry run does not create the trash folder.
        EXPECT_FALSE(Exists(tmp / "trash"));
        // value_or(0) makes a failed attribute read fail this check.
        EXPECT_EQ(platform::readAttributes(a).value_or(0) & platform::kAttrReadOnly,
                  platform::kAttrReadOnly);
        EXPECT_THAT(fx.host.questions, IsEmpty());
        EXPECT_THAT(fx.host.pane, IsEmpty());
        EXPECT_THAT(fx.log.lines, IsEmpty());
        // No questions are asked although confirmation is on, and AskBeforeDelete is left
        // unchanged.
        EXPECT_TRUE(fx.state.AskBeforeDelete);
    }
}

}  // namespace
}  // namespace kasaneru
