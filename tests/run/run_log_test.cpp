/*
 * Tests the run log: opening it from the run settings, the lines a run writes to the log file and
 * to the host's pane, and the order in which the two receive them. Each fixture test works in a
 * fresh temporary folder used as logdir, with the log name KSLite and logging switched on, so the
 * file under test is KSLite.log in that folder. A RecordingRunHost stands in for the user
 * interface: it records pane lines, questions, beeps and messages, and gives back the answers
 * queued in it. File contents are read back as raw bytes and split by fileLines, so the CP932
 * encoding and the CR LF line ends are checked along with the text.
 */
#include "run/run_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "core/settings_store.h"
#include "platform/text_encoding.h"
#include "support/recording_run_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::readFile;
using test::RecordingRunHost;
using test::TempDir;
using testing::ElementsAre;

// The program's own texts, spelled out again here so that a change to them shows.
const std::string kOversizeQuestion =
    "ログファイルが指定のサイズを超えています。ログファイルを消去し再度作成します。よろしいですか"
    "？";
const std::string kOversizeNotice =
    "ログファイルが指定のサイズを超えています。ログファイルを消去し再度作成します。 --【system】";
const std::string kCannotCreate =
    "ログファイルが作成できませんでした。\r\n共通オプション-ログ管理を確認してください。";

// Matches stamps such as 2008年1月5日 9時3分7秒: a four-digit year, then one or two digits for each of
// month, day, hour, minute and second, so unpadded values also match.
const char* const kStampPattern = R"(\d{4}年\d{1,2}月\d{1,2}日 \d{1,2}時\d{1,2}分\d{1,2}秒)";

// The lines of a CP932 file with CR LF ends, as UTF-8; fails the test on a bare LF.
std::vector<std::string> fileLines(const std::string& path) {
    // The whole file is read at once and cut at each CR LF; a last line without CR LF fails the
    // test and is dropped instead of being returned.
    const std::string bytes = readFile(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        if (end == std::string::npos) {
            break;
        }
        const std::string line = bytes.substr(start, end - start);
        // Any CR LF would already have ended the line, so a LF still inside it can only be a bare
        // LF ending.
        EXPECT_EQ(line.find('\n'), std::string::npos) << "a bare LF in " << line;
        // Decoding happens after splitting, so the CR LF and bare LF checks run on the raw CP932
        // bytes of the file.
        lines.push_back(platform::cp932ToUtf8(line));
        // Steps over the two bytes of the CR LF just found.
        start = end + 2;
    }
    return lines;
}

class RunLogTest : public testing::Test {
protected:
    // Every fixture test starts with logging on in its own folder; tests that need a size limit or
    // another folder change settings before calling OpenRunLog.
    RunLogTest() {
        settings.logdir = dir.path();
        settings.LogFile = "KSLite";
        settings.logflg = true;
    }

    // Must name the same file that OpenRunLog builds from the fixture's logdir and LogFile, or the
    // tests read a file that was never written.
    std::string logPath() const { return dir / "KSLite.log"; }

    TempDir dir;
    RunSettings settings;
    RecordingRunHost host;
};

// The pane copy of the line is UTF-8 and pins the time stamp; that stamp is converted back to
// CP932 so the whole file can be compared byte for byte.
TEST_F(RunLogTest, CancelledEndLineOfDailyIsCp932WithCrLf) {
    auto log = OpenRunLog(settings, host);
    ASSERT_NE(log, nullptr);
    // The last argument true appends the cancel text after the error count, as the false and true
    // calls in the next test show.
    WriteRunEndLine(host, log.get(), "Daily", 0, true);
    log->close();

    // Exactly one pane line: opening the log added none here.
    ASSERT_EQ(host.pane.size(), 1u);
    const std::string& line = host.pane[0];
    std::smatch match;
    ASSERT_TRUE(
        std::regex_match(line, match,
                         std::regex(std::string("【Daily】 ---- 処理終了 ---- (") + kStampPattern +
                                    ")　エラー数 0 更新をキャンセルしました。")))
        << line;
    // Taking the stamp from the pane keeps the byte comparison independent of the clock.
    const std::string stamp = match[1].str();

    // 【 Daily 】, 処理終了, the full-width space (81 40) before エラー数, the cancel text.
    const std::string expected =
        "\x81\x79"
        "Daily"
        "\x81\x7a"
        " ---- "
        "\x8f\x88\x97\x9d\x8f\x49\x97\xb9"
        " ---- " +
        platform::utf8ToCp932(stamp) +
        "\x81\x40"
        "\x83\x47\x83\x89\x81\x5b\x90\x94"
        " 0 "
        "\x8d\x58\x90\x56\x82\xf0\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b\x82\xb5\x82\xdc\x82\xb5"
        "\x82\xbd\x81\x42"
        "\r\n";
    EXPECT_EQ(readFile(logPath()), expected);
}

TEST_F(RunLogTest, RunLevelLinesToTheCharacter) {
    // With nullptr in place of a log, each Write function still writes its pane line, so the texts
    // can be checked without any file.
    WriteContinuousModeLine(host, nullptr, "Daily.kpt");
    WriteRunStartLine(host, nullptr, "週次");
    WriteUpdatedFilesLine(host, nullptr, 12);
    WriteRunEndLine(host, nullptr, "週次", 3, false);
    WriteRunEndLine(host, nullptr, "週次", 0, true);

    ASSERT_EQ(host.pane.size(), 5u);
    EXPECT_EQ(host.pane[0], "連続実行モード->>バックアップパターン(Daily.kpt)");
    EXPECT_TRUE(std::regex_match(
        host.pane[1], std::regex(std::string("【週次】 ---- 処理開始 ---- ") + kStampPattern)))
        << host.pane[1];
    EXPECT_EQ(host.pane[2], "更新ファイル数 12 個");
    EXPECT_TRUE(std::regex_match(
        host.pane[3],
        std::regex(std::string("【週次】 ---- 処理終了 ---- ") + kStampPattern + "　エラー数 3")))
        << host.pane[3];
    EXPECT_TRUE(std::regex_match(
        host.pane[4], std::regex(std::string("【週次】 ---- 処理終了 ---- ") + kStampPattern +
                                 "　エラー数 0 更新をキャンセルしました。")))
        << host.pane[4];

    // The file-count helpers take a ready-made stamp and return the text rather than writing it
    // anywhere.
    EXPECT_EQ(FileCountStartLine("2008年1月5日 9時3分7秒"),
              "---- ファイルカウント開始 ---- 2008年1月5日 9時3分7秒");
    EXPECT_EQ(FileCountEndLine("2008年1月5日 9時3分9秒"),
              "---- ファイルカウント終了 ---- 2008年1月5日 9時3分9秒");
}

// The start line reaches the file before the pane, the others the pane first; the file-count
// lines reach only the file, both after the count. Either reader sees the same order.
TEST_F(RunLogTest, WriteOrderOfFileAndPane) {
    auto log = OpenRunLog(settings, host);
    ASSERT_NE(log, nullptr);
    std::vector<std::size_t> fileLinesAtPaneLine;
    // Each pane line records how many complete lines the file holds at that moment, which shows
    // whether the file or the pane got the line first.
    host.onPaneLine = [&](const std::string&) {
        fileLinesAtPaneLine.push_back(fileLines(logPath()).size());
    };

    WriteContinuousModeLine(host, log.get(), "Daily.kpt");
    // Writes its two lines to the file only; the pane gets nothing from this call.
    WriteFileCountLines(host, log.get(), "2008年1月5日 9時3分7秒", "2008年1月5日 9時3分9秒");
    WriteRunStartLine(host, log.get(), "Daily");
    WriteUpdatedFilesLine(host, log.get(), 2);
    WriteRunEndLine(host, log.get(), "Daily", 1, false);
    log->close();

    // Continuous line: file empty; start line: already the 4th file line; updated and end lines:
    // not yet in the file.
    EXPECT_THAT(fileLinesAtPaneLine, ElementsAre(0u, 4u, 4u, 5u));

    // Six file lines: the continuous line, the two count lines, then the start, updated and end
    // lines.
    const std::vector<std::string> lines = fileLines(logPath());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "連続実行モード->>バックアップパターン(Daily.kpt)");
    EXPECT_EQ(lines[1], "---- ファイルカウント開始 ---- 2008年1月5日 9時3分7秒");
    EXPECT_EQ(lines[2], "---- ファイルカウント終了 ---- 2008年1月5日 9時3分9秒");
    // The pane has the same lines but the count's, which the counter writes there itself.
    EXPECT_THAT(host.pane, ElementsAre(lines[0], lines[3], lines[4], lines[5]));
}

TEST_F(RunLogTest, LogPathJoinsFolderAndNameAsTheyAre) {
    RunSettings s;
    s.logdir = "/var/log/kasa/";
    s.LogFile = "Backup";
    EXPECT_EQ(LogPath(s), "/var/log/kasa/Backup.log");
    // A folder without its trailing separator runs into the name.
    s.logdir = "/var/log/kasa";
    EXPECT_EQ(LogPath(s), "/var/log/kasaBackup.log");
}

// The nested folders a/b/c do not exist yet, so OpenRunLog must create them; the second open must
// append rather than truncate, which the combined content proves.
TEST_F(RunLogTest, CreatesMissingFoldersAndAppendsToAnExistingFile) {
    settings.logdir = dir / "a/b/c/";
    auto log = OpenRunLog(settings, host);
    ASSERT_NE(log, nullptr);
    log->writeLine("first");
    log->close();
    log = OpenRunLog(settings, host);
    ASSERT_NE(log, nullptr);
    log->writeLine("second");
    log->close();
    EXPECT_EQ(readFile(dir / "a/b/c/KSLite.log"), "first\r\nsecond\r\n");
    // Neither open raised a question.
    EXPECT_TRUE(host.asks.empty());
}

TEST_F(RunLogTest, SizeLimitQuestion) {
    struct Case {
        const char* name;
        bool limitOn;
        std::size_t size;
        Answer answer;
        bool asked;
        bool startedAfresh;
    };
    const Case cases[] = {
        {"one KB and a bit is not over 1 KB", true, 2047, Answer::Yes, false, false},
        {"two KB is over 1 KB, Yes", true, 2048, Answer::Yes, true, true},
        {"two KB is over 1 KB, No", true, 2048, Answer::No, true, false},
        {"no limit", false, 8192, Answer::Yes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        RecordingRunHost caseHost;
        // Each case gets its own folder and host so recorded questions and queued answers do not
        // carry over; the queued answer is used only if a question is asked.
        caseHost.askAnswers.push_back(c.answer);
        RunSettings s = settings;
        s.logdir = caseDir.path();
        s.logsizeflg = c.limitOn;
        // The limit is 1 in kilobyte units; the cases fit a whole-kilobyte comparison: 2047 / 1024
        // = 1 is not over 1, while 2048 / 1024 = 2 is.
        s.logsize = "1";
        // The old content's byte count is the size the limit check sees.
        const std::string old(c.size, 'x');
        caseDir.writeFile("KSLite.log", old);

        auto log = OpenRunLog(s, caseHost);
        ASSERT_NE(log, nullptr);
        log->writeLine("new");
        log->close();

        if (c.asked) {
            ASSERT_EQ(caseHost.asks.size(), 1u);
            EXPECT_EQ(caseHost.asks[0].kind, MessageKind::Information);
            EXPECT_EQ(caseHost.asks[0].text, kOversizeQuestion);
            // The oversize question is not placed, unlike the cannot-create dialog further down.
            EXPECT_FALSE(caseHost.asks[0].placed);
        } else {
            EXPECT_TRUE(caseHost.asks.empty());
        }
        // Yes empties the file, writes the notice to the pane and then the new line; No, or no
        // question at all, keeps the old bytes and appends.
        if (c.startedAfresh) {
            EXPECT_THAT(caseHost.pane, ElementsAre(kOversizeNotice));
            EXPECT_EQ(readFile(caseDir / "KSLite.log"), "new\r\n");
        } else {
            EXPECT_TRUE(caseHost.pane.empty());
            EXPECT_EQ(readFile(caseDir / "KSLite.log"), old + "new\r\n");
        }
    }
}

TEST_F(RunLogTest, ALogSizeThatIsNoIntegerStopsTheRun) {
    settings.logsizeflg = true;
    dir.writeFile("KSLite.log", "old\r\n");
    // A trailing unit, empty text and a leading space are each refused as not an integer.
    for (const char* text : {"1k", "", " 10"}) {
        SCOPED_TRACE(text);
        settings.logsize = text;
        try {
            // The error is thrown by OpenRunLog itself, before any question is asked and before
            // the file is touched.
            OpenRunLog(settings, host);
            ADD_FAILURE() << "no error";
        } catch (const SettingsError& e) {
            EXPECT_STREQ(e.what(), "'logsize' は整数ではありません");
        }
    }
    EXPECT_TRUE(host.asks.empty());
    EXPECT_EQ(readFile(logPath()), "old\r\n");
}

TEST_F(RunLogTest, AFolderThatCannotBeCreatedGivesTheDialogAndNoLog) {
    // A plain file where a folder is needed makes creating logdir fail.
    dir.writeFile("blocker", "a file where a folder should be");
    settings.logdir = dir / "blocker/logs/";

    // Failure to create the log is reported through the host and gives nullptr instead of an
    // exception.
    EXPECT_EQ(OpenRunLog(settings, host), nullptr);

    EXPECT_THAT(host.trace, ElementsAre("beep", "ask: " + kCannotCreate));
    ASSERT_EQ(host.asks.size(), 1u);
    EXPECT_EQ(host.asks[0].kind, MessageKind::Confirmation);
    EXPECT_TRUE(host.asks[0].placed);
}

TEST(RunLog, AFailedWriteThrowsWithTheSystemError) {
    // Opening /dev/full succeeds, but every write to it fails with ENOSPC.
    std::FILE* full = std::fopen("/dev/full", "ab");
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full";
    }
    // RunLog is built directly on an already open FILE* here, bypassing OpenRunLog.
    RunLog log(full);
    try {
        log.writeLine("更新ファイル数 1 個");
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& e) {
        // The system_error must carry the errno of the failed write.
        EXPECT_EQ(e.code().value(), ENOSPC);
    }
}

}  // namespace
}  // namespace kasaneru
