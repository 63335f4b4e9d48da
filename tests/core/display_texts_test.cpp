/*
 * Tests the helpers that build display texts for file-list cells: size in kilobytes rounded up,
 * local modification time with a Japanese weekday, attribute letters, a type name from the shell
 * or from the extension, free space in bytes or megabytes, and numbers grouped with commas.
 * Missing paths give a fixed empty or zero text instead of failing.
 */
#include "core/display_texts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(DisplayTexts, SizeTextRoundsUpToKilobytes) {
    TempDir dir;
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {0, "0KB"}, {1, "1KB"}, {1024, "1KB"}, {1025, "2KB"}, {1048576, "1,024KB"}};
    for (const auto& [size, text] : cases) {
        const auto path = dir.writeFile("f" + std::to_string(size), std::string(size, 'a'));
        EXPECT_EQ(SizeTextOf(path), text) << size;
    }
    EXPECT_EQ(SizeTextOf(dir.makeDir("sub")), "<DIR>");
    // A missing file and a missing folder both give 0KB, while an existing folder gives <DIR>.
    EXPECT_EQ(SizeTextOf(dir / "missing.txt"), "0KB");
    EXPECT_EQ(SizeTextOf(dir / "missing/"), "0KB");
}

TEST(DisplayTexts, ModifiedTextIsLocalDateAndTimeWithWeekday) {
    TempDir dir;
    // Outside Japan the time must still be the local one.
    ScopedEnv tz("TZ", "EST5");
    // tzset makes the C library pick up the new TZ before any time is formatted.
    tzset();
    const auto file = dir.writeFile("a.txt", "x");
    const auto folder = dir.makeDir("folder");
    // 2008-03-05 17:34:56 UTC is 12:34:56 on a Wednesday in EST.
    const std::timespec when{1204738496, 0};
    for (const auto& path : {file, folder}) {
        // The folder path from makeDir ends in a slash, which is cut off before setFileTimes.
        // Access and modification times are both set to the same moment.
        ASSERT_EQ(platform::setFileTimes(path.back() == '/' ? path.substr(0, path.size() - 1) : path,
                                         platform::toFileTime(when), platform::toFileTime(when)),
                  0);
        EXPECT_EQ(ModifiedTextOf(path), "2008/03/05 12:34:56 水曜日") << path;
    }
    EXPECT_EQ(ModifiedTextOf(dir / "missing.txt"), "");
    EXPECT_EQ(ModifiedTextOf(dir / "missing/"), "");
}

TEST(DisplayTexts, AttributesTextListsTheSetLettersInOrder) {
    TempDir dir;
    const auto plain = dir.writeFile("plain.txt", "x");
    // A new file shows only A, and each letter is followed by a space.
    EXPECT_EQ(AttributesTextOf(plain), "A ");

    const auto marked = dir.writeFile("marked.txt", "x");
    ASSERT_EQ(platform::writeAttributes(marked, platform::kAttrReadOnly | platform::kAttrHidden |
                                                    platform::kAttrSystem |
                                                    platform::kAttrArchive),
              0);
    const std::string text = AttributesTextOf(marked);
    // Hidden and system need extended attributes; a file system without them keeps R and A.
    EXPECT_TRUE(text == "R H S A " || text == "R A ") << text;

    // Folders and missing paths show no attribute letters at all.
    EXPECT_EQ(AttributesTextOf(dir.makeDir("folder")), "");
    EXPECT_EQ(AttributesTextOf(dir / "missing.txt"), "");
    EXPECT_EQ(AttributesTextOf(dir / "missing/"), "");
}

// This stub names only .txt files. Its empty name for everything else makes TypeTextOf fall back
// to the extension.
class NamedShell : public platform::ShellInfo {
public:
    std::string typeName(const std::string& path) const override {
        return path.ends_with(".txt") ? "テキスト文書" : "";
    }
    int iconIndex(const std::string&) const override { return 0; }
};

TEST(DisplayTexts, TypeTextFallsBackToTheExtension) {
    const NamedShell shell;
    // The fallback uses the last extension in capitals plus " ファイル". A folder or a name without an
    // extension gives " ファイル" alone, and a name starting with a dot uses the text after that dot.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/a/b.txt", "テキスト文書"},
        {"/a/photo.jpeg", "JPEG ファイル"},
        {"/a/archive.Tar.gz", "GZ ファイル"},
        {"/a/folder.d/", " ファイル"},
        {"/a/README", " ファイル"},
        {"/a/.bashrc", "BASHRC ファイル"},
    };
    for (const auto& [path, text] : cases) {
        EXPECT_EQ(TypeTextOf(path, shell), text) << path;
    }
}

TEST(DisplayTexts, FreeSpaceTextInBytesAndMegabytes) {
    // 1610612736 bytes / 1048576 = 1536 MB. Unit 1 prints every digit, grouped by commas, and unit
    // 3 gives an empty text.
    EXPECT_EQ(FreeSpaceText(1610612736.0, 2), "約 1,536 MB");
    EXPECT_EQ(FreeSpaceText(1610612736.0, 1), "1,610,612,736 バイト");
    EXPECT_EQ(FreeSpaceText(0, 1), "0 バイト");
    // 524288 bytes is 0.5 MB, which rounds up to 1.
    EXPECT_EQ(FreeSpaceText(524288.0, 2), "約 1 MB");  // half a megabyte rounds up
    EXPECT_EQ(FreeSpaceText(999, 3), "");
    EXPECT_EQ(GroupedNumber(123), "123");
    EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
}

}  // namespace
}  // namespace kasaneru
