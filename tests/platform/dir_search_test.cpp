/*
 * Tests directory listing and single-entry look-up: packLocalDateTime's packing and clamping in
 * the local zone, listDirectory and listNames over each kind of entry, findEntry on whole paths,
 * and FolderLookup, which resolves names against a folder given once. The helpers listAll and
 * namesOf gather a listing into maps keyed by name, flag any name seen twice, and either require a
 * zero result or hand the code to the caller. Several tests compare two routes to the same entry —
 * the listing against findEntry, listNames against listDirectory, FolderLookup against findEntry
 * on folder plus name — so the routes stay in agreement. ScopedTimeZone pins TZ wherever local
 * time matters.
 */
#include "platform/dir_search.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <ctime>
#include <map>
#include <optional>

#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using test::ScopedEnv;
using test::TempDir;

// Local time depends on TZ, which the C library reads only when told to.
class ScopedTimeZone {
public:
    // TZ is set first and tzset called after, since the C library keeps its zone data until tzset
    // reads the variable again.
    explicit ScopedTimeZone(const char* zone) {
        env_.emplace("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        // The old TZ is restored before tzset, so the library reloads the zone that was in effect
        // before the guard.
        env_.reset();
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Held in an optional so the destructor can restore TZ inside its body, before calling tzset;
    // a plain member would be restored only after the body had already run.
    std::optional<ScopedEnv> env_;
};

// Builds a time_t from a UTC calendar date; timegm reads the fields as UTC, unlike mktime, so the
// result does not depend on TZ.
std::time_t utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return timegm(&tm);
}

struct PackCase {
    const char* zone;
    std::time_t time;
    std::uint32_t packed;
};

TEST(PackLocalDateTime, PacksLocalTimeAndClampsOutsideTheDosRange) {
    // The cases cover the first and last instants in range, both neighbours of an odd second,
    // instants just outside on each side including 0 and a negative time, and JST-9 instants whose
    // local date lands on either side of the start of 1980.
    const PackCase cases[] = {
        {"UTC", utc(1980, 1, 1, 0, 0, 0), 0x00210000},
        {"UTC", utc(2008, 3, 5, 13, 45, 31), 0x38656DAF},  // odd second rounds down
        {"UTC", utc(2008, 3, 5, 13, 45, 30), 0x38656DAF},
        {"UTC", utc(2008, 3, 5, 13, 45, 32), 0x38656DB0},
        {"UTC", utc(2107, 12, 31, 23, 59, 59), 0xFF9FBF7D},
        // Clamped: before 1980 to its first second, after 2107 to the largest word.
        {"UTC", utc(1979, 12, 31, 23, 59, 59), 0x00210000},
        {"UTC", 0, 0x00210000},
        {"UTC", -86400, 0x00210000},
        {"UTC", utc(2108, 1, 1, 0, 0, 0), 0xFF9FBF7D},
        // The local date and time, not UTC: nine hours east moves both.
        {"JST-9", utc(2000, 1, 1, 0, 0, 0), 0x28214800},
        {"JST-9", utc(1979, 12, 31, 15, 0, 0), 0x00210000},
        {"JST-9", utc(1979, 12, 31, 14, 59, 59), 0x00210000},
        {"JST-9", utc(2008, 3, 5, 20, 0, 0), 0x38662800},
    };
    for (const auto& c : cases) {
        // A new guard per case, built and destroyed inside the loop, so each case packs under its
        // own zone and the previous TZ returns afterwards.
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(packLocalDateTime(c.time), c.packed) << c.zone << " " << c.time;
    }
}

// Folder contents keyed by name; the order of a listing is the file system's own.
std::map<std::string, DirEntry> listAll(const std::string& folder, bool readDos = true,
                                        int* error = nullptr) {
    // Keying by name puts entries in name order, so the tests need not depend on the order the
    // file system returns them in.
    std::map<std::string, DirEntry> entries;
    const int rc = listDirectory(
        folder,
        [&](const DirEntry& entry) {
            // emplace fails on a repeated name, catching a listing that reports an entry twice;
            // returning true asks for the rest of the folder.
            EXPECT_TRUE(entries.emplace(entry.name, entry).second) << "twice: " << entry.name;
            return true;
        },
        readDos);
    // With an error out-parameter the caller checks the code itself, as for folders expected to
    // fail; without one, success is required here.
    if (error != nullptr) {
        *error = rc;
    } else {
        EXPECT_EQ(rc, 0);
    }
    return entries;
}

void setMtime(const std::string& path, std::time_t seconds, long nanoseconds) {
    // Access and modification times get the same value, and AT_SYMLINK_NOFOLLOW makes the change
    // apply to the named entry rather than a link's target.
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

class DirSearchTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(DirSearchTest, ReportsEachKindWithoutFollowingLinksOrOpeningSpecialFiles) {
    dir.writeFile("a.txt", "hello");
    dir.makeDir("sub");
    dir.writeFile("sub/inner.txt", "inside");
    ASSERT_EQ(symlink("a.txt", (dir / "link").c_str()), 0);
    ASSERT_EQ(symlink("sub", (dir / "dirlink").c_str()), 0);
    ASSERT_EQ(symlink("missing", (dir / "dangling").c_str()), 0);
    // Opening a FIFO for reading would block the listing; reporting it must not open it.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);

    // Six entries: the file, the folder, three links and the FIFO; sub/inner.txt lies below and is
    // not listed, and . and .. are left out.
    const auto entries = listAll(dir.path());
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_FALSE(entries.count(".") || entries.count(".."));

    const auto& file = entries.at("a.txt");
    EXPECT_EQ(file.kind, EntryKind::File);
    EXPECT_EQ(file.size, 5u);
    // A plain file with no stored attribute word reports the archive bit alone; its size 5 is the
    // length of "hello".
    EXPECT_EQ(file.attributes, kAttrArchive);

    const auto& sub = entries.at("sub");
    EXPECT_EQ(sub.kind, EntryKind::Directory);
    // A folder's size is expected as zero and its attributes as the directory bit alone.
    EXPECT_EQ(sub.size, 0u);
    EXPECT_EQ(sub.attributes, kAttrDirectory);

    // Links are reported as links whether they point at a file, a folder or nothing, and none of
    // them carries the directory bit.
    for (const char* name : {"link", "dirlink", "dangling"}) {
        const auto& link = entries.at(name);
        EXPECT_EQ(link.kind, EntryKind::Symlink) << name;
        EXPECT_EQ(link.attributes & kAttrDirectory, 0u) << name;
    }
    // A link's size is that of its own text, not of what it points at.
    EXPECT_EQ(entries.at("dangling").size, 7u);

    // The FIFO is reported as Special, and reaching this line at all shows the listing did not
    // block on opening it.
    EXPECT_EQ(entries.at("pipe").kind, EntryKind::Special);
}

TEST_F(DirSearchTest, ListsTheSameWithOrWithoutTrailingSeparator) {
    dir.writeFile("f/one");
    dir.writeFile("f/two");
    // Both spellings of the folder must list the same two names.
    const auto withSlash = listAll(dir / "f/");
    const auto withoutSlash = listAll(dir / "f");
    EXPECT_EQ(withSlash.size(), 2u);
    EXPECT_EQ(withoutSlash.size(), 2u);
    EXPECT_TRUE(withSlash.count("one") && withoutSlash.count("two"));
}

TEST_F(DirSearchTest, CarriesTimesAsPackedLocalAndFileTime) {
    // Pinned to UTC so the packed word matches the UTC case for the same instant in
    // PackLocalDateTime.
    ScopedTimeZone zone("UTC");
    const std::string file = dir.writeFile("t.txt", "x");
    const std::time_t when = utc(2008, 3, 5, 13, 45, 31);
    // 250'000'000 ns is a quarter second: it shows in lastWriteTime as 2'500'000 units of 100 ns,
    // but not in the packed word, where an odd second already rounds down.
    setMtime(file, when, 250'000'000);

    const auto entry = listAll(dir.path()).at("t.txt");
    EXPECT_EQ(entry.packedLocalTime, 0x38656DAFu);
    // 2008-03-05 13:45:31.25 UTC in 100 ns units since 1601.
    EXPECT_EQ(entry.lastWriteTime,
              (static_cast<std::int64_t>(when) + 11644473600) * 10'000'000 + 2'500'000);
}

TEST_F(DirSearchTest, ReadsStoredAttributesUnlessAskedNotTo) {
    const std::string hidden = dir.writeFile("hidden.txt");
    // Stores the text "0x22" in the user.DOSATTRIB extended attribute, which this test expects to
    // read back as hidden plus archive.
    ASSERT_EQ(setxattr(hidden.c_str(), "user.DOSATTRIB", "0x22", 4, 0), 0);
    const std::string readOnly = dir.writeFile("ro.txt");
    // 0444 leaves no write bit, which the listing reports as read-only.
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);

    const auto stored = listAll(dir.path(), true);
    EXPECT_EQ(stored.at("hidden.txt").attributes, kAttrHidden | kAttrArchive);
    EXPECT_EQ(stored.at("ro.txt").attributes, kAttrReadOnly | kAttrArchive);

    // With readDos false the stored word is not read, so the hidden bit drops out and the defaults
    // remain.
    const auto defaults = listAll(dir.path(), false);
    EXPECT_EQ(defaults.at("hidden.txt").attributes, kAttrArchive);
    // Read-only comes from the permissions, which the listing has anyway.
    EXPECT_EQ(defaults.at("ro.txt").attributes, kAttrReadOnly | kAttrArchive);

    // A single entry follows the same rule.
    const struct {
        // A reference member, bound to the path strings above, which outlive the array.
        const std::string& path;
        bool readDos;
        std::uint32_t attributes;
    } found[] = {
        {hidden, true, kAttrHidden | kAttrArchive},
        {hidden, false, kAttrArchive},
        {readOnly, true, kAttrReadOnly | kAttrArchive},
        {readOnly, false, kAttrReadOnly | kAttrArchive},
    };
    for (const auto& f : found) {
        // No error pointer is passed; each case must still find its entry and give the same
        // attributes the listing gave.
        const auto entry = findEntry(f.path, nullptr, f.readDos);
        ASSERT_TRUE(entry) << f.path;
        EXPECT_EQ(entry->attributes, f.attributes) << f.path << " " << f.readDos;
    }
}

// Names and kinds of a folder keyed by name.
std::map<std::string, EntryKind> namesOf(const std::string& folder, int* error = nullptr) {
    // Same shape as listAll, over listNames' NameEntry, whose name is turned into a std::string
    // key.
    std::map<std::string, EntryKind> names;
    const int rc = listNames(folder, [&](const NameEntry& entry) {
        EXPECT_TRUE(names.emplace(std::string(entry.name), entry.kind).second)
            << "twice: " << entry.name;
        return true;
    });
    if (error != nullptr) {
        *error = rc;
    } else {
        EXPECT_EQ(rc, 0);
    }
    return names;
}

TEST_F(DirSearchTest, ListNamesGivesEveryKindAsTheFullListingDoes) {
    dir.writeFile("a.txt", "hello");
    dir.writeFile(".dotfile");
    dir.writeFile("sub/inner.txt", "inside");
    ASSERT_EQ(symlink("a.txt", (dir / "link").c_str()), 0);
    ASSERT_EQ(symlink("sub", (dir / "dirlink").c_str()), 0);
    ASSERT_EQ(symlink("missing", (dir / "dangling").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);

    // Expected kind for each name, including the dot-file, which is listed like any other name.
    const std::map<std::string, EntryKind> expected = {
        {"a.txt", EntryKind::File},      {".dotfile", EntryKind::File},
        {"sub", EntryKind::Directory},   {"link", EntryKind::Symlink},
        {"dirlink", EntryKind::Symlink}, {"dangling", EntryKind::Symlink},
        {"pipe", EntryKind::Special},
    };
    EXPECT_EQ(namesOf(dir.path()), expected);
    // A trailing slash is accepted here as well; sub holds only inner.txt.
    EXPECT_EQ(namesOf(dir / "sub/"),
              (std::map<std::string, EntryKind>{{"inner.txt", EntryKind::File}}));
    // The listing without stored attributes must give each name the same kind that listNames gave.
    for (const auto& [name, entry] : listAll(dir.path(), false)) {
        EXPECT_EQ(entry.kind, expected.at(name)) << name;
    }
}

TEST_F(DirSearchTest, ListNamesStopsAndFailsAsTheFullListingDoes) {
    for (const char* name : {"1", "2", "3"}) {
        dir.writeFile(name);
    }
    int visited = 0;
    // The visitor returns false on its second call, so listing stops after two visits and still
    // returns 0: stopping early is not an error.
    EXPECT_EQ(listNames(dir.path(), [&](const NameEntry&) { return ++visited < 2; }), 0);
    EXPECT_EQ(visited, 2);

    const std::string file = dir.writeFile("plain");
    // A missing folder gives ENOENT and a plain file gives ENOTDIR, and neither reports any name.
    for (const auto& [folder, error] :
         {std::pair{dir / "missing/", ENOENT}, std::pair{file, ENOTDIR}}) {
        int rc = 0;
        EXPECT_TRUE(namesOf(folder, &rc).empty()) << folder;
        EXPECT_EQ(rc, error) << folder;
    }
}

TEST_F(DirSearchTest, StopsWhenTheVisitorSaysSo) {
    for (const char* name : {"1", "2", "3", "4"}) {
        dir.writeFile(name);
    }
    int visited = 0;
    // The same stop rule for listDirectory: two visits out of four names, result 0.
    EXPECT_EQ(listDirectory(dir.path(), [&](const DirEntry&) { return ++visited < 2; }), 0);
    EXPECT_EQ(visited, 2);
}

TEST_F(DirSearchTest, ReportsWhyAFolderCannotBeListed) {
    const std::string file = dir.writeFile("plain");
    int visited = 0;
    const auto count = [&](const DirEntry&) {
        ++visited;
        return true;
    };
    EXPECT_EQ(listDirectory(dir / "missing/", count), ENOENT);
    EXPECT_EQ(listDirectory(file, count), ENOTDIR);
    // Neither failing folder reaches the visitor.
    EXPECT_EQ(visited, 0);
}

TEST_F(DirSearchTest, EmptyFolderListsNothing) {
    const auto entries = listAll(dir.makeDir("empty"));
    EXPECT_TRUE(entries.empty());
}

TEST_F(DirSearchTest, FindEntryNamesTheEntryAndIgnoresATrailingSeparator) {
    dir.writeFile("sub/f.txt", "abc");
    ASSERT_EQ(symlink("sub", (dir / "dirlink").c_str()), 0);

    // The entry's name is the last component, without the trailing slash.
    const auto folder = findEntry(dir / "sub/");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->name, "sub");
    EXPECT_EQ(folder->kind, EntryKind::Directory);
    EXPECT_EQ(folder->attributes, kAttrDirectory);

    const auto file = findEntry(dir / "sub/f.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, "f.txt");
    EXPECT_EQ(file->kind, EntryKind::File);
    EXPECT_EQ(file->size, 3u);

    // "dirlink/" would reach the folder through the link; the entry is the link itself.
    const auto link = findEntry(dir / "dirlink/");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->name, "dirlink");
    EXPECT_EQ(link->kind, EntryKind::Symlink);

    // The root has no last component to name, yet it is still found as a folder.
    const auto root = findEntry("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->kind, EntryKind::Directory);
}

TEST_F(DirSearchTest, FindEntryReportsTheError) {
    int error = 0;
    EXPECT_FALSE(findEntry(dir / "nothing", &error));
    EXPECT_EQ(error, ENOENT);
    error = 0;
    // An empty path is reported as missing, with ENOENT.
    EXPECT_FALSE(findEntry("", &error));
    EXPECT_EQ(error, ENOENT);
    const std::string file = dir.writeFile("f");
    error = 0;
    // Going through a regular file as if it were a folder fails with ENOTDIR.
    EXPECT_FALSE(findEntry(file + "/below", &error));
    EXPECT_EQ(error, ENOTDIR);
}

TEST_F(DirSearchTest, FindEntryAgreesWithTheListing) {
    const std::string file = dir.writeFile("same.txt", "12345678");
    // A fixed modification time, so both routes see the same instant and their packed and file
    // times can be compared directly.
    setMtime(file, utc(2015, 6, 7, 8, 9, 10), 0);
    const auto listed = listAll(dir.path()).at("same.txt");
    const auto found = findEntry(file);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->attributes, listed.attributes);
    EXPECT_EQ(found->size, listed.size);
    EXPECT_EQ(found->packedLocalTime, listed.packedLocalTime);
    EXPECT_EQ(found->lastWriteTime, listed.lastWriteTime);
}

// What a look-up answers, for comparing two ways of finding the same entry.
struct Found {
    // The fields both look-ups must agree on; the name is compared separately, since a missing
    // entry has none.
    bool found;
    int error;
    EntryKind kind;
    std::uint32_t attributes;
    std::uint64_t size;
    std::int64_t lastWriteTime;
    // Defaulted equality compares each field, so one EXPECT_EQ reports any difference between the
    // two routes.
    bool operator==(const Found&) const = default;
};

// A missing entry maps to zero fields and File kind, so two misses compare equal exactly when
// their error codes do.
Found foundOf(const std::optional<DirEntry>& entry, int error) {
    return entry ? Found{true,        error,
                         entry->kind, entry->attributes,
                         entry->size, entry->lastWriteTime}
                 : Found{false, error, EntryKind::File, 0, 0, 0};
}

TEST_F(DirSearchTest, FolderLookupFindsWhatTheWholePathFinds) {
    const std::string hidden = dir.writeFile("f/hidden.txt", "abc");
    ASSERT_EQ(setxattr(hidden.c_str(), "user.DOSATTRIB", "0x22", 4, 0), 0);
    dir.writeFile("f/sub/x");
    ASSERT_EQ(symlink("sub", (dir / "f/link").c_str()), 0);
    ASSERT_EQ(symlink("f", (dir / "flink").c_str()), 0);
    dir.writeFile("plain");
    // NAME_MAX characters, the longest single name the file system allows.
    const std::string longName(NAME_MAX, 'n');
    // A folder deep enough that one of its names makes the whole path too long.
    std::string deep = dir.path();
    // Each step adds one NAME_MAX folder name and a slash while another name and slash still fit
    // below PATH_MAX; these folders are not created, so only how each route handles the over-long
    // path is compared.
    while (deep.size() + NAME_MAX + 1 < PATH_MAX) {
        deep += std::string(NAME_MAX, 'd') + "/";
    }

    // Cases cover a stored hidden word, a missing name, a folder, a link inside the folder, a
    // folder reached through a link, a missing folder, a file used as a folder, the longest name,
    // an over-long path, an empty name, a name holding a slash, a folder without its trailing
    // slash, and the root.
    const struct {
        std::string folder;
        std::string name;
    } cases[] = {
        {dir / "f/", "hidden.txt"},
        {dir / "f/", "missing"},
        {dir / "f/", "sub"},
        {dir / "f/", "link"},
        {dir / "flink/", "hidden.txt"},
        {dir / "gone/", "x"},
        {dir / "plain/", "x"},
        {dir / "f/", longName},
        {deep, longName},
        {dir / "f/", ""},
        {dir / "f/", "sub/x"},
        {dir / "f", "x"},
        {"/", "tmp"},
    };
    for (const auto& c : cases) {
        for (const bool readDos : {true, false}) {
            SCOPED_TRACE(c.folder + " " + c.name.substr(0, 20) + (readDos ? " dos" : ""));
            // Both errors start at -1, so a route that leaves its error untouched shows up as a
            // mismatch.
            int wholeError = -1;
            const auto whole = findEntry(c.folder + c.name, &wholeError, readDos);
            // A fresh lookup for each case and readDos value, so nothing held for one case carries
            // over to the next.
            FolderLookup lookup(c.folder);
            int error = -1;
            const auto found = lookup.find(c.name, &error, readDos);
            EXPECT_EQ(foundOf(found, error), foundOf(whole, wholeError));
            if (found) {
                EXPECT_EQ(found->name, whole->name);
            }
        }
    }
}

TEST_F(DirSearchTest, FolderLookupSeesTheFolderAgainAfterClosing) {
    // Made for a folder that does not exist yet, so the first find fails with ENOENT.
    FolderLookup lookup(dir / "later/");
    int error = 0;
    EXPECT_FALSE(lookup.find("a.txt", &error));
    EXPECT_EQ(error, ENOENT);
    dir.writeFile("later/a.txt", "1");
    // close drops what the lookup held, so the next find looks at the folder again and sees the
    // file written after the first attempt.
    lookup.close();
    const auto found = lookup.find("a.txt", &error);
    ASSERT_TRUE(found);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(found->size, 1u);
    // The error is set again on a later miss, after having been 0 from the hit.
    EXPECT_FALSE(lookup.find("b.txt", &error));
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
}  // namespace kasaneru::platform
