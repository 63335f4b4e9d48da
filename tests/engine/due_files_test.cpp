/*
 * Tests how the engine chooses files to copy. IsDue decides for single entries under each compare
 * mode, time tolerance and attribute option, and ConvertNameCase rewrites target names.
 * CollectDueFiles walks real folders built in a temporary directory. WalkTest creates a src/ and a
 * bk/ tree and stamps each file with utimensat so the two-second stamps see every difference. It
 * then runs the walk through an EngineFixture and checks the (source, target) pairs, progress
 * steps, pump counts, claimed mirror candidates, error pane lines and the unreadable flag. Every
 * walk also checks that folder entries end in '/' on both sides.
 */
#include "engine/due_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_lines.h"
#include "platform/file_attributes.h"
#include "support/engine_lists.h"
#include "support/recording_engine_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

namespace fs = std::filesystem;
using platform::DirEntry;
using test::EngineFixture;
using test::Pairs;
using test::pairsOf;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// Packed stamp of a local date and time (seconds in two-second units).
constexpr std::uint32_t packed(int year, int month, int day, int hour, int minute, int second) {
    // The year offset from 1980 takes the top bits, then month, day, hour and minute, and the
    // halved seconds sit in the low five bits. For 12:00:58 the low field is 29, so adding 3 units
    // overflows it into the minute field.
    return static_cast<std::uint32_t>((year - 1980) << 25 | month << 21 | day << 16 | hour << 11 |
                                      minute << 5 | second / 2);
}

// Only name, stamp, size and attributes are set. Every entry these cases build shares the name
// "f".
DirEntry fileEntry(std::uint32_t stamp, std::uint64_t size, std::uint32_t attributes = 0x20) {
    DirEntry entry;
    entry.name = "f";
    entry.packedLocalTime = stamp;
    entry.size = size;
    entry.attributes = attributes;
    return entry;
}

// The seconds field of kNoon is zero, so adding up to 29 units with later() stays inside that
// field.
constexpr std::uint32_t kNoon = packed(2008, 3, 5, 12, 0, 0);

// One row of the IsDue table: the compare mode, the source entry, the optional destination entry,
// the three option values and the expected answer.
struct DueCase {
    const char* what;
    Compare mode;
    DirEntry source;
    std::optional<DirEntry> destination;  // nullopt: its search failed
    bool correction;
    // Kept as text because OptionSet::TimeTolerance is assigned from it. The rows show that a
    // blank value acts as 3.
    const char* tolerance;
    bool onAttributeChange;
    bool due;
};

// Traced through the rows: with correction on, ByTime is due only past the tolerance, so later(3)
// against base is not due and later(4) is. A failed destination search makes every mode except
// Always not due. BySize compares full 64-bit sizes. ByTimeAndSize needs both a newer stamp and a
// different size. A differing attribute word makes a found file due when that option is on.
TEST(IsDue, DecidesByTheCompareModeOnSignedPackedStamps) {
    const DirEntry base = fileEntry(kNoon, 100);
    const auto later = [](int units) { return fileEntry(kNoon + units, 100); };
    const DueCase cases[] = {
        {"always, no destination", Compare::Always, base, std::nullopt, false, "3", false, true},
        {"always, newer destination", Compare::Always, base, later(5), false, "3", false, true},

        {"by time, 2 s newer source", Compare::ByTime, later(1), base, false, "3", false, true},
        {"by time, equal", Compare::ByTime, base, base, false, "3", false, false},
        {"by time, older source", Compare::ByTime, base, later(1), false, "3", false, false},
        {"by time, search failed", Compare::ByTime, later(9), std::nullopt, false, "3", false,
         false},
        {"by time, within tolerance 3", Compare::ByTime, later(3), base, true, "3", false, false},
        {"by time, beyond tolerance 3", Compare::ByTime, later(4), base, true, "3", false, true},
        {"by time, tolerance 9", Compare::ByTime, later(9), base, true, "9", false, false},
        {"by time, blank tolerance counts 3", Compare::ByTime, later(3), base, true, " ", false,
         false},
        {"by time, tolerance off ignores it", Compare::ByTime, later(1), base, false, "9", false,
         true},
        // The tolerance is added to the packed word: 12:00:58 + 3 units passes 12:01:00, so a
        // source two seconds newer across the minute is within it, and one unit more is not.
        {"by time, tolerance carries into minutes", Compare::ByTime,
         fileEntry(packed(2008, 3, 5, 12, 1, 0), 1), fileEntry(packed(2008, 3, 5, 12, 0, 58), 1),
         true, "3", false, false},
        {"by time, tolerance 2 across the minute", Compare::ByTime,
         fileEntry(packed(2008, 3, 5, 12, 1, 0), 1), fileEntry(packed(2008, 3, 5, 12, 0, 58), 1),
         true, "2", false, true},
        // Stamps from 2044 on have the top bit set and compare as negative numbers.
        {"by time, signed comparison", Compare::ByTime, fileEntry(packed(2044, 1, 1, 0, 0, 0), 1),
         fileEntry(packed(2040, 1, 1, 0, 0, 0), 1), false, "3", false, false},
        {"by time, both past 2044", Compare::ByTime, fileEntry(packed(2045, 1, 1, 0, 0, 0), 1),
         fileEntry(packed(2044, 1, 1, 0, 0, 0), 1), false, "3", false, true},

        {"by size, differ", Compare::BySize, fileEntry(kNoon, 5), fileEntry(kNoon, 6), false, "3",
         false, true},
        {"by size, differ above 32 bits", Compare::BySize, fileEntry(kNoon, 1),
         fileEntry(kNoon, 1 + (1ull << 32)), false, "3", false, true},
        {"by size, equal but newer", Compare::BySize, later(10), base, false, "3", false, false},
        {"by size, search failed", Compare::BySize, base, std::nullopt, false, "3", false, false},
        {"by size, tolerance has no effect", Compare::BySize, fileEntry(kNoon + 2, 5),
         fileEntry(kNoon, 6), true, "9", false, true},

        {"time and size, newer same size", Compare::ByTimeAndSize, later(1), base, false, "3",
         false, false},
        {"time and size, same age other size", Compare::ByTimeAndSize, fileEntry(kNoon, 7), base,
         false, "3", false, false},
        {"time and size, newer other size", Compare::ByTimeAndSize, fileEntry(kNoon + 1, 7), base,
         false, "3", false, true},
        {"time and size, older other size", Compare::ByTimeAndSize, fileEntry(kNoon - 1, 7), base,
         false, "3", false, false},
        {"time and size, tolerance has no effect", Compare::ByTimeAndSize, fileEntry(kNoon + 1, 7),
         base, true, "9", false, true},

        {"attribute change after by time", Compare::ByTime, fileEntry(kNoon, 100, 0x21), base,
         false, "3", true, true},
        {"attribute change after by size", Compare::BySize, fileEntry(kNoon, 100, 0x22), base,
         false, "3", true, true},
        {"attribute change after time and size", Compare::ByTimeAndSize,
         fileEntry(kNoon, 100, 0x20), fileEntry(kNoon, 100, 0x80), false, "3", true, true},
        {"attribute change option off", Compare::ByTime, fileEntry(kNoon, 100, 0x21), base, false,
         "3", false, false},
        {"attribute change, search failed", Compare::ByTime, fileEntry(kNoon, 100, 0x21),
         std::nullopt, false, "3", true, false},
        {"attribute change, same word", Compare::ByTime, base, base, false, "3", true, false},
    };
    for (const auto& c : cases) {
        // A fresh OptionSet per row keeps one row's options from leaking into the next.
        OptionSet live;
        live.NtfsFatCorrection = c.correction;
        live.TimeTolerance = c.tolerance;
        live.CopyOnAttributeChange = c.onAttributeChange;
        // The optional becomes a pointer, and nullptr stands for a destination whose search
        // failed.
        const DirEntry* destination = c.destination ? &*c.destination : nullptr;
        EXPECT_EQ(IsDue(c.source, destination, c.mode, live), c.due) << c.what;
    }
}

// Only ASCII letters change. In "ファイル_äb.txt" the kana and "ä" stay, while "b" and "txt" become
// upper case. An empty name stays empty.
TEST(ConvertNameCase, ConvertsAsciiLettersOfTheNameOnly) {
    const struct {
        Case nameCase;
        const char* name;
        const char* converted;
    } cases[] = {
        {Case::Keep, "ReadMe.TXT", "ReadMe.TXT"},
        {Case::Lower, "ReadMe.TXT", "readme.txt"},
        {Case::Upper, "ReadMe.txt", "README.TXT"},
        {Case::Upper, "ファイル_äb.txt", "ファイル_äB.TXT"},
        {Case::Lower, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertNameCase(c.nameCase, c.name), c.converted) << c.name;
    }
}

// Sets a file's (or link's own) last write time.
void setTime(const std::string& path, std::time_t t) {
    // Access and modification times both get t. AT_SYMLINK_NOFOLLOW stamps a link itself rather
    // than its target.
    const timespec times[2] = {{t, 0}, {t, 0}};
    // A failed ASSERT here only returns from this helper, and the calling test goes on.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// An even number of seconds, so two-second stamps see every difference made below.
constexpr std::time_t kT0 = 1'200'000'000;

// Keeps list order, so tests can check that a folder comes before its files.
std::vector<std::string> sourcesOf(const CopyLists& lists) {
    std::vector<std::string> sources;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        sources.push_back(lists.sourceAt(i));
    }
    return sources;
}

// Returns list.size() when the item is absent, which the tests read as "not found".
std::size_t indexOf(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), item) - list.begin());
}

// A source folder src/ and a destination root bk/ on real folders. The walk's folder name is
// not kept unless a test says so.
class WalkTest : public ::testing::Test {
protected:
    // The folder name is dropped by default, so targets map straight below bk/.
    WalkTest() {
        fx.live.KeepSourceFolderName = false;
        fx.state.TotalFileCount = 1000;
    }

    // Writes a source file and, when `destinationOffset` is given, its backup with a time that
    // many seconds away from the source's.
    std::string source(const std::string& relative, const std::string& bytes = "data") {
        // Every source gets kT0, so a backup's stamp differs from it by exactly the offset given
        // to backup().
        const std::string path = dir.writeFile("src/" + relative, bytes);
        setTime(path, kT0);
        return path;
    }
    // A negative offset makes the backup older, so its source is due by time. Zero gives equal
    // stamps.
    std::string backup(const std::string& relative, int secondsAfterSource,
                       const std::string& bytes = "data") {
        const std::string path = dir.writeFile("bk/" + relative, bytes);
        setTime(path, kT0 + secondsAfterSource);
        return path;
    }

    // Each call starts with empty lists. The snapshot, the candidates and the unreadable flag
    // persist across calls, so a test can change options between walks and see their effect.
    CopyLists walk(const std::string& sourcePath) {
        CopyLists lists;
        EngineContext ctx = fx.context();
        CollectDueFiles(ctx, snapshot, root, WalkLevel{sourcePath, root}, lists, candidates,
                        unreadable);
        for (std::size_t i = 0; i < lists.size(); ++i) {
            // Folder entries must end in '/' on both the target and the source side. Other entries
            // must not.
            EXPECT_EQ(lists.isFolderEntry(i), lists.targetAt(i).ends_with('/')) << i;
            EXPECT_EQ(lists.isFolderEntry(i), lists.sourceAt(i).ends_with('/')) << i;
        }
        return lists;
    }
    CopyLists walk() { return walk(src); }

    // Declared before src and root, so the temporary folder exists when those members are
    // initialized. The tests append names directly to src and root.
    TempDir dir;
    std::string src = dir.makeDir("src");
    std::string root = dir.makeDir("bk");
    EngineFixture fx;
    OptionSnapshot snapshot;
    MirrorCandidates candidates;
    bool unreadable = false;
};

// Seven sources. newer.txt has a backup 2 s older, so it is due by time. older.txt is longer but
// its backup is newer, so it is due by size only. bigger.txt has equal stamps and different sizes.
// newerbigger.txt differs in both. same.txt matches exactly. clash.txt meets a folder and is
// listed only under Always.
TEST_F(WalkTest, EachCompareModeChoosesItsFilesOnARealTree) {
    source("new.txt");
    source("newer.txt");
    backup("newer.txt", -2);
    source("older.txt", "longer");
    backup("older.txt", +2);
    source("bigger.txt", "longer");
    backup("bigger.txt", 0);
    source("newerbigger.txt", "longer");
    backup("newerbigger.txt", -4);
    source("same.txt");
    backup("same.txt", 0);
    source("clash.txt");
    dir.makeDir("bk/clash.txt");  // a folder where the file would go

    const struct {
        Compare mode;
        std::vector<std::string> due;
    } cases[] = {
        {Compare::Always,
         {"new.txt", "newer.txt", "older.txt", "bigger.txt", "newerbigger.txt", "same.txt",
          "clash.txt"}},
        {Compare::ByTime, {"new.txt", "newer.txt", "newerbigger.txt"}},
        {Compare::BySize, {"new.txt", "older.txt", "bigger.txt", "newerbigger.txt"}},
        {Compare::ByTimeAndSize, {"new.txt", "newerbigger.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // fx.state persists across modes, so progress is reset before each walk.
        fx.state.ProgressPosition = 0;
        snapshot.CompareMode = c.mode;
        Pairs expected;
        for (const auto& name : c.due) {
            expected.emplace_back(src + name, root + name);
        }
        EXPECT_THAT(pairsOf(walk()), UnorderedElementsAreArray(expected));
        // Every file not due is one progress step.
        EXPECT_EQ(fx.state.ProgressPosition, static_cast<int>(7 - c.due.size()));
    }
    EXPECT_FALSE(unreadable);
    EXPECT_THAT(fx.host.pane, IsEmpty());
}

// The tree has two files in nested folders and one empty folder. The empty folder is still listed
// as an entry of its own.
TEST_F(WalkTest, FolderNameKeptOrNotMapsTheWholeTree) {
    source("x.txt");
    source("Sub/y.txt");
    source("Sub/Deeper/z.txt");
    dir.makeDir("src/Empty");

    // Not kept: the contents land directly in the destination; folders come before their files.
    CopyLists flat = walk();
    EXPECT_THAT(
        pairsOf(flat),
        UnorderedElementsAre(Pairs::value_type{src + "x.txt", root + "x.txt"},
                             Pairs::value_type{src + "Sub/", root + "Sub/"},
                             Pairs::value_type{src + "Sub/y.txt", root + "Sub/y.txt"},
                             Pairs::value_type{src + "Sub/Deeper/", root + "Sub/Deeper/"},
                             Pairs::value_type{src + "Sub/Deeper/z.txt", root + "Sub/Deeper/z.txt"},
                             Pairs::value_type{src + "Empty/", root + "Empty/"}));
    const std::vector<std::string> flatSources = sourcesOf(flat);
    EXPECT_LT(indexOf(flatSources, src + "Sub/"), indexOf(flatSources, src + "Sub/y.txt"));
    EXPECT_LT(indexOf(flatSources, src + "Sub/Deeper/"),
              indexOf(flatSources, src + "Sub/Deeper/z.txt"));

    // Kept: the source path below the root is recreated under the destination.
    fx.live.KeepSourceFolderName = true;
    // The source path minus its leading '/' is appended to the root. For example, a src of
    // "/tmp/t/src/" maps to root + "tmp/t/src/".
    const std::string mapped = root + src.substr(1);
    EXPECT_THAT(pairsOf(walk()),
                UnorderedElementsAre(
                    Pairs::value_type{src + "x.txt", mapped + "x.txt"},
                    Pairs::value_type{src + "Sub/", mapped + "Sub/"},
                    Pairs::value_type{src + "Sub/y.txt", mapped + "Sub/y.txt"},
                    Pairs::value_type{src + "Sub/Deeper/", mapped + "Sub/Deeper/"},
                    Pairs::value_type{src + "Sub/Deeper/z.txt", mapped + "Sub/Deeper/z.txt"},
                    Pairs::value_type{src + "Empty/", mapped + "Empty/"}));
}

// Both backups sit at their kept-name place with equal stamps and content, so neither file is due.
// Only the folder Sub/ is listed, and two progress steps count the two files.
TEST_F(WalkTest, UpToDateFilesAreComparedAtTheirKeptFolderNamePlace) {
    fx.live.KeepSourceFolderName = true;
    // Built relative to the temporary folder for writeFile; substr(3) later drops the leading
    // "bk/".
    const std::string mapped = "bk/" + src.substr(1);
    source("a.txt");
    source("Sub/b.txt");
    dir.writeFile(mapped + "a.txt", "data");
    setTime(dir / (mapped + "a.txt"), kT0);
    dir.writeFile(mapped + "Sub/b.txt", "data");
    setTime(dir / (mapped + "Sub/b.txt"), kT0);

    EXPECT_THAT(pairsOf(walk()),
                ElementsAre(Pairs::value_type{src + "Sub/", root + mapped.substr(3) + "Sub/"}));
    EXPECT_EQ(fx.state.ProgressPosition, 2);
}

// Dot files are listed, but dot folders are not entered; Sub/ is listed although its only content
// lies in one. The ".ksl_tmp" file and the FIFO are skipped. Both links are listed as entries of
// their own.
TEST_F(WalkTest, DotFoldersLinksSpecialFilesAndTemporaryCopies) {
    source(".profile");
    source(".cache/hidden.txt");
    source("Sub/.config/deep.txt");
    source("partial.bin.ksl_tmp");
    ASSERT_EQ(symlink("elsewhere", (src + "link").c_str()), 0);
    ASSERT_EQ(symlink("/", (src + "rootlink").c_str()), 0);  // never followed into
    ASSERT_EQ(mkfifo((src + "fifo").c_str(), 0600), 0);

    EXPECT_THAT(pairsOf(walk()),
                UnorderedElementsAre(Pairs::value_type{src + ".profile", root + ".profile"},
                                     Pairs::value_type{src + "Sub/", root + "Sub/"},
                                     Pairs::value_type{src + "link", root + "link"},
                                     Pairs::value_type{src + "rootlink", root + "rootlink"}));
    EXPECT_FALSE(unreadable);
    EXPECT_THAT(fx.host.pane, IsEmpty());
}

// The two files without a backup are skipped, and those two make the progress count. Sub/ is still
// listed, and the changed file is copied.
TEST_F(WalkTest, SkipNewFilesStillListsFolders) {
    snapshot.SkipNewFiles = true;
    source("new.txt");
    source("Sub/new2.txt");
    source("changed.txt");
    backup("changed.txt", -2);

    EXPECT_THAT(pairsOf(walk()),
                UnorderedElementsAre(Pairs::value_type{src + "Sub/", root + "Sub/"},
                                     Pairs::value_type{src + "changed.txt", root + "changed.txt"}));
    EXPECT_EQ(fx.state.ProgressPosition, 2);
}

// Sub/ is neither entered nor listed.
TEST_F(WalkTest, WithoutSubfoldersOnlyTheTopFilesCount) {
    snapshot.CopySubfolders = false;
    source("top.txt");
    source("Sub/inner.txt");
    EXPECT_THAT(pairsOf(walk()), ElementsAre(Pairs::value_type{src + "top.txt", root + "top.txt"}));
}

// A file source searches only itself. Its sibling other.txt is never listed.
TEST_F(WalkTest, SingleFileSourceSearchesTheFileItself) {
    const std::string file = source("Docs/report.txt");
    source("Docs/other.txt");

    // Not kept: the file goes to the root; kept: to its mapped folder.
    EXPECT_THAT(pairsOf(walk(file)), ElementsAre(Pairs::value_type{file, root + "report.txt"}));
    fx.live.KeepSourceFolderName = true;
    const std::string mapped = root + src.substr(1) + "Docs/report.txt";
    EXPECT_THAT(pairsOf(walk(file)), ElementsAre(Pairs::value_type{file, mapped}));

    // Up to date: no entries and one progress step.
    fx.live.KeepSourceFolderName = false;
    // With the name not kept, the file maps straight to the root, so its backup goes there.
    backup("report.txt", 0);
    EXPECT_THAT(pairsOf(walk(file)), IsEmpty());
    EXPECT_EQ(fx.state.ProgressPosition, 1);
    EXPECT_FALSE(unreadable);
}

// Only the file name is converted. The folder part "Sub/" keeps its case.
TEST_F(WalkTest, NameCaseConvertsTheTargetFileNameOnly) {
    source("Sub/ReadMe.Txt");
    snapshot.NameCase = Case::Lower;
    EXPECT_THAT(
        pairsOf(walk()),
        UnorderedElementsAre(Pairs::value_type{src + "Sub/", root + "Sub/"},
                             Pairs::value_type{src + "Sub/ReadMe.Txt", root + "Sub/readme.txt"}));
    snapshot.NameCase = Case::Upper;
    EXPECT_THAT(
        pairsOf(walk()),
        UnorderedElementsAre(Pairs::value_type{src + "Sub/", root + "Sub/"},
                             Pairs::value_type{src + "Sub/ReadMe.Txt", root + "Sub/README.TXT"}));

    // The converted copy is what the next run compares with.
    snapshot.NameCase = Case::Lower;
    // A lower-case backup matches the converted name, so the file is up to date and only the
    // folder remains.
    backup("Sub/readme.txt", 0);
    EXPECT_THAT(pairsOf(walk()), ElementsAre(Pairs::value_type{src + "Sub/", root + "Sub/"}));
}

// Each destination file the walk meets is removed from the candidates whether or not it is due.
// Same.txt removes same.TXT despite the case difference. The remaining entries keep their order.
// Sub/ stays a candidate even though the walk lists it.
TEST_F(WalkTest, EveryFileMetClaimsItsCandidateWhetherDueOrNot) {
    source("new.txt");
    source("Same.txt");
    backup("same.TXT", 0);  // another case: still its backup on the candidate list
    source("Sub/inner.txt");
    for (const char* path : {"new.txt", "same.TXT", "gone.txt", "Sub/", "Sub/inner.txt",
                             "Sub/gone2.txt", "Old/", "Old/x.txt"}) {
        candidates.append(root + path);
    }
    walk();
    EXPECT_THAT(candidates.entries(),
                ElementsAre(root + "gone.txt", root + "Sub/", root + "Sub/gone2.txt", root + "Old/",
                            root + "Old/x.txt"));

    // Without subfolders the files of destination subfolders stay candidates.
    MirrorCandidates fresh;
    for (const char* path : {"new.txt", "Sub/inner.txt"}) {
        fresh.append(root + path);
    }
    // Uses a fresh list for the second walk, holding only what that walk can meet.
    candidates = std::move(fresh);
    snapshot.CopySubfolders = false;
    walk();
    EXPECT_THAT(candidates.entries(), ElementsAre(root + "Sub/inner.txt"));
}

// Thirteen up-to-date files in one level pump after the 6th and the 12th, which makes two pumps.
// Each file is one progress step.
TEST_F(WalkTest, PumpsEverySixthNotDueFileOfALevel) {
    for (int i = 0; i < 13; ++i) {
        source("f" + std::to_string(i));
        backup("f" + std::to_string(i), 0);
    }
    walk();
    EXPECT_EQ(fx.host.pumps, 2);
    EXPECT_EQ(fx.state.ProgressPosition, 13);

    // The count starts afresh at every level: five here and five below make no pump.
    TempDir other;
    fx.host.pumps = 0;
    for (const char* folder : {"a/", "a/b/"}) {
        for (int i = 0; i < 5; ++i) {
            const std::string name = std::string(folder) + "g" + std::to_string(i);
            setTime(other.writeFile("src/" + name), kT0);
            setTime(other.writeFile("bk/" + name), kT0);
        }
    }
    CopyLists lists;
    EngineContext ctx = fx.context();
    // Walks src/a/ with bk/ as both the root and the base of the level.
    CollectDueFiles(ctx, snapshot, other / "bk/", {other / "src/a/", other / "bk/"}, lists,
                    candidates, unreadable);
    EXPECT_EQ(fx.host.pumps, 0);
}

// With cancellation already requested, nothing is listed and the host is never pumped.
TEST_F(WalkTest, CancelledBeforeTheWalkFindsNothing) {
    source("a.txt");
    fx.state.CancelRequested = true;
    EXPECT_THAT(pairsOf(walk()), IsEmpty());
    EXPECT_EQ(fx.host.pumps, 0);
}

TEST_F(WalkTest, CancellationLetsTheLevelFinishButEntersNoFurtherLevel) {
    // Two sibling folders with six up-to-date files and one new file each: the first walked
    // pumps and is cancelled there, yet lists its new file; the second is not entered.
    for (const char* folder : {"A/", "B/"}) {
        for (int i = 0; i < 6; ++i) {
            const std::string name = std::string(folder) + "old" + std::to_string(i);
            source(name);
            backup(name, 0);
        }
        source(std::string(folder) + "new.txt");
    }
    // The first pump, at the sixth up-to-date file of the first folder walked, requests
    // cancellation.
    fx.host.onPump = [&] { fx.state.CancelRequested = true; };
    const std::vector<std::string> sources = sourcesOf(walk());

    EXPECT_EQ(fx.host.pumps, 1);
    const bool aFirst = indexOf(sources, src + "A/new.txt") < sources.size();
    const bool bFirst = indexOf(sources, src + "B/new.txt") < sources.size();
    EXPECT_NE(aFirst, bFirst);
    // Both folders were met in the level that finished.
    EXPECT_THAT(sources, ::testing::IsSupersetOf({src + "A/", src + "B/"}));
    // The three entries are A/, B/ and the new file of the one folder that was walked.
    EXPECT_EQ(sources.size(), 3u);
}

// Covers both a missing folder and a missing file. The flag is set and one pane line "Error:2
// <path> --- <text>" is written, 2 being ENOENT. The log line begins with that text plus a space.
// Error and pane counts each reach one. A fresh fixture per case makes those counts start at zero.
TEST_F(WalkTest, AMissingSourceIsUnreadableAndSaysSo) {
    for (const std::string& missing : {dir / "unplugged/", dir / "gone.txt"}) {
        SCOPED_TRACE(missing);
        EngineFixture f;
        EngineContext ctx = f.context();
        CopyLists lists;
        bool flag = false;
        CollectDueFiles(ctx, snapshot, root, {missing, root}, lists, candidates, flag);
        EXPECT_TRUE(flag);
        EXPECT_THAT(sourcesOf(lists), IsEmpty());
        const std::string line = "Error:2 " + missing + " --- " + ErrorMessageText(ENOENT);
        EXPECT_THAT(f.host.pane, ElementsAre(line));
        ASSERT_EQ(f.log.lines.size(), 1u);
        // rfind at position 0 returning 0 means the log line starts with the pane text.
        EXPECT_EQ(f.log.lines[0].rfind(line + " ", 0), 0u);
        EXPECT_EQ(f.state.ErrorCount, 1);
        EXPECT_EQ(f.state.PaneLineCount, 1);
    }
}

// A chain of nested folders whose full path outgrows PATH_MAX, made and removed through
// folder descriptors, since no path call can reach its bottom.
class DeepChain {
public:
    // Creates depth folders, each named by 200 'd's, inside the previous one through mkdirat and
    // openat. A failed open stops the chain early. At a depth of 25 the full path outgrows
    // PATH_MAX.
    DeepChain(const std::string& base, int depth) : base_(base), depth_(depth) {
        int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < depth && fd >= 0; ++i) {
            mkdirat(fd, name_.c_str(), 0700);
            const int next = openat(fd, name_.c_str(), O_RDONLY | O_DIRECTORY);
            close(fd);
            fd = next;
        }
        if (fd >= 0)
            close(fd);
    }
    ~DeepChain() {
        // Reopens the chain from base down to the parent of the deepest folder, then removes from
        // the bottom up. A folder must be empty before unlinkat can remove it.
        std::vector<int> fds{open(base_.c_str(), O_RDONLY | O_DIRECTORY)};
        for (int i = 1; i < depth_ && fds.back() >= 0; ++i) {
            fds.push_back(openat(fds.back(), name_.c_str(), O_RDONLY | O_DIRECTORY));
        }
        for (auto it = fds.rbegin(); it != fds.rend(); ++it) {
            if (*it >= 0) {
                unlinkat(*it, name_.c_str(), AT_REMOVEDIR);
                close(*it);
            }
        }
    }
    // The destructor removes the chain, so a copy would remove it twice.
    DeepChain(const DeepChain&) = delete;
    DeepChain& operator=(const DeepChain&) = delete;
    const std::string& name() const { return name_; }

private:
    std::string base_;
    int depth_;
    std::string name_ = std::string(200, 'd');
};

// The deep chain makes the source unreadable through ENAMETOOLONG. The pane line names the first
// chain folder and ends "/ --- <text>". Files outside the chain are still listed.
TEST_F(WalkTest, AFolderBelowThatCannotBeListedMakesTheSourceUnreadable) {
    source("ok.txt");
    const DeepChain chain(src, 25);
    const CopyLists lists = walk();

    EXPECT_TRUE(unreadable);
    EXPECT_THAT(pairsOf(lists),
                ::testing::Contains(Pairs::value_type{src + "ok.txt", root + "ok.txt"}));
    ASSERT_EQ(fx.host.pane.size(), 1u);
    EXPECT_EQ(fx.host.pane[0].rfind(
                  "Error:" + std::to_string(ENAMETOOLONG) + " " + src + chain.name() + "/", 0),
              0u)
        << fx.host.pane[0];
    EXPECT_TRUE(fx.host.pane[0].ends_with("/ --- " + ErrorMessageText(ENAMETOOLONG)));
    EXPECT_EQ(fx.state.ErrorCount, 1);
}

TEST_F(WalkTest, AFileNamedAsAFolderIsUnreadable) {
    const std::string file = source("plain.txt");
    // A trailing '/' after a plain file fails with ENOTDIR, and the full path appears in the line.
    walk(file + "/");
    EXPECT_TRUE(unreadable);
    EXPECT_THAT(fx.host.pane, ElementsAre("Error:" + std::to_string(ENOTDIR) + " " + file +
                                          "/ --- " + ErrorMessageText(ENOTDIR)));
}

TEST_F(WalkTest, AFolderWithoutAccessMakesTheSourceUnreadable) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    source("ok.txt");
    source("Locked/secret.txt");
    ASSERT_EQ(chmod((src + "Locked").c_str(), 0), 0);
    const CopyLists lists = walk();
    // Access is restored right after the walk, before any expectation can end the test.
    chmod((src + "Locked").c_str(), 0700);

    EXPECT_TRUE(unreadable);
    EXPECT_THAT(pairsOf(lists),
                ::testing::Contains(Pairs::value_type{src + "ok.txt", root + "ok.txt"}));
    EXPECT_THAT(fx.host.pane,
                ElementsAre("Error:13 " + src + "Locked/ --- " + ErrorMessageText(EACCES)));
}

// The backup matches in time and size but carries other attributes. It is not due until
// CopyOnAttributeChange makes the differing attribute word count.
TEST_F(WalkTest, AttributeChangeIsSeenOnRealFiles) {
    source("a.txt");
    const std::string copy = backup("a.txt", 0);
    ASSERT_EQ(platform::writeAttributes(copy, platform::kAttrArchive | platform::kAttrHidden), 0);

    EXPECT_THAT(pairsOf(walk()), IsEmpty());
    fx.live.CopyOnAttributeChange = true;
    EXPECT_THAT(pairsOf(walk()), ElementsAre(Pairs::value_type{src + "a.txt", root + "a.txt"}));
}

}  // namespace
}  // namespace kasaneru
