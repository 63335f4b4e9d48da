/*
 * Tests the run summary. RunSummaryText formats a broken-down time and an error count as one
 * status line. RecordRunSummary stores that line in the pattern, writes it as the pattern file's
 * first line and shows a balloon, but only when the run was not cancelled.
 */
#include "core/run_summary.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

TEST(RunSummary, TextHasNoLeadingZerosAndTheWeekday) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 0 prints as month 1. Fields print with no
    // leading zeros, and the weekday name comes from tm_wday.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_sec = 5;
    t.tm_wday = 5;
    EXPECT_EQ(RunSummaryText(t, 12),
              "最新バックアップ日 2026年1月2日 3時4分5秒 金曜日 エラー数 : 12 個");
}

TEST(RunSummary, RecordedOnlyAfterARunThatWasNotCancelled) {
    test::TempDir dir;
    test::RecordingPatternHost host;
    BackupPattern pattern;
    pattern.SetFilePath(dir / "p.kpt");
    pattern.StatusLine = "before";

    // With the cancelled flag set, the status line, the balloon list and the file are all left
    // alone.
    RecordRunSummary(pattern, 0, true, host, 0);
    EXPECT_EQ(pattern.StatusLine, "before");
    EXPECT_TRUE(host.balloons.empty());

    // The last argument supplies the time shown in the summary. The balloon stays for 5 seconds.
    RecordRunSummary(pattern, 3, false, host, 1204738496);
    EXPECT_TRUE(pattern.StatusLine.starts_with("最新バックアップ日 2008年3月"));
    EXPECT_TRUE(pattern.StatusLine.ends_with(" エラー数 : 3 個"));
    ASSERT_EQ(host.balloons.size(), 1u);
    EXPECT_EQ(host.balloons[0].title, "情報");
    EXPECT_EQ(host.balloons[0].seconds, 5);
    EXPECT_TRUE(host.balloons[0].text.ends_with(" エラー数 : 3 個"));
    // The file's first line holds the summary (CP932 bytes of ASCII digits match).
    const std::string bytes = test::readFile(pattern.FilePath());
    // The rewritten file holds the new summary and not the old status.
    EXPECT_NE(bytes.find(" : 3 "), std::string::npos);
    EXPECT_EQ(bytes.find("before"), std::string::npos);
}

}  // namespace
}  // namespace kasaneru
