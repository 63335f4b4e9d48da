/*
 * Tests the engine's progress reporting: the percent text, stepping the bar, the status pane lines
 * for each phase, the pane line counter that clears the pane, the periodic updated-file line, the
 * log timestamp, and the file count over a tree. Each test sets fields of an EngineFixture's
 * state, builds an EngineContext from it, calls the function, then checks the fixture's recording
 * host (pane lines, pumps, progress values, clears) and log.
 */
#include "engine/progress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/date_texts.h"
#include "support/recording_engine_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::EngineFixture;
using test::TempDir;

// A zero or negative total gives 0.00% rather than a division, and 1 of 100000 is 0.001%, which
// rounds to 0.00%.
TEST(ProgressPercentText, FormatsTheShareWithTwoDecimals) {
    const struct {
        int position;
        int total;
        const char* text;
    } cases[] = {
        {3, 8, "37.50%"},  {1, 3, "33.33%"},     {2, 3, "66.67%"},
        {8, 8, "100.00%"}, {0, 8, "0.00%"},      {1, 0, "0.00%"},
        {0, -1, "0.00%"},  {1, 100000, "0.00%"}, {7, 10000, "0.07%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressPercentText(c.position, c.total), c.text) << c.position << "/" << c.total;
    }
}

TEST(ProgressPercentText, RoundsEveryStepOfARunAsTwoDecimalFormattingDoes) {
    for (const int total : {3, 7, 8, 400, 999, 65536, 100000, 123457}) {
        for (int position = 0; position <= total; ++position) {
            // The expected value is computed in float, then widened for printf, so every position
            // must round as float arithmetic does; for example 1 of 3 gives 33.333… and prints
            // 33.33%.
            const float percent = static_cast<float>(position) / static_cast<float>(total) * 100.0f;
            char expected[32];
            std::snprintf(expected, sizeof expected, "%.2f%%", static_cast<double>(percent));
            ASSERT_EQ(ProgressPercentText(position, total), expected) << position << "/" << total;
        }
    }
}

// From 2 of 4 one step gives 3 of 4, which is 75.00%; two more steps leave the position at 4, so
// it is held at the maximum rather than reaching 5.
TEST(StepProgress, AdvancesTheBarAndStopsAtItsMaximum) {
    EngineFixture f;
    f.state.TotalFileCount = 4;
    f.state.ProgressPosition = 2;
    EngineContext ctx = f.context();

    StepProgress(ctx);
    EXPECT_EQ(f.state.ProgressPosition, 3);
    EXPECT_EQ(f.host.progressPosition, 3);
    EXPECT_EQ(f.host.progressMaximum, 4);
    EXPECT_EQ(f.host.progressText, "75.00%");

    StepProgress(ctx);
    StepProgress(ctx);
    EXPECT_EQ(f.state.ProgressPosition, 4);
    EXPECT_EQ(f.host.progressText, "100.00%");
}

TEST(StepProgress, DoesNothingWhenProgressIsOffAndCopesWithNoTotal) {
    {
        EngineFixture f;
        f.state.ProgressEnabled = false;
        f.state.TotalFileCount = 10;
        EngineContext ctx = f.context();
        StepProgress(ctx);
        EXPECT_EQ(f.state.ProgressPosition, 0);
        EXPECT_EQ(f.host.progressText, "");
    }
    {
        // Files that appeared after the count: the bar has nowhere to go.
        EngineFixture f;
        // With a total of 0 the position stays at 0, but the text is still written as 0.00%,
        // unlike the disabled case, which writes nothing.
        f.state.TotalFileCount = 0;
        EngineContext ctx = f.context();
        StepProgress(ctx);
        StepProgress(ctx);
        EXPECT_EQ(f.state.ProgressPosition, 0);
        EXPECT_EQ(f.host.progressText, "0.00%");
    }
}

TEST(ReportStatus, WritesThePhaseLinesForAFolderOnly) {
    TempDir dir;
    const std::string folder = dir.makeDir("Data");
    const std::string file = dir.writeFile("one.txt", "x");

    EngineFixture f;
    EngineContext ctx = f.context();
    ReportStatus(ctx, folder, Phase::Listing);
    ReportStatus(ctx, folder, Phase::Walk);
    ReportStatus(ctx, folder, Phase::Copy);
    // A file path writes no line, which is why three pane lines and three pumps follow: one pump
    // per line written.
    ReportStatus(ctx, file, Phase::Walk);
    // The ideographic space (U+3000) separates the words and ends each text.
    const std::string space = "\xE3\x80\x80";
    EXPECT_EQ(f.host.pane, (std::vector<std::string>{
                               "バックアップ同期情報" + space + "取得中..." + space + folder,
                               "ファイル更新情報" + space + "取得中..." + space + folder,
                               "更新処理中..." + space + folder}));
    EXPECT_EQ(f.host.pumps, 3);
    EXPECT_EQ(f.state.PaneLineCount, 0);  // never counted
    EXPECT_TRUE(f.log.lines.empty());     // never logged

    // Once a cancel is requested, no further line is written.
    f.state.CancelRequested = true;
    ReportStatus(ctx, folder, Phase::Copy);
    EXPECT_EQ(f.host.pane.size(), 3u);
}

TEST(CountPaneLine, ClearsThePaneWhenTheCountPasses150) {
    EngineFixture f;
    f.state.PaneLineCount = 149;
    EngineContext ctx = f.context();
    CountPaneLine(ctx);
    EXPECT_EQ(f.state.PaneLineCount, 150);
    EXPECT_EQ(f.host.paneClears, 0);
    // Reaching 150 does not clear the pane; only the call that passes 150 resets the count to 0
    // and clears once.
    CountPaneLine(ctx);
    EXPECT_EQ(f.state.PaneLineCount, 0);
    EXPECT_EQ(f.host.paneClears, 1);
}

TEST(CountUpdatedFile, WritesTheProgressLineAtExactly500) {
    EngineFixture f;
    f.state.UpdatedFileCount = 1498;
    f.state.UpdateLineCounter = 498;
    EngineContext ctx = f.context();
    // The first call brings the counters to 1499 and 499 and writes nothing; the second reaches
    // 1500 and 500, writes the line with the updated count, resets the counter and adds one to
    // PaneLineCount.
    CountUpdatedFile(ctx);
    EXPECT_TRUE(f.host.pane.empty());
    CountUpdatedFile(ctx);
    EXPECT_EQ(f.host.pane,
              std::vector<std::string>{"ただいまの更新状況 1500 個のファイル更新終了"});
    EXPECT_EQ(f.state.UpdateLineCounter, 0);
    EXPECT_EQ(f.state.PaneLineCount, 1);
}

TEST(LogTimestamp, IsTheLocalTimeInJapaneseUnits) {
    // The stamp is taken between two readings of the clock, so it equals one of them.
    const std::time_t before = std::time(nullptr);
    const std::string stamp = LogTimestamp();
    const std::time_t after = std::time(nullptr);
    std::vector<std::string> expected;
    // Every second between the two readings is accepted, so a clock tick during the call still
    // matches.
    for (std::time_t t = before; t <= after; ++t) {
        std::tm local{};
        ASSERT_TRUE(ToLocalTime(t, local));
        expected.push_back(JapaneseDateTime(local));
    }
    EXPECT_NE(std::find(expected.begin(), expected.end(), stamp), expected.end()) << stamp;
}

// A tree of 6 files the walk would copy, and things it never counts.
void makeCountingTree(const TempDir& dir) {
    // The six counted are a.txt, .profile, Sub/b.txt, the two files in Deeper, and the link; the
    // hidden file, the .ksl_tmp leftover, Empty and the fifo add nothing.
    dir.writeFile("a.txt", "a");
    dir.writeFile(".profile", "p");  // a dot-file is a file
    dir.writeFile("Sub/b.txt", "b");
    dir.writeFile("Sub/Deeper/c.txt", "c");
    dir.writeFile("Sub/Deeper/d.txt", "");
    dir.writeFile(".cache/hidden.txt", "h");  // not entered
    dir.writeFile("Sub/e.txt.ksl_tmp", "t");  // a leftover of an interrupted copy
    dir.makeDir("Empty");
    ASSERT_EQ(symlink("a.txt", (dir / "link").c_str()), 0);  // copied as a link: counts
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);      // never opened: no file
}

TEST(CountFiles, CountsFilesAtAllDepthsOutsideDotFolders) {
    TempDir dir;
    makeCountingTree(dir);
    EngineFixture f;
    EngineContext ctx = f.context();
    EXPECT_EQ(CountFiles(ctx, dir.path()), 6);
    // One pump per entry met in the folders entered (.cache itself is met, its file is not).
    EXPECT_EQ(f.host.pumps, 12);
}

TEST(CountFiles, StopsWithTheCountSoFarWhenCancelled) {
    TempDir dir;
    for (int i = 0; i < 20; ++i) {
        dir.writeFile("f" + std::to_string(i), "x");
    }
    EngineFixture f;
    // The cancel comes on the fifth pump, and the count is 4, so the entry met at that pump is not
    // counted and no further pump happens.
    f.host.onPump = [&] {
        if (f.host.pumps == 5)
            f.state.CancelRequested = true;
    };
    EngineContext ctx = f.context();
    EXPECT_EQ(CountFiles(ctx, dir.path()), 4);
    EXPECT_EQ(f.host.pumps, 5);

    // A missing folder counts nothing.
    EngineFixture g;
    EngineContext gctx = g.context();
    EXPECT_EQ(CountFiles(gctx, dir / "missing/"), 0);
}

}  // namespace
}  // namespace kasaneru
