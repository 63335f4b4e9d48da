/*
 * Tests how destination folders are made and how they receive the source folders' attributes and
 * times, on a real temporary tree. Folders are created top-down with one pane line each. Every
 * folder found or made goes into a memo in the run state, which answers later existence checks
 * until ForgetDestinationFolders, FinishFolderMetadata or an entry for another destination root
 * clears it. ApplyFolderMetadata keeps the folder it processed last in LastMetadataFolder and
 * handles a parent before its child over successive calls. FinishFolderMetadata rewrites times
 * that copying files moved. Time checks use old system folders and are skipped where none exist.
 */
#include "engine/folder_creation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <ctime>
#include <string>

#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "support/file_checks.h"
#include "support/recording_engine_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using platform::kAttrArchive;
using platform::kAttrDirectory;
using platform::kAttrHidden;
using platform::kAttrReadOnly;
using platform::kAttrSystem;
using test::EngineFixture;
using test::kSettableAttributes;
using test::settableAttributesOf;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// File times count 100 ns units, so one second is 10 000 000 of them.
constexpr std::int64_t kUnitsPerSecond = 10'000'000;
// 2005-06-07 08:09:10 UTC in 100 ns units since 1601.
constexpr std::int64_t kOldWrite = 127'626'581'500'000'000;

// stat follows links, so a link to a folder counts as a folder.
bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The current second as a file time, with the fraction of the second dropped.
std::int64_t nowAsFileTime() {
    return platform::toFileTime(std::timespec{std::time(nullptr), 0});
}

// root is makeDir's path with a trailing separator. mapped drops the leading "/" of an absolute
// source path, so "/tmp/x/src/a" maps to root + "tmp/x/src/a".
class FolderCreationTest : public ::testing::Test {
protected:
    TempDir dir;
    EngineFixture fx;
    EngineContext ctx = fx.context();
    // The destination root and the folder that a source folder maps to below it.
    std::string root = dir.makeDir("bk");
    std::string mapped(const std::string& source) const { return root + source.substr(1); }
};

// Each missing level is made in turn, a, then a/b, then a/b/c, with one counted pane line per
// folder made.
TEST_F(FolderCreationTest, CreatesMissingFoldersTopDownWithOnePaneLineEach) {
    const std::string src = dir.makeDir("src/a/b/c");
    EXPECT_TRUE(CreateFolderChain(ctx, root + "a/b/c/", src));
    EXPECT_THAT(fx.host.pane,
                ElementsAre("フォルダ作成...　" + root + "a", "フォルダ作成...　" + root + "a/b",
                            "フォルダ作成...　" + root + "a/b/c"));
    EXPECT_EQ(fx.state.PaneLineCount, 3);
    EXPECT_TRUE(isFolder(root + "a/b/c"));

    // Existing folders, with or without the separator, and the root need nothing.
    for (const std::string& existing : {root + "a/b/c", root + "a/b/c/", std::string("/")}) {
        EXPECT_TRUE(CreateFolderChain(ctx, existing, src)) << existing;
    }
    EXPECT_EQ(fx.host.pane.size(), 3u);
}

// A file stands where "a" should be. The first step fails, nothing deeper is tried and no line is
// shown.
TEST_F(FolderCreationTest, StopsAtTheFirstFolderThatCannotBeMade) {
    dir.writeFile("bk/a", "a file where a folder should be");
    const std::string src = dir.makeDir("src/a/b/c");
    EXPECT_FALSE(CreateFolderChain(ctx, root + "a/b/c", src));
    EXPECT_THAT(fx.host.pane, IsEmpty());
    EXPECT_EQ(fx.state.PaneLineCount, 0);
}

// An entry without a trailing separator is a file, so only its folder is made.
TEST_F(FolderCreationTest, EnsureDestinationFoldersWorksOnTheEntrysFolder) {
    dir.writeFile("src/sub/x.txt", "x");
    EnsureDestinationFolders(ctx, root, root + "sub/x.txt", dir / "src/sub/x.txt");
    EXPECT_TRUE(isFolder(root + "sub"));
    EXPECT_FALSE(isFolder(root + "sub/x.txt"));

    // A folder entry ends in the separator: the folder itself is made.
    dir.makeDir("src/other");
    EnsureDestinationFolders(ctx, root, root + "other/", dir / "src/other/");
    EXPECT_TRUE(isFolder(root + "other"));
    EXPECT_THAT(fx.host.pane, ElementsAre("フォルダ作成...　" + root + "sub",
                                          "フォルダ作成...　" + root + "other"));
}

// DestinationFolderExists remembers folders it finds, but not ones it misses.
TEST_F(FolderCreationTest, AFolderFoundOrMadeIsTakenAsThereUntilTheSourceItemEnds) {
    const std::string src = dir.makeDir("src/a/b");
    // Found: remembered, also without the separator. Missing: asked again next time.
    const std::string found = dir.makeDir("bk/found");
    EXPECT_FALSE(DestinationFolderExists(ctx, root + "later"));
    dir.makeDir("bk/later");
    EXPECT_TRUE(DestinationFolderExists(ctx, root + "later"));
    EXPECT_TRUE(DestinationFolderExists(ctx, found));
    // Made by the chain.
    EXPECT_TRUE(CreateFolderChain(ctx, root + "a/b", src));
    // root already exists, so the chain made only a and a/b.
    ASSERT_EQ(fx.host.pane.size(), 2u);

    // Children are removed before their parents, since rmdir needs an empty folder.
    for (const std::string& folder : {found, root + "a/b/", root + "a/", root + "later"}) {
        ASSERT_EQ(rmdir(folder.c_str()), 0) << folder;
    }
    EXPECT_TRUE(DestinationFolderExists(ctx, root + "found"));
    EXPECT_TRUE(DestinationFolderExists(ctx, root + "a/b/"));
    // The memo still holds a and a/b, so nothing is made and no line is added.
    EXPECT_TRUE(CreateFolderChain(ctx, root + "a/b", src));
    EXPECT_EQ(fx.host.pane.size(), 2u);

    // The next source item looks again and makes what is missing.
    ForgetDestinationFolders(fx.state);
    EXPECT_FALSE(DestinationFolderExists(ctx, root + "found"));
    EXPECT_TRUE(CreateFolderChain(ctx, root + "a/b", src));
    // With the memo cleared, a and a/b are made again: two more lines.
    EXPECT_EQ(fx.host.pane.size(), 4u);
    EXPECT_TRUE(isFolder(root + "a/b"));

    // So does the first entry for another destination root.
    ASSERT_EQ(rmdir((root + "a/b").c_str()), 0);
    dir.writeFile("src/a/b/x.txt", "x");
    const std::string otherRoot = dir.makeDir("other");
    // A different destination root clears the memo, so the removed a/b is reported missing.
    EnsureDestinationFolders(ctx, otherRoot, otherRoot + "x.txt", dir / "src/a/b/x.txt");
    EXPECT_FALSE(DestinationFolderExists(ctx, root + "a/b"));
}

// A dry run makes no folder and shows no line, and CreateOneFolder reports that nothing was made.
TEST_F(FolderCreationTest, ADryRunMakesNoFolder) {
    DryRunRecord record;
    ctx.dryRun = &record;
    dir.makeDir("src/sub");
    EnsureDestinationFolders(ctx, root, root + "sub/x.txt", dir / "src/sub/x.txt");
    EXPECT_FALSE(CreateOneFolder(ctx, root + "other", dir / "src/sub"));
    EXPECT_FALSE(isFolder(root + "sub"));
    EXPECT_FALSE(isFolder(root + "other"));
    EXPECT_THAT(fx.host.pane, IsEmpty());
}

// Attributes follow the source, except that hidden is dropped when system is also set. A folder
// named like RECYCLER in any case, even inside a longer name, gets none. The last case keeps
// system only. Targets start hidden to show that unwanted bits are cleared, and the directory bit
// always stays.
TEST_F(FolderCreationTest, FolderAttributesFollowTheSourceWithItsTwoExceptions) {
    const struct {
        const char* name;
        std::uint32_t source;
        std::uint32_t expected;
    } cases[] = {
        {"plain", 0, 0},
        {"readonly", kAttrReadOnly, kAttrReadOnly},
        {"hidden", kAttrHidden, kAttrHidden},
        {"system", kAttrSystem, kAttrSystem},
        {"archive", kAttrArchive, kAttrArchive},
        {"hiddensystem", kAttrHidden | kAttrSystem, kAttrSystem},
        {"all", kSettableAttributes, kAttrReadOnly | kAttrSystem | kAttrArchive},
        {"RECYCLER", kAttrHidden | kAttrSystem, 0},
        {"x.recycler.y", kAttrReadOnly | kAttrArchive, 0},
        {"System Volume Information/RECYCLER", kAttrHidden | kAttrSystem, kAttrSystem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = dir.makeDir(std::string("src/") + c.name);
        const std::string target = dir.makeDir(std::string("dst/") + c.name);
        ASSERT_EQ(platform::writeAttributes(source, c.source), 0);
        ASSERT_EQ(platform::writeAttributes(target, kAttrHidden), 0);

        SetFolderMetadata(source, target);
        EXPECT_EQ(settableAttributesOf(target), c.expected);
        EXPECT_TRUE(platform::readAttributes(target).value_or(0) & kAttrDirectory);
    }
}

// Either side missing returns false. The missing target is not created, and an existing target
// keeps its attributes.
TEST_F(FolderCreationTest, AMissingFolderOnEitherSideIsSilent) {
    const std::string source = dir.makeDir("src/a");
    ASSERT_EQ(platform::writeAttributes(source, kAttrHidden), 0);
    EXPECT_FALSE(SetFolderMetadata(source, dir / "dst/missing"));
    EXPECT_FALSE(isFolder(dir / "dst/missing"));

    const std::string target = dir.makeDir("dst/b");
    ASSERT_EQ(platform::writeAttributes(target, kAttrHidden), 0);
    EXPECT_FALSE(SetFolderMetadata(dir / "src/missing", target));
    EXPECT_EQ(settableAttributesOf(target), kAttrHidden);
}

// FileTimes is {creation, last access, last write}. Times differ only when the high and low 32-bit
// halves of both creation and last write differ; one equal half is enough for false, and the last
// access is ignored.
TEST(FolderTimesDifferTest, NeedsBothHalvesOfBothTimesToDiffer) {
    constexpr std::int64_t kHigh = std::int64_t{1} << 32;
    const platform::FileTimes source{100 * kHigh + 5, 0, 200 * kHigh + 7};
    const struct {
        const char* what;
        platform::FileTimes target;
        bool differ;
    } cases[] = {
        {"all halves differ", {101 * kHigh + 6, 0, 201 * kHigh + 8}, true},
        {"creation high half equal", {100 * kHigh + 6, 0, 201 * kHigh + 8}, false},
        {"creation low half equal", {101 * kHigh + 5, 0, 201 * kHigh + 8}, false},
        {"last write high half equal", {101 * kHigh + 6, 0, 200 * kHigh + 8}, false},
        {"last write low half equal", {101 * kHigh + 6, 0, 201 * kHigh + 7}, false},
        {"everything equal", source, false},
        {"only last access differs", {100 * kHigh + 5, 99, 200 * kHigh + 7}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderTimesDiffer(source, c.target), c.differ) << c.what;
    }
}

// Two folders of the system whose creation and last write lie far in the past, so that a fresh
// folder differs from them in both halves of both times.
struct OldFolders {
    std::string parent = "/usr/share/zoneinfo/";
    std::string child = "/usr/share/zoneinfo/Asia";
    // A day is 864 000 000 000 units, more than 2^32, so a fresh folder's high halves differ from
    // those of a folder a day old. A folder whose times cannot be read makes the pair unusable.
    bool usable() const {
        const std::int64_t day = 86'400 * kUnitsPerSecond;
        for (const std::string& folder : {parent, child}) {
            const auto times = platform::readFileTimes(folder);
            if (!times || nowAsFileTime() - times->creation < day ||
                nowAsFileTime() - times->lastWrite < day) {
                return false;
            }
        }
        return true;
    }
};

// SetFolderMetadata returns true when it wrote the times. Once the last write times are equal,
// another call writes nothing and returns false.
TEST_F(FolderCreationTest, TimesAreWrittenWhenBothTimesDifferInBothHalves) {
    const OldFolders old;
    if (!old.usable()) {
        GTEST_SKIP() << "no old system folder to take times from";
    }
    const std::string target = dir.makeDir("dst/zone");
    EXPECT_TRUE(SetFolderMetadata(old.child, target));
    EXPECT_EQ(platform::readFileTimes(target)->lastWrite,
              platform::readFileTimes(old.child)->lastWrite);

    // Written once, the last write times are equal and the next call leaves them.
    EXPECT_FALSE(SetFolderMetadata(old.child, target));
}

// The parent's times differ and are written, so the same call goes on to the folder and leaves it
// as the folder processed last.
TEST_F(FolderCreationTest, MetadataGoesToTheParentFirstAndToTheFolderAfterIt) {
    const OldFolders old;
    if (!old.usable()) {
        GTEST_SKIP() << "no old system folder to take times from";
    }
    // makeDir takes a path relative to the temporary folder, so the mapped absolute path loses
    // that prefix.
    const std::string parentTarget = dir.makeDir(mapped(old.parent).substr(dir.path().size()));
    const std::string childTarget = dir.makeDir(mapped(old.child).substr(dir.path().size()));

    ApplyFolderMetadata(ctx, root, mapped(old.child), old.child);
    EXPECT_EQ(platform::readFileTimes(parentTarget)->lastWrite,
              platform::readFileTimes(old.parent)->lastWrite);
    EXPECT_EQ(platform::readFileTimes(childTarget)->lastWrite,
              platform::readFileTimes(old.child)->lastWrite);
    EXPECT_EQ(fx.state.LastMetadataFolder, mapped(old.child));
}

// Equal times keep the first call at the parent. The folder's attributes come only with the second
// call, once the parent is the folder processed last.
TEST_F(FolderCreationTest, TheFolderWaitsForItsParentToCountAsDone) {
    const std::string parent = dir.makeDir("src/a");
    const std::string child = dir.makeDir("src/a/b");
    ASSERT_EQ(platform::writeAttributes(parent, kAttrHidden), 0);
    ASSERT_EQ(platform::writeAttributes(child, kAttrSystem), 0);
    const std::string parentTarget = dir.makeDir(mapped(parent).substr(dir.path().size()));
    const std::string childTarget = dir.makeDir(mapped(child).substr(dir.path().size()));
    // Equal last write times: the parent's times are not written, so the folder is not reached.
    ASSERT_EQ(platform::setFileTimes(parentTarget, kOldWrite, kOldWrite), 0);
    ASSERT_EQ(platform::setFileTimes(parent, kOldWrite, kOldWrite), 0);
    const std::string childSource = dir / "src/a/b";  // as an entry's folder: no separator

    ApplyFolderMetadata(ctx, root, mapped(childSource), childSource);
    EXPECT_EQ(settableAttributesOf(parentTarget), kAttrHidden);
    EXPECT_EQ(settableAttributesOf(childTarget), 0u);
    EXPECT_EQ(fx.state.LastMetadataFolder, mapped(parent));

    // Now the parent is the folder processed last and counts as done.
    ApplyFolderMetadata(ctx, root, mapped(childSource), childSource);
    EXPECT_EQ(settableAttributesOf(childTarget), kAttrSystem);
    EXPECT_EQ(fx.state.LastMetadataFolder, mapped(childSource));
}

// After both folders are done, their attributes are cleared by hand. Further calls leave them
// until ForgetDestinationFolders starts a new source item.
TEST_F(FolderCreationTest, EachFolderGetsItsMetadataOncePerSourceItem) {
    const std::string parent = dir.makeDir("src/a");
    const std::string child = dir.makeDir("src/a/b");
    ASSERT_EQ(platform::writeAttributes(parent, kAttrHidden), 0);
    ASSERT_EQ(platform::writeAttributes(child, kAttrSystem), 0);
    const std::string parentTarget = dir.makeDir(mapped(parent).substr(dir.path().size()));
    const std::string childTarget = dir.makeDir(mapped(child).substr(dir.path().size()));
    const std::string childSource = dir / "src/a/b";
    const auto applyTwice = [&] {
        // The first call processes the parent, the second the folder (its parent is then done).
        ApplyFolderMetadata(ctx, root, mapped(childSource), childSource);
        ApplyFolderMetadata(ctx, root, mapped(childSource), childSource);
    };

    applyTwice();
    ASSERT_EQ(settableAttributesOf(parentTarget), kAttrHidden);
    ASSERT_EQ(settableAttributesOf(childTarget), kAttrSystem);
    ASSERT_EQ(platform::writeAttributes(parentTarget, 0), 0);
    ASSERT_EQ(platform::writeAttributes(childTarget, 0), 0);

    // Not the parent again, although the folder processed last is the other one.
    applyTwice();
    EXPECT_EQ(settableAttributesOf(parentTarget), 0u);
    EXPECT_EQ(settableAttributesOf(childTarget), 0u);

    ForgetDestinationFolders(fx.state);
    applyTwice();
    EXPECT_EQ(settableAttributesOf(parentTarget), kAttrHidden);
    EXPECT_EQ(settableAttributesOf(childTarget), kAttrSystem);
}

// Copying a file into the folder and making a subfolder in its parent move both last write times.
// FinishFolderMetadata writes the source times back.
TEST_F(FolderCreationTest, FinishingWritesTheFolderTimesAgainAfterTheFilesMovedThem) {
    const OldFolders old;
    if (!old.usable()) {
        GTEST_SKIP() << "no old system folder to take times from";
    }
    const std::string parentTarget = dir.makeDir(mapped(old.parent).substr(dir.path().size()));
    const std::string childTarget = dir.makeDir(mapped(old.child).substr(dir.path().size()));
    ApplyFolderMetadata(ctx, root, mapped(old.child), old.child);
    ASSERT_EQ(platform::readFileTimes(childTarget)->lastWrite,
              platform::readFileTimes(old.child)->lastWrite);

    // What the copy does next: a file into the folder, a subfolder into its parent.
    dir.writeFile(mapped(old.child).substr(dir.path().size()) + "/copied.txt", "x");
    dir.makeDir(mapped(old.parent).substr(dir.path().size()) + "sub");
    ASSERT_NE(platform::readFileTimes(childTarget)->lastWrite,
              platform::readFileTimes(old.child)->lastWrite);

    FinishFolderMetadata(ctx);
    EXPECT_EQ(platform::readFileTimes(parentTarget)->lastWrite,
              platform::readFileTimes(old.parent)->lastWrite);
    EXPECT_EQ(platform::readFileTimes(childTarget)->lastWrite,
              platform::readFileTimes(old.child)->lastWrite);
    // The source item's memo is gone with it: the parent is processed again.
    ASSERT_EQ(platform::writeAttributes(parentTarget, kAttrHidden), 0);
    // The memo was cleared, so the parent is processed again and its hidden bit is replaced by the
    // source's attributes.
    ApplyFolderMetadata(ctx, root, mapped(old.child), old.child);
    EXPECT_EQ(settableAttributesOf(parentTarget), 0u);
}

// Skipped where the file system keeps no compression flag. A created folder takes the source
// folder's compression.
TEST_F(FolderCreationTest, CreatedFoldersMirrorTheSourceCompression) {
    const std::string source = dir.makeDir("src/packed");
    if (platform::setCompressed(source, true) != 0) {
        GTEST_SKIP() << "the file system keeps no compression flag";
    }
    ASSERT_TRUE(CreateOneFolder(ctx, root + "packed", source));
    EXPECT_TRUE(platform::readAttributes(root + "packed").value_or(0) & platform::kAttrCompressed);
}

}  // namespace
}  // namespace kasaneru
