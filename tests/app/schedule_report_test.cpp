/*
 * Tests the schedule report. ScheduleReportLines builds text lines from the settings store,
 * whether the interval update is on, its current count and a clock text. ScheduleReport writes
 * those lines to the host pane, taking the on state and the count from an IntervalAutoUpdate. The
 * lines are an interval part and a timed part, each between separator lines. With the interval off
 * the timed line is at index 3; with it on, the interval part has two lines. A non-integer TimeCnt
 * makes the line builder throw SettingsError, which ScheduleReport turns into a single error
 * entry.
 */
#include "app/schedule_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/recording_scheduler_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::RecordingSchedulerHost;
using test::TempDir;
using ::testing::ElementsAre;

// Spelled out so the expected lines do not depend on kReportSeparator; the first test checks that
// the two agree.
const std::string kSeparator = "※--------------------------------------------------------------※";

class ScheduleReportTest : public ::testing::Test {
protected:
    TempDir dir;
    SettingsStore store{dir / "settings.reg"};
};

TEST_F(ScheduleReportTest, SeparatorIsSixtyTwoHyphensBetweenMarks) {
    EXPECT_EQ(std::string(kReportSeparator), "※" + std::string(62, '-') + "※");
}

TEST_F(ScheduleReportTest, NothingSet) {
    EXPECT_THAT(
        ScheduleReportLines(store, false, 1, "0:0"),
        ElementsAre(kSeparator, "【自動更新設定】現在は設定されていません", kSeparator,
                    "【指定した時刻にバックアップ設定】現在は設定されていません。", kSeparator));
}

// Minutes left are TimeCnt minus the count: 3 − 1 gives 2. With "007" read as 7 and a count of 9,
// the result is 7 − 9 = −2.
TEST_F(ScheduleReportTest, IntervalInEffectWithTheMinutesLeft) {
    store.write(settings::TimeCnt, "3");
    EXPECT_THAT(
        ScheduleReportLines(store, true, 1, "9:05"),
        ElementsAre(kSeparator,
                    "【自動更新設定】 3 分毎にバックアップが実行されるように設定されています。",
                    "【自動更新設定】 あと 2 分でバックアップが始まります。", kSeparator,
                    "【指定した時刻にバックアップ設定】現在は設定されていません。", kSeparator));
    // Shortened while on: the numbers are plain integers, a negative one included.
    store.write(settings::TimeCnt, "007");
    const auto lines = ScheduleReportLines(store, true, 9, "9:05");
    EXPECT_EQ(lines[1],
              "【自動更新設定】 7 分毎にバックアップが実行されるように設定されています。");
    EXPECT_EQ(lines[2], "【自動更新設定】 あと -2 分でバックアップが始まります。");
}

// EDays on gives every day whatever days are set. EDays off lists the set days Monday first,
// whatever order they were written in, followed by the time text.
TEST_F(ScheduleReportTest, TimedPartEveryDayOrOnTheCheckedDaysMondayFirst) {
    store.write(settings::AccTime, true);
    store.write(settings::EDays, true);
    store.write(settings::Sun, true);
    store.write(settings::Wed, true);
    store.write(settings::Mon, true);
    EXPECT_EQ(ScheduleReportLines(store, false, 1, "9:05")[3],
              "【指定した時刻にバックアップ設定】 毎日 9:05にバックアップが実行されます。");

    store.write(settings::EDays, false);
    EXPECT_EQ(ScheduleReportLines(store, false, 1, "9:05")[3],
              "【指定した時刻にバックアップ設定】 毎週 月曜日 水曜日 日曜日 "
              "9:05にバックアップが実行されます。");

    for (const auto* day : {&settings::Tue, &settings::Thu, &settings::Fri, &settings::Sat}) {
        store.write(*day, true);
    }
    EXPECT_EQ(ScheduleReportLines(store, false, 1, "23:59")[3],
              "【指定した時刻にバックアップ設定】 毎週 月曜日 火曜日 水曜日 木曜日 金曜日 土曜日 "
              "日曜日 23:59にバックアップが実行されます。");
}

// A missing EDays is taken as off, so the line is weekly with no days before the time.
TEST_F(ScheduleReportTest, MissingEDaysIsWeeklyWithNoDays) {
    store.write(settings::AccTime, true);
    EXPECT_EQ(ScheduleReportLines(store, false, 1, "7:30")[3],
              "【指定した時刻にバックアップ設定】 毎週 7:30にバックアップが実行されます。");
}

// Whether the interval part is in effect follows interval.running() and not TimeCnt: before
// switchOn the report says nothing is set, although TimeCnt is 3.
TEST_F(ScheduleReportTest, InEffectFollowsTheIntervalTimer) {
    RecordingSchedulerHost host;
    IntervalAutoUpdate interval;
    store.write(settings::TimeCnt, "3");
    ScheduleReport(store, interval, "9:05", host);
    EXPECT_EQ(host.trace[1], "pane: 【自動更新設定】現在は設定されていません");

    interval.switchOn(store, host);
    // Clearing drops "timer on", so indexes count from the report's first pane line. The count is
    // 1 after switchOn, giving 3 − 1 = 2 minutes left.
    host.trace.clear();
    ScheduleReport(store, interval, "9:05", host);
    ASSERT_EQ(host.trace.size(), 6u);
    EXPECT_EQ(host.trace[0], "pane: " + kSeparator);
    EXPECT_EQ(host.trace[2], "pane: 【自動更新設定】 あと 2 分でバックアップが始まります。");
    EXPECT_EQ(host.trace[5], "pane: " + kSeparator);

    interval.switchOff(host);
    host.trace.clear();
    ScheduleReport(store, interval, "9:05", host);
    EXPECT_EQ(host.trace[1], "pane: 【自動更新設定】現在は設定されていません");
}

// ScheduleReport catches the error and reports it through showUnexpectedError, with no pane line
// written before it.
TEST_F(ScheduleReportTest, IntervalThatIsNoIntegerEndsTheCommand) {
    store.write(settings::TimeCnt, "ten");
    EXPECT_THROW(ScheduleReportLines(store, false, 1, "9:05"), SettingsError);
    RecordingSchedulerHost host;
    ScheduleReport(store, IntervalAutoUpdate{}, "9:05", host);
    EXPECT_THAT(host.trace, ElementsAre("error: 'TimeCnt' は整数ではありません"));
}

}  // namespace
}  // namespace kasaneru
