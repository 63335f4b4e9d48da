/*
 * Tests TimedBackup::clockTick, which is called once per second with a ClockReading, the stored
 * TimedTime text, the enabled flag, the settings store and a host. Every tick shows the clock
 * through the host. When the check is enabled and the clock text equals TimedTime, the minute is
 * marked handled (TimedFired). The weekday settings then decide whether the host starts a single
 * or continuous run, gets a skip line because a run is already going, or gets an error line.
 * RecordingSchedulerHost records the clock texts and trace lines that the assertions compare, and
 * the fixture's TimedBackup keeps its state across ticks.
 */
#include "app/timed_backup.h"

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
using ::testing::IsEmpty;

// Weekdays are numbered from Sunday = 1 to Saturday = 7.
constexpr int kSunday = 1, kMonday = 2, kTuesday = 3, kSaturday = 7;

// This is the exact trace line the host receives when a due run meets a run already in progress.
const std::string kSkipped =
    "pane: バックアップ実行中のため、指定時刻のバックアップをスキップしました。";

class TimedBackupTest : public ::testing::Test {
protected:
    // Every call goes to the same TimedBackup, so the fired-minute state carries over from tick to
    // tick.
    void tick(int hour, int minute, int weekday, const std::string& timedTime,
              bool enabled = true) {
        timed.clockTick(ClockReading{hour, minute, weekday}, timedTime, enabled, store, host);
    }

    TempDir dir;
    SettingsStore store{dir / "settings.reg"};
    RecordingSchedulerHost host;
    TimedBackup timed;
};

TEST_F(TimedBackupTest, ClockIsShownEverySecondEvenWhenTheTimedBackupIsOff) {
    tick(9, 5, kMonday, "9:05", false);
    tick(0, 0, kMonday, "9:05", false);
    // The clock text pads the minute but not the hour: 0 and 0 give "0:00", and 9 and 5 give
    // "9:05".
    EXPECT_THAT(host.clock, ElementsAre("9:05", "0:00"));
    EXPECT_THAT(host.trace, IsEmpty());
    EXPECT_FALSE(timed.TimedFired());
}

TEST_F(TimedBackupTest, WhetherAMatchingMinuteRuns) {
    struct Case {
        const char* what;
        std::string timedTime;
        int hour, minute, weekday;
        bool everyDay;
        std::vector<const FlagSetting*> days;
        std::vector<std::string> trace;
    };
    const std::vector<std::string> run = {"run single"};
    // Matching compares texts, so "09:05" (padded hour) and "0:0" (unpadded minute) never equal
    // any clock text.
    const std::vector<Case> cases = {
        {"every day", "9:05", 9, 5, kTuesday, true, {}, run},
        {"midnight", "0:00", 0, 0, kSunday, true, {}, run},
        {"hour with a leading zero never matches", "09:05", 9, 5, kTuesday, true, {}, {}},
        {"nothing saved yet: 0:0 never matches", "0:0", 0, 0, kTuesday, true, {}, {}},
        {"another minute", "9:05", 9, 6, kTuesday, true, {}, {}},
        {"weekly, today checked", "9:05", 9, 5, kMonday, false, {&settings::Mon}, run},
        {"weekly, another day checked", "9:05", 9, 5, kTuesday, false, {&settings::Mon}, {}},
        {"weekly, Saturday and Sunday",
         "18:30",
         18,
         30,
         kSaturday,
         false,
         {&settings::Sat, &settings::Sun},
         run},
        {"weekly, Sunday is day 1", "18:30", 18, 30, kSunday, false, {&settings::Sun}, run},
        {"weekly with no day checked", "9:05", 9, 5, kMonday, false, {}, {}},
    };
    // Each case uses its own store, recorder and TimedBackup, so no checked day or fired minute
    // leaks into the next case.
    for (const auto& c : cases) {
        TempDir fresh;
        SettingsStore settings(fresh / "settings.reg");
        settings.write(settings::EDays, c.everyDay);
        for (const auto* day : c.days) {
            settings.write(*day, true);
        }
        RecordingSchedulerHost recorder;
        TimedBackup check;
        check.clockTick(ClockReading{c.hour, c.minute, c.weekday}, c.timedTime, true, settings,
                        recorder);
        EXPECT_EQ(recorder.trace, c.trace) << c.what;
    }
}

TEST_F(TimedBackupTest, FiresOncePerMatchingMinute) {
    store.write(settings::EDays, true);
    // Sixty ticks stand for every second of 9:05; only the first starts a run.
    for (int second = 0; second < 60; ++second) {
        tick(9, 5, kMonday, "9:05");
    }
    EXPECT_THAT(host.trace, ElementsAre("run single"));
    EXPECT_TRUE(timed.TimedFired());

    // A tick in another minute clears TimedFired, so 9:05 can fire again on the next day.
    tick(9, 6, kMonday, "9:05");
    EXPECT_FALSE(timed.TimedFired());
    tick(9, 5, kTuesday, "9:05");
    EXPECT_THAT(host.trace, ElementsAre("run single", "run single"));
}

TEST_F(TimedBackupTest, WeekdayIsTestedOncePerMatchingMinute) {
    // Not due on Monday: the minute still counts as handled, so checking Monday later in the
    // same minute does not start a run either.
    store.write(settings::Tue, true);
    // The store is weekly with only Tuesday checked. The Monday tick marks the minute handled
    // without starting a run.
    tick(9, 5, kMonday, "9:05");
    EXPECT_TRUE(timed.TimedFired());
    store.write(settings::Mon, true);
    tick(9, 5, kMonday, "9:05");
    EXPECT_THAT(host.trace, IsEmpty());
}

TEST_F(TimedBackupTest, MissingEDaysMeansWeeklyForTheTimedCheck) {
    // The options dialog would show "every day" for this store; the check does not run.
    store.write(settings::AccTime, true);
    // Without EDays the check is weekly, and with no day checked nothing runs.
    tick(9, 5, kMonday, "9:05");
    EXPECT_THAT(host.trace, IsEmpty());
}

TEST_F(TimedBackupTest, RBTnow2ChoosesTheModeWhateverItsCapitals) {
    store.write(settings::EDays, true);
    // The key is written in lowercase and is still found; false selects the continuous run.
    store.writeFlag("Settings", "rbtnow2", false);
    tick(9, 5, kMonday, "9:05");
    EXPECT_THAT(host.trace, ElementsAre("run continuous"));
}

TEST_F(TimedBackupTest, DueRunDuringAnotherRunIsSkippedWithALine) {
    store.write(settings::EDays, true);
    // running makes the host report that another run is in progress.
    host.running = true;
    tick(9, 5, kMonday, "9:05");
    // A second tick in the same minute adds no second skip line.
    tick(9, 5, kMonday, "9:05");
    EXPECT_THAT(host.trace, ElementsAre(kSkipped));
    // The run ends within the minute: the skipped firing does not come back.
    host.running = false;
    tick(9, 5, kMonday, "9:05");
    EXPECT_THAT(host.trace, ElementsAre(kSkipped));
}

TEST_F(TimedBackupTest, ClockGoesOnDuringTheTimedRun) {
    store.write(settings::EDays, true);
    // The host calls duringRun while the run is going, so these nested ticks check that the clock
    // still updates and that 9:05 does not start a second run.
    host.duringRun = [&] {
        tick(9, 5, kMonday, "9:05");
        tick(9, 6, kMonday, "9:05");
    };
    tick(9, 5, kMonday, "9:05");
    EXPECT_THAT(host.trace, ElementsAre("run single"));
    EXPECT_THAT(host.clock, ElementsAre("9:05", "9:05", "9:06"));
}

TEST_F(TimedBackupTest, SettingOfTheWrongTypeGoesToTheErrorBox) {
    // EDays is stored as a number where a flag is read. clockTick reports this to the host as an
    // error line instead of throwing.
    store.writeRaw("Settings", "EDays", 1);
    tick(9, 5, kMonday, "9:05");
    EXPECT_THAT(host.trace, ElementsAre("error: 'EDays' のデータ型が不正です"));
}

}  // namespace
}  // namespace kasaneru
