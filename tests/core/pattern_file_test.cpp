/*
 * Reads and writes whole pattern files. A file holds a status line, then a source block after
 * "**CopyBefore** Ver.2" with nine lines per source (tick, path, seven cells). Next comes a
 * destination block after "**CopyAfter** Ver.2" with five lines per row (path and four cells),
 * then the 36-line option block from "**CopyOption**" to "<End>". Files are CP932 with CR LF
 * unless some name needs UTF-8, in which case the file starts with a UTF-8 BOM. ReadPatternFile
 * loads through a PatternContext of recording host, shell info and settings store, and
 * ReadPatternBytes parses bytes directly. Both also accept the older unversioned markers, LF or CR
 * line ends, and cut or undecodable input.
 */
#include "core/pattern_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::readFile;
using test::RecordingPatternHost;
using test::TempDir;

// Builds file bytes as the writer stores them: each line ends in CR LF, and the whole text is
// converted from UTF-8 to CP932.
std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return platform::utf8ToCp932(text);
}

// The inverse of crlf, used on written files. Each CR LF-terminated line is converted back to
// UTF-8. Bytes after the last CR LF fail the test and are dropped.
std::vector<std::string> splitCrlf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto end = bytes.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) break;
        lines.push_back(platform::cp932ToUtf8(bytes.substr(pos, end - pos)));
        pos = end + 2;
    }
    return lines;
}

// The option part of a file with default options.
std::vector<std::string> defaultOptionLines() {
    // 31 option values framed by five markers: 22 after <Backup>, three after <FileName> and six
    // after <Sonota>, 36 lines in all.
    return {"**CopyOption**", "<Backup>", "True",  "False", "False", "False", "True",  "False",
            "False",          "False",    "True",  "False", "False", "True",  "True",  "False",
            "None",           "False",    "False", "False", "False", "False", "False", "False",
            "<FileName>",     "True",     "False", "False", "<Sonota>", "0",   "False", "None",
            "None",           "False",    "3",     "<End>"};
}

// Takes a by value so it can append to its own copy and return it.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PatternFileTest : public ::testing::Test {
protected:
    // settings is built from dir. This works because dir is declared before settings and members
    // are constructed in declaration order.
    PatternFileTest() : settings(dir / "settings.reg") {}

    // Every read in a test uses the fixture's one host, so host.messages collects the reports of
    // all of them.
    PatternContext context() { return {host, shell, settings}; }

    // Each call overwrites in.kpt, reads it into a fresh pattern, and fails the test if the read
    // reports failure.
    BackupPattern load(const std::string& bytes) {
        const std::string path = dir.writeFile("in.kpt", bytes);
        BackupPattern pattern;
        pattern.SetFilePath(path);
        EXPECT_TRUE(ReadPatternFile(pattern, path, context()));
        return pattern;
    }

    TempDir dir;
    RecordingPatternHost host;
    platform::PlainShellInfo shell;
    SettingsStore settings;
};

TEST_F(PatternFileTest, RoundTripKeepsEverythingInCp932WithCrLf) {
    const std::string sourceFolder = dir.makeDir("写真/2026");
    BackupPattern pattern;
    pattern.SetFilePath(dir / "毎日.kpt");
    // The status line is written as the file's first line and read back from it.
    pattern.StatusLine = "最新バックアップ日 2026年1月2日 3時4分5秒 金曜日 エラー数 : 0 個";
    SourceItem first;
    first.Path = sourceFolder;
    first.Cells[SourceItem::Login] = "True";
    first.Cells[SourceItem::Logoff] = "False";
    first.Cells[SourceItem::LoginName] = "山田";
    first.Cells[SourceItem::Password] = "pa ss";
    first.Cells[SourceItem::Encrypt] = "False";
    first.Cells[SourceItem::EncryptMode] = "1";
    SourceItem second = first;
    second.Path = dir / "missing.txt";
    second.Enabled = false;
    second.Cells[SourceItem::LoginName] = "";  // empty cells are empty lines
    pattern.Sources = {first, second};
    pattern.DestinationRows.push_back({dir / "バックアップ", {}, 0});
    pattern.DestinationRows[0].Cells[DestinationItem::Login] = "True";
    pattern.DestinationRows[0].Cells[DestinationItem::LoginName] = "user";
    pattern.DestinationRows[0].Cells[DestinationItem::Password] = "secret";
    pattern.Options.MirrorSource = true;
    pattern.Options.CompareMode = Compare::ByTimeAndSize;
    pattern.Options.NameCase = Case::Lower;
    pattern.Options.CopyDelay = 600;
    pattern.Options.VolumeLabel = "外付け";
    pattern.Options.TimeTolerance = "5";

    ASSERT_TRUE(WritePatternFile(pattern, host));
    const std::string bytes = readFile(pattern.FilePath());
    const auto lines = splitCrlf(bytes);
    // 39 lines for an empty pattern plus the five-line destination row make 44, and each of the
    // two sources adds nine, for 62.
    ASSERT_EQ(lines.size(), 44u + 9 * 2);
    EXPECT_EQ(lines[0], pattern.StatusLine);
    EXPECT_EQ(lines[1], "**CopyBefore** Ver.2");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 11),
              (std::vector<std::string>{"True", sourceFolder, "True", "False", "山田", "pa ss",
                                        "False", "1", ""}));
    EXPECT_EQ(lines[15], "");  // the second row's empty login name
    EXPECT_EQ(lines[20], "**CopyAfter** Ver.2");
    EXPECT_EQ(lines[21], dir / "バックアップ");
    EXPECT_NE(bytes.find(platform::utf8ToCp932("外付け")), std::string::npos);
    struct stat st{};
    ASSERT_EQ(stat(pattern.FilePath().c_str(), &st), 0);
    // The file is written readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    BackupPattern loaded;
    // The flags are set beforehand to show that a successful read clears them.
    loaded.SourcesModified = loaded.OptionsModified = loaded.SaveCommandEnabled = true;
    ASSERT_TRUE(ReadPatternFile(loaded, pattern.FilePath(), context()));
    EXPECT_EQ(loaded.StatusLine, pattern.StatusLine);
    ASSERT_EQ(loaded.Sources.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded.Sources[i].Path, pattern.Sources[i].Path);
        EXPECT_EQ(loaded.Sources[i].Enabled, pattern.Sources[i].Enabled);
        for (std::size_t c = SourceItem::Login; c < SourceItem::CellCount; ++c) {
            EXPECT_EQ(loaded.Sources[i].Cells[c], pattern.Sources[i].Cells[c]) << i << "/" << c;
        }
    }
    // SizeText reads as "<DIR>" for the existing folder and "0KB" for the missing file, although
    // no written line holds those texts.
    EXPECT_EQ(loaded.Sources[0].Cells[SourceItem::SizeText], "<DIR>");
    EXPECT_EQ(loaded.Sources[1].Cells[SourceItem::SizeText], "0KB");
    ASSERT_EQ(loaded.DestinationRows.size(), 1u);
    // DestinationLogin is filled from the destination row's cells.
    EXPECT_EQ(loaded.DestinationLogin.LoginName, "user");
    EXPECT_EQ(loaded.DestinationRows[0].Cells[DestinationItem::Password], "secret");
    EXPECT_EQ(loaded.Options, pattern.Options);
    // The saved check text comes from the loaded ticks: first on, second off.
    EXPECT_EQ(loaded.SavedCheckText, "TrueFalse");
    EXPECT_EQ(loaded.SavedOptionText, CurrentOptionText(pattern.Options));
    EXPECT_FALSE(loaded.SourcesModified || loaded.OptionsModified || loaded.SaveCommandEnabled);
    EXPECT_TRUE(loaded.RunCommandsEnabled);

    // Writing the loaded pattern again gives the same bytes.
    loaded.SetFilePath(dir / "again.kpt");
    ASSERT_TRUE(WritePatternFile(loaded, host));
    EXPECT_EQ(readFile(loaded.FilePath()), bytes);
    // Neither the writes nor the read reported anything to the host.
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(PatternFileTest, EmptyPatternWritesMarkersOnConsecutiveLines) {
    BackupPattern pattern;
    pattern.SetFilePath(dir / "empty.kpt");
    ASSERT_TRUE(WritePatternFile(pattern, host));
    const auto lines = splitCrlf(readFile(pattern.FilePath()));
    // An empty pattern is an empty status line, the two block markers on consecutive lines, and
    // the 36 option lines.
    ASSERT_EQ(lines.size(), 39u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"", "**CopyBefore** Ver.2", "**CopyAfter** Ver.2",
                                        "**CopyOption**"}));

    const BackupPattern loaded = load(readFile(pattern.FilePath()));
    EXPECT_TRUE(loaded.Sources.empty());
    EXPECT_TRUE(loaded.DestinationRows.empty());
    EXPECT_EQ(loaded.Options, OptionSet{});
}

TEST_F(PatternFileTest, OldFormatGetsDefaultCellsAndIsSavedInTheCurrentFormat) {
    // Old format: no status line, markers without " Ver.2", two lines per source (tick then path)
    // and no cells; the destination is just its path.
    const auto bytes = crlf(concat({"**CopyBefore**", "True", "/data/a/", "False", "/data/b.txt",
                                    "**CopyAfter**", "/backup"},
                                   defaultOptionLines()));
    EXPECT_TRUE(IsOldPatternFormat(bytes));

    const std::string path = dir.writeFile("old.kpt", bytes);
    BackupPattern pattern;
    pattern.SetFilePath(path);
    pattern.DestinationLogin.LoginName = "kept";  // program-wide: an old file leaves it alone
    ASSERT_TRUE(ReadPatternFile(pattern, path, context()));
    EXPECT_EQ(pattern.StatusLine, "");
    ASSERT_EQ(pattern.Sources.size(), 2u);
    EXPECT_FALSE(pattern.Sources[1].Enabled);
    // Every source of an old file gets these cells, from Login onward.
    const std::vector<std::string> defaults = {"False", "False", "", "", "False", "1", ""};
    for (std::size_t c = 0; c < defaults.size(); ++c) {
        EXPECT_EQ(pattern.Sources[0].Cells[SourceItem::Login + c], defaults[c]);
    }
    ASSERT_EQ(pattern.DestinationRows.size(), 1u);
    // The old destination row takes its login name from the DestinationLogin already set.
    EXPECT_EQ(pattern.DestinationRows[0].Cells[DestinationItem::LoginName], "kept");

    // Saving converts it to the current format: 62 lines, the same count as the round trip, with
    // the versioned marker.
    ASSERT_TRUE(WritePatternFile(pattern, host));
    const auto lines = splitCrlf(readFile(path));
    EXPECT_EQ(lines.size(), 44u + 9 * 2);
    EXPECT_EQ(lines[1], "**CopyBefore** Ver.2");
    EXPECT_FALSE(IsOldPatternFormat(readFile(path)));
}

TEST_F(PatternFileTest, FirstLineMarkerBecomesTheStatusAndLosesTheRows) {
    // Here the marker itself is the first line, so it becomes the status. The source rows after it
    // are lost, while the destination block after the second marker still loads.
    const auto loaded = load(crlf(concat(
        {"**CopyBefore** Ver.2", "True", "/data/a/", "False", "False", "n", "p", "False", "1", "k",
         "**CopyAfter** Ver.2", "/backup", "False", "False", "", ""},
        defaultOptionLines())));
    EXPECT_EQ(loaded.StatusLine, "**CopyBefore** Ver.2");
    EXPECT_TRUE(loaded.Sources.empty());
    ASSERT_EQ(loaded.DestinationRows.size(), 1u);
    EXPECT_EQ(loaded.DestinationRows[0].Path, "/backup");
}

TEST_F(PatternFileTest, SurplusDestinationsAndOptionLinesAreHandledAsTheReaderDoes) {
    // Two destination rows of five lines each and no sources.
    auto lines = concat({"status", "**CopyBefore** Ver.2", "**CopyAfter** Ver.2", "/first", "True",
                         "False", "n", "p", "/second", "False", "False", "", ""},
                        defaultOptionLines());
    // Two surplus lines after the sixth <Sonota> value, then the stop marker and a line that
    // would change the tolerance if it were read.
    lines.pop_back();
    lines.insert(lines.end(), {"7", "8", "<Jyogai2>", "9"});
    const auto loaded = load(crlf(lines));
    ASSERT_EQ(loaded.DestinationRows.size(), 2u);
    EXPECT_EQ(loaded.DestinationRows[1].Path, "/second");
    // DestinationLogin takes the Login cell of the last row read, which is "False".
    EXPECT_EQ(loaded.DestinationLogin.Login, "False");  // the second section's login wins
    // Neither "7", "8" nor the "9" after <Jyogai2> changes an option, so all stay at their
    // defaults.
    EXPECT_EQ(loaded.Options, OptionSet{});

    BackupPattern copy = loaded;
    copy.SetFilePath(dir / "out.kpt");
    ASSERT_TRUE(WritePatternFile(copy, host));
    const auto written = splitCrlf(readFile(copy.FilePath()));
    // Only the first destination row is written back. That gives 44 lines, 39 plus 5, with its
    // path at index 3.
    EXPECT_EQ(written.size(), 44u);
    EXPECT_EQ(written[3], "/first");
}

TEST_F(PatternFileTest, AllCompareFlagsFalseLeavesNoModeTicked) {
    auto lines = concat({"", "**CopyBefore** Ver.2", "**CopyAfter** Ver.2"}, defaultOptionLines());
    // Index 9 is three leading lines, two option markers, then value index 4. That is ByTime, the
    // only "True" in the compare group.
    lines[3 + 2 + 4] = "False";  // the ByTime line
    const auto loaded = load(crlf(lines));
    EXPECT_EQ(loaded.Options.CompareMode, Compare::None);
    // The saved text matches the loaded options, so a compare group with no tick loads as
    // unchanged.
    EXPECT_EQ(loaded.SavedOptionText, CurrentOptionText(loaded.Options));
}

TEST_F(PatternFileTest, EmptyFileReadsAsUnchangedEmptyPattern) {
    BackupPattern pattern;
    // State left over before an empty file is read.
    pattern.Sources.resize(3);
    pattern.StatusLine = "old";
    pattern.Options.TimeTolerance = "8";
    pattern.Options.MirrorSource = true;
    const std::string path = dir.writeFile("empty.kpt", "");
    // An empty file reads successfully. It clears the status and sources and resets the options,
    // except the tolerance.
    ASSERT_TRUE(ReadPatternFile(pattern, path, context()));
    EXPECT_EQ(pattern.StatusLine, "");
    EXPECT_TRUE(pattern.Sources.empty());
    EXPECT_FALSE(pattern.Options.MirrorSource);
    EXPECT_EQ(pattern.Options.TimeTolerance, "8");  // loading keeps the tolerance
    EXPECT_FALSE(pattern.SourcesModified || pattern.OptionsModified);
}

TEST_F(PatternFileTest, UnreadableFileKeepsTheRowsAndSaysSo) {
    BackupPattern pattern;
    pattern.Sources.resize(2);
    pattern.DestinationRows.resize(1);
    pattern.SourcesModified = true;
    const std::string path = dir / "nothing.kpt";
    // A failed read returns false, sends exactly one message, and leaves the rows and the modified
    // flag as they were.
    EXPECT_FALSE(ReadPatternFile(pattern, path, context()));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, path + " は読み込めませんでした。");
    EXPECT_EQ(pattern.Sources.size(), 2u);
    EXPECT_TRUE(pattern.SourcesModified);
    // Run commands also end up enabled after the failed read.
    EXPECT_TRUE(pattern.RunCommandsEnabled);
}

TEST_F(PatternFileTest, LineEndsOfEveryKindReadAlike) {
    const std::vector<std::string> lines =
        concat({"状態", "**CopyBefore** Ver.2", "True", "/data/日本語/", "False", "False", "",
                "", "False", "1", "", "**CopyAfter** Ver.2", "/backup", "False", "False", "", ""},
               defaultOptionLines());
    // The CR LF reading serves as the reference the other line ends must match.
    const auto reference = load(crlf(lines));
    ASSERT_EQ(reference.Sources.size(), 1u);
    // LF-only and CR-only files, with the same lines.
    for (const std::string end : {"\n", "\r"}) {
        std::string text;
        for (const auto& line : lines) text += line + end;
        const auto loaded = load(platform::utf8ToCp932(text));
        EXPECT_EQ(loaded.StatusLine, reference.StatusLine);
        ASSERT_EQ(loaded.Sources.size(), 1u);
        EXPECT_EQ(loaded.Sources[0].Path, "/data/日本語/");
        EXPECT_EQ(loaded.Sources[0].Cells, reference.Sources[0].Cells);
        EXPECT_EQ(loaded.SavedOptionText, reference.SavedOptionText);
    }
}

TEST_F(PatternFileTest, BrokenInputNeverCrashesOrHangs) {
    const std::string valid = crlf(
        concat({"状態", "**CopyBefore** Ver.2", "True", "/data/a/", "False", "False", "", "",
                "False", "1", "", "**CopyAfter** Ver.2", "/backup", "False", "False", "", ""},
               defaultOptionLines()));
    // Cut anywhere: a cut marker reads as one more row at most, and nothing else happens.
    for (std::size_t cut = 0; cut <= valid.size(); ++cut) {
        BackupPattern pattern;
        ReadPatternBytes(pattern, valid.substr(0, cut), context());
        // Cut input never yields more than two rows per block, and the read neither throws nor
        // loops.
        EXPECT_LE(pattern.Sources.size(), 2u) << cut;
        EXPECT_LE(pattern.DestinationRows.size(), 2u) << cut;
    }
    // Undecodable bytes become U+FFFD; a megabyte line is just a long line.
    BackupPattern pattern;
    // Four bytes that do not decode as CP932, followed by a line end and a marker.
    ReadPatternBytes(pattern, std::string("\x81\xff\x00\x85", 4) + "\r\n**CopyBefore** Ver.2\r\n",
                     context());
    EXPECT_NE(pattern.StatusLine.find("\xEF\xBF\xBD"), std::string::npos);
    // The first line of valid is dropped, so the 2^20-byte line becomes the status, and the rest
    // still yields one source.
    ReadPatternBytes(pattern, std::string(1 << 20, 'x') + "\r\n" + valid.substr(valid.find('\n') + 1),
                     context());
    // The status is the whole long line, with nothing cut off.
    EXPECT_EQ(pattern.StatusLine.size(), 1u << 20);
    EXPECT_EQ(pattern.Sources.size(), 1u);
}

TEST_F(PatternFileTest, NamesCp932CannotHoldAreWrittenInUtf8AndReadBack) {
    BackupPattern pattern;
    pattern.SetFilePath(dir / "p.kpt");
    // An accented Latin name, an emoji, and bytes from an old medium that are not UTF-8.
    for (const std::string path : {"/data/Café/", "/data/😀.txt", "/data/caf\xE9.txt"}) {
        SourceItem item;
        item.Path = path;
        pattern.Sources.push_back(item);
    }
    // The writer switches to UTF-8 when a name cannot go into CP932, and the file then starts with
    // a BOM, which the reader recognises. The non-UTF-8 byte comes back unchanged as well.
    ASSERT_TRUE(WritePatternFile(pattern, host));
    const std::string bytes = readFile(pattern.FilePath());
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    const auto loaded = load(bytes);
    ASSERT_EQ(loaded.Sources.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.Sources[i].Path, pattern.Sources[i].Path);
    }

    // Japanese alone still goes to CP932, as every version of the program reads it.
    pattern.Sources = {pattern.Sources[0]};
    pattern.Sources[0].Path = "/data/写真/";
    ASSERT_TRUE(WritePatternFile(pattern, host));
    // With only Japanese, the name is in CP932 bytes and there is no BOM.
    EXPECT_NE(readFile(pattern.FilePath()).find(platform::utf8ToCp932("写真")), std::string::npos);
    EXPECT_NE(readFile(pattern.FilePath()).substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(PatternFileTest, NetworkBlockFillsAnOldDestinationsLoginCells) {
    // An old file whose option block has a four-line <Network> block and a short <Backup> block
    // with one value.
    const auto loaded = load(crlf({"**CopyBefore**", "**CopyAfter**", "//nas/backup",
                                   "**CopyOption**", "<Backup>", "True", "<FileName>", "True",
                                   "False", "False", "<Network>", "", "taro", "True", "True",
                                   "<Sonota>", "0", "False", "None", "None", "False", "3",
                                   "<End>"}));
    ASSERT_EQ(loaded.DestinationRows.size(), 1u);
    // The <Network> lines fill the destination cells in the order Password, LoginName, Logoff,
    // Login.
    const auto& cells = loaded.DestinationRows[0].Cells;
    EXPECT_EQ(cells[DestinationItem::Password], "");
    EXPECT_EQ(cells[DestinationItem::LoginName], "taro");
    EXPECT_EQ(cells[DestinationItem::Logoff], "True");
    EXPECT_EQ(cells[DestinationItem::Login], "True");
}

TEST_F(PatternFileTest, FailedWriteIsReportedOnce) {
    BackupPattern pattern;
    pattern.SetFilePath(dir / "no-such-folder/p.kpt");
    // A write into a folder that does not exist fails and sends one Error message.
    EXPECT_FALSE(WritePatternFile(pattern, host));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
}

TEST_F(PatternFileTest, SaveCommandMarksThePatternUnchanged) {
    BackupPattern pattern;
    pattern.SetFilePath(dir / "p.kpt");
    pattern.Options.TimeTolerance = "";
    // Set beforehand to show that SavePattern clears all three.
    pattern.SourcesModified = pattern.OptionsModified = pattern.SaveCommandEnabled = true;
    ASSERT_TRUE(SavePattern(pattern, host));
    EXPECT_FALSE(pattern.SourcesModified || pattern.OptionsModified || pattern.SaveCommandEnabled);
    EXPECT_EQ(pattern.SavedOptionText, CurrentOptionText(pattern.Options));
    // Index 37 is the tolerance, the last value before "<End>" in the 39 lines of an empty
    // pattern. A blank one is written as "3".
    EXPECT_EQ(splitCrlf(readFile(pattern.FilePath())).at(37), "3");  // blank tolerance saved as 3
}

// Every stored pattern (and any input the fuzzer once tripped on) reads, writes and reads back
// to the same pattern.
TEST_F(PatternFileTest, StoredPatternsSurviveAWriteAndReadBack) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KASANERU_TEST_DATA) + "/patterns")) {
        ++files;
        const auto first = load(readFile(entry.path().string()));
        BackupPattern copy = first;
        copy.SetFilePath(dir / "copy.kpt");
        ASSERT_TRUE(WritePatternFile(copy, host));
        const auto second = load(readFile(copy.FilePath()));
        EXPECT_EQ(second.StatusLine, first.StatusLine) << entry.path();
        ASSERT_EQ(second.Sources.size(), first.Sources.size()) << entry.path();
        for (std::size_t i = 0; i < first.Sources.size(); ++i) {
            EXPECT_EQ(second.Sources[i].Path, first.Sources[i].Path);
            EXPECT_EQ(second.Sources[i].Cells, first.Sources[i].Cells);
        }
        EXPECT_EQ(second.Options, first.Options) << entry.path();
        // Only the emptiness of the destinations is compared, since a write keeps just the first
        // row.
        EXPECT_EQ(second.DestinationRows.empty(), first.DestinationRows.empty());
    }
    // At least three stored files, so an empty or missing set of files cannot pass.
    EXPECT_GE(files, 3);
}

}  // namespace
}  // namespace kasaneru
