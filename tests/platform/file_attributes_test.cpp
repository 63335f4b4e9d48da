/*
 * Tests the mapping between DOS-style attribute bits and a file's inode: hidden, system and
 * archive live as hex text in the user.DOSATTRIB extended attribute, read-only in the permission
 * bits, directory in the inode type and compression in a file-system flag. parseStoredAttributes
 * and formatStoredAttributes convert the stored text, readAttributes combines it with the
 * permissions, and writeAttributes and storeNewFileAttributes store the word only where it differs
 * from the entry's default. replaceFile and deleteFile check the attributes themselves, so their
 * refusals hold for root too. The tests check that reading, writing and replacing act on a link
 * itself rather than on its target.
 */
#include "platform/file_attributes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <optional>

#include "platform/dir_search.h"
#include "support/file_checks.h"
#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using test::exists;
using test::permissionsOf;
using test::readFile;
using test::storedText;
using test::TempDir;

// The extended attribute where the attribute word is kept as text.
constexpr const char* kStored = "user.DOSATTRIB";

// An ASSERT inside a void helper returns only from the helper; the calling test carries on after a
// failed store.
void store(const std::string& path, std::string_view text) {
    ASSERT_EQ(setxattr(path.c_str(), kStored, text.data(), text.size(), 0), 0);
}

TEST(StoredAttributes, ParsesOnlyOurHexText) {
    // Accepted here: 0x or 0X, then hex digits of either case that fit in 32 bits, optionally
    // followed by one NUL; rejected: no prefix, no digits, a bad digit, a leading space, empty
    // text and a binary form.
    const struct {
        std::string_view text;
        std::optional<std::uint32_t> word;
    } cases[] = {
        {"0x22", 0x22u},
        {"0X22", 0x22u},
        {"0x2A", 0x2Au},
        {"0x2a", 0x2Au},
        {std::string_view("0x22\0", 5), 0x22u},  // written by C programs with the terminator
        {"0x0", 0x0u},
        {"0xffffffff", 0xFFFFFFFFu},
        {"0x100000000", std::nullopt},  // more than a 32-bit word
        {"22", std::nullopt},
        {"0x", std::nullopt},
        {"0x2g", std::nullopt},
        {" 0x22", std::nullopt},
        {"", std::nullopt},
        {std::string_view("\0\0\x03\0", 4), std::nullopt},  // another program's binary form
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseStoredAttributes(c.text), c.word) << c.text;
    }
}

TEST(StoredAttributes, FormatsReadOnlyHiddenSystemArchiveInLowerHex) {
    // Lower-case hex without padding: hidden plus archive gives 0x22, and zero gives 0x0.
    EXPECT_EQ(formatStoredAttributes(kAttrHidden | kAttrArchive), "0x22");
    EXPECT_EQ(formatStoredAttributes(kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive),
              "0x27");
    EXPECT_EQ(formatStoredAttributes(0), "0x0");
    // Directory, compressed and normal come from the inode and are not stored.
    EXPECT_EQ(formatStoredAttributes(kAttrDirectory | kAttrCompressed | kAttrNormal | kAttrSystem),
              "0x4");
    // The round trip over each word below 0x40 keeps just the read-only, hidden, system and
    // archive bits, so formatting drops the others and parsing returns what was formatted.
    for (std::uint32_t word = 0; word < 0x40; ++word) {
        EXPECT_EQ(parseStoredAttributes(formatStoredAttributes(word)),
                  word & (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive));
    }
}

TEST(ProtectedAttributes, ReadOnlyHiddenOrSystemProtect) {
    // Neither an empty word nor the archive, normal, compressed and directory bits make an entry
    // protected.
    EXPECT_FALSE(isProtected(0));
    EXPECT_FALSE(isProtected(kAttrArchive | kAttrNormal | kAttrCompressed | kAttrDirectory));
    // Any one of read-only, hidden or system is enough to protect the entry.
    for (const std::uint32_t bit : {kAttrReadOnly, kAttrHidden, kAttrSystem}) {
        EXPECT_TRUE(isProtected(bit | kAttrArchive)) << bit;
    }
}

class FileAttributesTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(FileAttributesTest, ReadsDefaultsStoredWordAndPermissions) {
    // Each case is the entry's name, whether it is a folder, its mode, optional stored text and
    // the word readAttributes should give.
    struct Case {
        const char* name;
        bool folder;
        mode_t mode;
        std::optional<std::string_view> stored;
        std::uint32_t expected;
    };
    // Among the cases: a dot-name is not hidden, a mode without the owner's write bit reads as
    // read-only even when the group may write, a stored word replaces the default archive bit, 0x0
    // reads as normal, and unparsable text falls back to the defaults.
    const Case cases[] = {
        {"plain", false, 0644, std::nullopt, kAttrArchive},
        {".dotfile", false, 0644, std::nullopt, kAttrArchive},
        {"readonly", false, 0444, std::nullopt, kAttrReadOnly | kAttrArchive},
        {"groupwrite", false, 0464, std::nullopt, kAttrReadOnly | kAttrArchive},
        {"hidden", false, 0644, "0x22", kAttrHidden | kAttrArchive},
        {"hiddensystem", false, 0644, "0x6", kAttrHidden | kAttrSystem},
        {"upper", false, 0644, "0X2A", kAttrHidden | kAttrArchive},
        {"terminated", false, 0644, std::string_view("0x4\0", 4), kAttrSystem},
        {"nothing", false, 0644, "0x0", kAttrNormal},
        {"garbage", false, 0644, "hidden", kAttrArchive},
        // The read-only bit of the stored word does not override the permissions.
        {"storedreadonly", false, 0644, "0x21", kAttrArchive},
        {"folder", true, 0755, std::nullopt, kAttrDirectory},
        {"hiddenfolder", true, 0755, "0x2", kAttrDirectory | kAttrHidden},
        {"readonlyfolder", true, 0555, std::nullopt, kAttrDirectory | kAttrReadOnly},
    };
    for (const auto& c : cases) {
        const std::string path = c.folder ? dir.makeDir(c.name) : dir.writeFile(c.name);
        // The stored text is written before chmod, while the entry still allows writing; the 0444
        // and 0555 modes are applied last.
        if (c.stored) {
            store(path, *c.stored);
        }
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        int error = -1;
        // error starts at -1 and must become 0, showing readAttributes clears it on success.
        EXPECT_EQ(readAttributes(path, &error), c.expected) << c.name;
        EXPECT_EQ(error, 0);
        // findEntry must give the same word as readAttributes for each case.
        const auto entry = findEntry(path);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->attributes, c.expected) << c.name;
        // An open file or folder reads the same stored word.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << c.name;
        // The open-descriptor and path forms of readStoredAttributes must read the same stored
        // word.
        EXPECT_EQ(readStoredAttributes(fd), readStoredAttributes(path)) << c.name;
        close(fd);
    }
}

TEST_F(FileAttributesTest, LinkHasTheDefaultsOfItsOwn) {
    const std::string target = dir.writeFile("target");
    store(target, "0x7");
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    const std::string link = dir / "link";
    ASSERT_EQ(symlink("target", link.c_str()), 0);
    // The link reads as a file with no stored word; the target's stored 0x7 and 0444 mode do not
    // show through it, while the target reads without archive because its stored word replaces the
    // default.
    EXPECT_EQ(readAttributes(link), kAttrArchive);
    EXPECT_EQ(readAttributes(target), kAttrReadOnly | kAttrHidden | kAttrSystem);
}

TEST_F(FileAttributesTest, ReadingAMissingPathReportsTheError) {
    int error = 0;
    // A missing path gives an empty result, with ENOENT in the error.
    EXPECT_FALSE(readAttributes(dir / "missing", &error));
    EXPECT_EQ(error, ENOENT);
}

TEST_F(FileAttributesTest, WriteStoresOnlyWhatDiffersFromTheDefault) {
    // Each case is the written word, the expected stored text (nullopt for no attribute), whether
    // all write bits end up cleared, and the word read back.
    struct Case {
        const char* name;
        bool folder;
        std::uint32_t written;
        std::optional<std::string> stored;
        bool readOnly;
        std::uint32_t readBack;
    };
    // Among the cases: archive alone on a file, and directory alone or nothing on a folder, store
    // no attribute; read-only alone goes only to the permissions; a folder's archive bit is stored
    // because a folder's default lacks it.
    const Case cases[] = {
        {"archive", false, kAttrArchive, std::nullopt, false, kAttrArchive},
        {"readonly", false, kAttrReadOnly | kAttrArchive, std::nullopt, true,
         kAttrReadOnly | kAttrArchive},
        {"hidden", false, kAttrHidden | kAttrArchive, "0x22", false, kAttrHidden | kAttrArchive},
        {"none", false, 0, "0x0", false, kAttrNormal},
        {"normal", false, kAttrNormal, "0x0", false, kAttrNormal},
        {"all", false, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive, "0x27", true,
         kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive},
        // Directory and compressed bits of the word are not the file's to take.
        {"inodebits", false, kAttrDirectory | kAttrCompressed | kAttrArchive, std::nullopt, false,
         kAttrArchive},
        {"folder", true, kAttrDirectory, std::nullopt, false, kAttrDirectory},
        {"folderplain", true, 0, std::nullopt, false, kAttrDirectory},
        {"hiddenfolder", true, kAttrHidden, "0x2", false, kAttrDirectory | kAttrHidden},
        {"archivefolder", true, kAttrArchive, "0x20", false, kAttrDirectory | kAttrArchive},
        {"readonlyfolder", true, kAttrReadOnly | kAttrSystem, "0x5", true,
         kAttrDirectory | kAttrReadOnly | kAttrSystem},
    };
    for (const auto& c : cases) {
        const std::string path = c.folder ? dir.makeDir(c.name) : dir.writeFile(c.name);
        EXPECT_EQ(writeAttributes(path, c.written), 0) << c.name;
        EXPECT_EQ(storedText(path), c.stored) << c.name;
        // Read-only here means no write bit for any class, the 0222 mask.
        EXPECT_EQ((permissionsOf(path) & 0222) == 0, c.readOnly) << c.name;
        EXPECT_EQ(readAttributes(path), c.readBack) << c.name;
    }
}

TEST_F(FileAttributesTest, ANewFilesWordIsStoredOnlyWhenItDiffersFromTheDefault) {
    const struct {
        const char* name;
        std::uint32_t written;
        std::optional<std::string> stored;
    } cases[] = {
        {"archive", kAttrArchive, std::nullopt},
        {"readonly", kAttrReadOnly | kAttrArchive, std::nullopt},  // a permission, not stored
        {"normal", kAttrNormal, "0x0"},
        {"none", 0, "0x0"},
        {"hidden", kAttrHidden | kAttrArchive, "0x22"},
        {"readonlysystem", kAttrReadOnly | kAttrSystem, "0x5"},
    };
    // The default for a new file is archive, so only words other than archive, with or without
    // read-only, get stored on the open descriptor.
    for (const auto& c : cases) {
        const std::string path = dir.writeFile(c.name);
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << c.name;
        EXPECT_EQ(storeNewFileAttributes(fd, c.written), 0) << c.name;
        close(fd);
        EXPECT_EQ(storedText(path), c.stored) << c.name;
    }
}

TEST(ModeWithAttributes, ReadOnlyClearsEveryWriteBitAndOtherwiseTheOwnerMayWrite) {
    // Read-only clears the write bits of all three classes; otherwise the owner's write bit is
    // added and the rest of the mode, file type included, is kept, e.g. 0464 with no attributes
    // becomes 0664.
    const struct {
        mode_t mode;
        std::uint32_t attributes;
        mode_t expected;
    } cases[] = {
        {0644, kAttrReadOnly | kAttrArchive, 0444},
        {0666, kAttrReadOnly, 0444},
        {0464, kAttrReadOnly | kAttrArchive, 0444},
        {0444, kAttrArchive, 0644},
        {0464, 0, 0664},
        {0750, kAttrHidden, 0750},
        {S_IFREG | 0400, kAttrSystem, S_IFREG | 0600},  // the file type stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modeWithAttributes(c.mode, c.attributes), c.expected)
            << std::oct << c.mode << " " << c.attributes;
    }
}

TEST_F(FileAttributesTest, WritingTheDefaultRemovesAStoredWord) {
    const std::string file = dir.writeFile("f");
    // A word is stored first; writing the default then removes the attribute entirely rather than
    // storing the default's text.
    store(file, "0x26");
    ASSERT_EQ(writeAttributes(file, kAttrArchive), 0);
    EXPECT_EQ(storedText(file), std::nullopt);
    EXPECT_EQ(readAttributes(file), kAttrArchive);
}

TEST_F(FileAttributesTest, ReadOnlyClearsEveryWriteBitAndClearingAddsTheOwners) {
    const std::string file = dir.writeFile("f");
    // 0666 gives the read-only write bits in all three classes to clear, and 0444 afterwards shows
    // they all went.
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(writeAttributes(file, kAttrReadOnly | kAttrArchive), 0);
    EXPECT_EQ(permissionsOf(file), 0444u);
    // Clearing read-only gives back only the owner's write bit: 0444 becomes 0644, not the 0666 it
    // started from.
    ASSERT_EQ(writeAttributes(file, kAttrArchive), 0);
    EXPECT_EQ(permissionsOf(file), 0644u);
    // Already writable: the group and others keep what they have.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(writeAttributes(file, kAttrArchive), 0);
    EXPECT_EQ(permissionsOf(file), 0640u);
}

TEST_F(FileAttributesTest, StoredWordOfAReadOnlyFileCanBeChanged) {
    const std::string file = dir.writeFile("f");
    ASSERT_EQ(writeAttributes(file, kAttrReadOnly | kAttrArchive), 0);
    // The stored word changes even though the file's mode has no write bit, and the mode stays
    // 0444.
    ASSERT_EQ(writeAttributes(file, kAttrReadOnly | kAttrHidden | kAttrArchive), 0);
    EXPECT_EQ(readAttributes(file), kAttrReadOnly | kAttrHidden | kAttrArchive);
    EXPECT_EQ(permissionsOf(file), 0444u);
}

TEST_F(FileAttributesTest, WritingThroughALinkChangesNeitherLinkNorTarget) {
    const std::string target = dir.writeFile("target");
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    const std::string link = dir / "link";
    ASSERT_EQ(symlink("target", link.c_str()), 0);
    // Writing through a link reports success yet leaves the target's mode and stored word
    // unchanged, and the link still reads as the defaults.
    EXPECT_EQ(writeAttributes(link, kAttrReadOnly | kAttrHidden), 0);
    EXPECT_EQ(permissionsOf(target), 0644u);
    EXPECT_EQ(storedText(target), std::nullopt);
    EXPECT_EQ(readAttributes(link), kAttrArchive);
}

TEST_F(FileAttributesTest, WritingAMissingPathFails) {
    EXPECT_EQ(writeAttributes(dir / "missing", kAttrHidden), ENOENT);
}

TEST_F(FileAttributesTest, CompressionBitCanBeSetAndCleared) {
    const std::string file = dir.writeFile("c.bin", "data");
    // A nonzero result means this file system offers no compression flag, so the test skips
    // instead of failing.
    if (setCompressed(file, true) != 0) {
        GTEST_SKIP() << "the file system of " << dir.path() << " has no compression flag";
    }
    const auto compressed = readAttributes(file);
    ASSERT_TRUE(compressed);
    // The flag may be accepted but not reported back, in which case the test skips as well.
    if ((*compressed & kAttrCompressed) == 0) {
        GTEST_SKIP() << "the file system does not report the compression flag";
    }
    EXPECT_EQ(*compressed, kAttrArchive | kAttrCompressed);
    const auto listed = findEntry(file);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->attributes, kAttrArchive | kAttrCompressed);

    EXPECT_EQ(setCompressed(file, false), 0);
    EXPECT_EQ(readAttributes(file), kAttrArchive);

    const std::string folder = dir.makeDir("cf");
    EXPECT_EQ(setCompressed(folder, true), 0);
    // Folders take the flag too, reported next to the directory bit.
    EXPECT_EQ(readAttributes(folder), kAttrDirectory | kAttrCompressed);

    // Through an open file, both ways.
    const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // false twice checks that clearing an already cleared flag also succeeds through the
    // descriptor.
    for (const bool on : {true, false, false}) {
        EXPECT_EQ(setCompressed(fd, on), 0) << on;
        EXPECT_EQ(readAttributes(file), on ? kAttrArchive | kAttrCompressed : kAttrArchive) << on;
    }
    close(fd);
}

TEST_F(FileAttributesTest, CompressionRefusesLinksFifosAndMissingPaths) {
    const std::string target = dir.writeFile("target");
    const std::string link = dir / "link";
    ASSERT_EQ(symlink("target", link.c_str()), 0);
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Links and FIFOs are refused with a nonzero error, a missing path gives ENOENT, and the
    // link's target is left uncompressed.
    EXPECT_NE(setCompressed(link, true), 0);
    EXPECT_NE(setCompressed(fifo, true), 0);  // and returns instead of waiting for a writer
    EXPECT_EQ(setCompressed(dir / "missing", true), ENOENT);
    EXPECT_EQ(readAttributes(target).value_or(0) & kAttrCompressed, 0u);
}

// Replacing and deleting are refused from the attributes themselves, so these hold for root too.
TEST_F(FileAttributesTest, ReplaceRefusesAProtectedTarget) {
    const struct {
        const char* name;
        std::uint32_t attributes;
    } cases[] = {
        {"readonly", kAttrReadOnly | kAttrArchive},
        {"hidden", kAttrHidden | kAttrArchive},
        {"system", kAttrSystem},
        {"readonlyhidden", kAttrReadOnly | kAttrHidden},
    };
    // Each protected target is refused with EACCES, and both files keep their contents, so no
    // rename took place.
    for (const auto& c : cases) {
        const std::string from = dir.writeFile(std::string(c.name) + ".new", "new");
        const std::string to = dir.writeFile(c.name, "old");
        ASSERT_EQ(writeAttributes(to, c.attributes), 0);
        EXPECT_EQ(replaceFile(from, to), EACCES) << c.name;
        EXPECT_EQ(readFile(to), "old") << c.name;
        EXPECT_EQ(readFile(from), "new") << c.name;
    }
}

TEST_F(FileAttributesTest, ReplaceRenamesOverAnUnprotectedOrMissingTarget) {
    const std::string from = dir.writeFile("a.new", "new");
    const std::string to = dir.writeFile("a", "old");
    ASSERT_EQ(writeAttributes(to, 0), 0);  // no attributes at all is not protected
    // A zero word is not protected, so the rename goes ahead and the source name is gone
    // afterwards.
    EXPECT_EQ(replaceFile(from, to), 0);
    EXPECT_EQ(readFile(to), "new");
    EXPECT_FALSE(exists(from));

    const std::string from2 = dir.writeFile("b.new", "fresh");
    // A missing target is simply created by the rename.
    EXPECT_EQ(replaceFile(from2, dir / "b"), 0);
    EXPECT_EQ(readFile(dir / "b"), "fresh");

    // A missing source gives ENOENT.
    EXPECT_EQ(replaceFile(dir / "none", dir / "c"), ENOENT);

    // A folder in the way is not replaced by a file.
    const std::string folder = dir.makeDir("d");
    const std::string from3 = dir.writeFile("d.new", "file");
    EXPECT_EQ(replaceFile(from3, folder), EISDIR);
    // folder + "." exists only while d is still a folder, so this checks the folder survived the
    // refused replace.
    EXPECT_TRUE(exists(folder + "."));
    EXPECT_EQ(readFile(from3), "file");
}

TEST_F(FileAttributesTest, ReplaceOverALinkReplacesTheLinkNotItsTarget) {
    const std::string target = dir.writeFile("target", "kept");
    ASSERT_EQ(writeAttributes(target, kAttrReadOnly), 0);
    const std::string link = dir / "link";
    ASSERT_EQ(symlink("target", link.c_str()), 0);
    const std::string from = dir.writeFile("new", "new");
    // The read-only bit belongs to the target, not the link, so replacing the link succeeds and
    // the target keeps "kept".
    EXPECT_EQ(replaceFile(from, link), 0);
    EXPECT_EQ(readFile(link), "new");
    EXPECT_EQ(readFile(target), "kept");
}

TEST_F(FileAttributesTest, DeleteRefusesOnlyReadOnly) {
    const std::string readOnly = dir.writeFile("ro");
    ASSERT_EQ(writeAttributes(readOnly, kAttrReadOnly | kAttrArchive), 0);
    // Read-only refuses deletion with EACCES and the file stays.
    EXPECT_EQ(deleteFile(readOnly), EACCES);
    EXPECT_TRUE(exists(readOnly));

    const std::string hiddenSystem = dir.writeFile("hs");
    ASSERT_EQ(writeAttributes(hiddenSystem, kAttrHidden | kAttrSystem), 0);
    // Hidden and system do not block deletion, unlike replacement, where they do.
    EXPECT_EQ(deleteFile(hiddenSystem), 0);
    EXPECT_FALSE(exists(hiddenSystem));

    // A link to a read-only file is itself deletable, and the file stays.
    const std::string link = dir / "link";
    ASSERT_EQ(symlink("ro", link.c_str()), 0);
    EXPECT_EQ(deleteFile(link), 0);
    EXPECT_FALSE(exists(link));
    EXPECT_TRUE(exists(readOnly));

    // A missing path gives ENOENT.
    EXPECT_EQ(deleteFile(dir / "missing"), ENOENT);
}

}  // namespace
}  // namespace kasaneru::platform
