/*
 * Tests the functions that turn engine events into pane lines and log-file lines, and the helpers
 * that make an error code's system text. Each case builds a fresh EngineFixture, gets an
 * EngineContext from it with the log file open or closed, and calls one line function. It then
 * checks the recording host's pane lines and clears, the counters in the fixture's state, and the
 * log lines with their time stamp cut off. The error tests run under the C locale so that the
 * system texts are the English ones.
 */
#include "engine/engine_lines.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/recording_engine_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::EngineFixture;
using test::ScopedEnv;

// The log file's stamp: 2008年3月5日 9時7分3秒.
const std::regex kStampedLine(R"((.*) \d{4}年\d{1,2}月\d{1,2}日 \d{1,2}時\d{1,2}分\d{1,2}秒)");

// The text a logged line carries before its stamp; empty when the line has no stamp.
std::string withoutStamp(const std::string& line) {
    // regex_match must match the whole line, and the greedy group takes all but the last "
    // <stamp>". So "X 2008年3月5日 9時7分3秒" gives "X".
    std::smatch match;
    return std::regex_match(line, match, kStampedLine) ? match[1].str() : std::string();
}

// One event: the call that writes it and what the pane, the line count, the log and the error
// count must show afterwards.
struct LineCase {
    const char* event;
    std::function<void(EngineContext&)> write;
    std::string pane;  // the one pane line
    // Whether the line adds one to PaneLineCount. The empty-folder line is shown but not counted.
    bool counted;
    std::string logged;  // before the stamp; empty when nothing goes to the log file
    // ErrorCount after the call; a fresh fixture starts it at zero.
    int errors;
};

TEST(EngineLines, EachEventWritesItsExactLinesCountsAndErrors) {
    // English system messages, so the texts can be spelt out.
    ScopedEnv language("LC_ALL", "C");
    const std::vector<LineCase> cases = {
        {"copy failed",
         [](EngineContext& c) { LineCopyFailed(c, EACCES, "/src/a.txt", "/bk/a.txt"); },
         "Error:13 /src/a.txt --> /bk/a.txt --- Permission denied", true,
         "Error:13 /src/a.txt --> /bk/a.txt --- Permission denied", 1},
        {"folder created", [](EngineContext& c) { LineFolderCreated(c, "/bk/Sub"); },
         "フォルダ作成...\xE3\x80\x80/bk/Sub", true, "", 0},
        {"file deleted", [](EngineContext& c) { LineFileDeleted(c, "/bk/old.txt"); },
         "ファイル削除  /bk/old.txt", true, "ファイル削除  /bk/old.txt", 0},
        {"deletion failed", [](EngineContext& c) { LineDeleteFailed(c, ENOENT, "/bk/old.txt"); },
         "Error:2 ファイル削除  /bk/old.txt --- No such file or directory", true,
         "Error:2 ファイル削除  /bk/old.txt --- No such file or directory", 1},
        {"deletions aborted", [](EngineContext& c) { LineDeletionsAborted(c); },
         "ファイル削除を中止しました。", true, "ファイル削除を中止しました。", 0},
        {"empty folder removed", [](EngineContext& c) { LineEmptyFolderRemoved(c, "/bk/Old/"); },
         "空フォルダ削除  /bk/Old/", false, "空フォルダ削除  /bk/Old/", 0},
        {"source unreadable",
         [](EngineContext& c) { LineSourceUnreadable(c, ENOENT, "/media/u/stick/Data/"); },
         "Error:2 /media/u/stick/Data/ --- No such file or directory", true,
         "Error:2 /media/u/stick/Data/ --- No such file or directory", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // A closed log file changes only the log side: pane line, line count and error count must
        // be the same either way.
        for (const bool logOpen : {true, false}) {
            EngineFixture f;
            // Starting at 7 rather than 0 shows that the call adds one to the count and never
            // resets it.
            f.state.PaneLineCount = 7;
            EngineContext ctx = f.context(logOpen);
            c.write(ctx);

            EXPECT_EQ(f.host.pane, std::vector<std::string>{c.pane});
            EXPECT_EQ(f.state.PaneLineCount, c.counted ? 8 : 7);
            EXPECT_EQ(f.state.ErrorCount, c.errors);
            // The folder-created line is shown but never logged, even with the log open.
            if (logOpen && !c.logged.empty()) {
                ASSERT_EQ(f.log.lines.size(), 1u);
                EXPECT_EQ(withoutStamp(f.log.lines[0]), c.logged) << f.log.lines[0];
            } else {
                EXPECT_TRUE(f.log.lines.empty());
            }
        }
    }
}

// With the first flag false the copied file gets a pane line at once. Its log-file line comes only
// from LogLineFileCopied.
TEST(EngineLines, CopiedFileLinesFollowEasylog) {
    {
        EngineFixture f;
        EngineContext ctx = f.context();
        LineFileCopied(ctx, false, "/src/a.txt", "/bk/a.txt");
        // The log-file line waits for the copy delay: only the separate call writes it.
        EXPECT_TRUE(f.log.lines.empty());
        LogLineFileCopied(ctx, false, "/src/a.txt", "/bk/a.txt");

        EXPECT_EQ(f.host.pane, std::vector<std::string>{"/src/a.txt --> /bk/a.txt"});
        EXPECT_EQ(f.state.PaneLineCount, 1);
        EXPECT_EQ(f.state.UpdatedFileCount, 1);
        ASSERT_EQ(f.log.lines.size(), 1u);
        EXPECT_EQ(withoutStamp(f.log.lines[0]), "/src/a.txt --> /bk/a.txt");
    }
    {
        EngineFixture f;
        EngineContext ctx = f.context();
        // With the flag true neither call writes a pane or log line, yet the file still counts as
        // updated.
        LineFileCopied(ctx, true, "/src/a.txt", "/bk/a.txt");
        LogLineFileCopied(ctx, true, "/src/a.txt", "/bk/a.txt");
        EXPECT_TRUE(f.host.pane.empty());
        EXPECT_TRUE(f.log.lines.empty());
        EXPECT_EQ(f.state.PaneLineCount, 0);
        EXPECT_EQ(f.state.UpdatedFileCount, 1);
    }
}

// The pane holds 150 counted lines. The 151st clears it first and is then its only line.
TEST(EngineLines, TheHundredAndFiftyFirstCountedLineClearsThePane) {
    EngineFixture f;
    // Log closed, so only the pane is exercised.
    EngineContext ctx = f.context(false);
    for (int i = 0; i < 150; ++i) {
        LineFileCopied(ctx, false, "/s/" + std::to_string(i), "/d/" + std::to_string(i));
    }
    EXPECT_EQ(f.host.pane.size(), 150u);
    EXPECT_EQ(f.host.paneClears, 0);

    LineFileCopied(ctx, false, "/s/last", "/d/last");
    EXPECT_EQ(f.host.paneClears, 1);
    EXPECT_EQ(f.host.pane, std::vector<std::string>{"/s/last --> /d/last"});
}

// With the flag true, each call counts the file in UpdateLineCounter, and every 500th writes a
// counted progress line with the running total. The counter then starts again, so it reads 0 after
// 1000 files.
TEST(EngineLines, EasylogShowsOnlyTheEvery500thProgressLine) {
    EngineFixture f;
    EngineContext ctx = f.context();
    for (int i = 0; i < 1000; ++i) {
        LineFileCopied(ctx, true, "/s/x", "/d/x");
    }
    EXPECT_EQ(f.host.pane,
              (std::vector<std::string>{"ただいまの更新状況 500 個のファイル更新終了",
                                        "ただいまの更新状況 1000 個のファイル更新終了"}));
    EXPECT_EQ(f.state.PaneLineCount, 2);
    EXPECT_EQ(f.state.UpdatedFileCount, 1000);
    EXPECT_EQ(f.state.UpdateLineCounter, 0);
    EXPECT_TRUE(f.log.lines.empty());
}

// Trailing blanks, CR and LF, ASCII and Japanese full stops and the multi-byte blank are cut in
// any mix from the end only. So the dot inside "v1.2" stays, while "Bad thing. . \n" loses all
// five trailing characters.
TEST(ErrorMessageText, DropsTrailingBlanksLineBreaksAndFullStops) {
    const struct {
        const char* raw;
        const char* trimmed;
    } cases[] = {
        {"Permission denied", "Permission denied"},
        {"The process cannot access the file.\r\n", "The process cannot access the file"},
        {"Bad thing. . \n", "Bad thing"},
        {"v1.2 failed", "v1.2 failed"},
        {"ファイルが見つかりません。\r\n", "ファイルが見つかりません"},
        {"アクセスが拒否されました。\xE3\x80\x80", "アクセスが拒否されました"},
        {"...", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimMessageEnd(c.raw), c.trimmed) << c.raw;
    }
}

TEST(ErrorMessageText, UsesTheSystemsTextForTheCode) {
    // LC_ALL=C makes the system texts the untranslated English ones.
    ScopedEnv language("LC_ALL", "C");
    EXPECT_EQ(ErrorMessageText(ENOENT), "No such file or directory");
    EXPECT_EQ(ErrorMessageText(EACCES), "Permission denied");
}

}  // namespace
}  // namespace kasaneru
