/*
 * Tests the minute-by-minute interval auto-update. switchOn reads TimeCnt from the settings store
 * and either turns the host timer on, stays off without a message, or warns. Each tick then
 * advances a count and, when the interval is reached, starts a run through the host, single or
 * continuous by RBTnow. The fixture's store, host and IntervalAutoUpdate are shared across the
 * cases of a loop, so later cases rely on switchOn restarting the count. runsOver counts a tick as
 * a run only when that tick adds a "run " entry to the host trace.
 */
#include "app/interval_update.h"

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

// The host records pane lines with a "pane: " prefix, so the whole traced entry is compared.
const std::string kSkipped =
    "pane: バックアップ実行中のため、自動更新のバックアップをスキップしました。";

class IntervalTest : public ::testing::Test {
protected:
    // Written as text so that non-integer values can be stored; switchOn and every tick read the
    // store again, which is why later writes take effect.
    void setInterval(const std::string& text) { store.write(settings::TimeCnt, text); }

    // Ticks `count` times and gives the tick numbers (from 1) at which a run started.
    std::vector<int> runsOver(int count) {
        std::vector<int> runs;
        for (int minute = 1; minute <= count; ++minute) {
            // Comparing sizes keeps an older "run " entry at the back of the trace from counting
            // again at a tick that adds nothing.
            const auto before = host.trace.size();
            interval.tick(store, host);
            if (host.trace.size() > before && host.trace.back().starts_with("run ")) {
                runs.push_back(minute);
            }
        }
        return runs;
    }

    TempDir dir;
    SettingsStore store{dir / "settings.reg"};
    RecordingSchedulerHost host;
    IntervalAutoUpdate interval;
};

// A missing TimeCnt behaves as 10; zero and negative values leave the timer off without a message;
// anything not a plain integer, including "", a leading space or a unit suffix, beeps and warns.
TEST_F(IntervalTest, SwitchingOnByTheStoredInterval) {
    struct Case {
        const char* stored;  // nullptr: missing, so "10"
        std::vector<std::string> trace;
        bool running;
    };
    const std::string invalid = "message: 設定時間が正しくありません!(例)1～9999";
    const std::vector<Case> cases = {
        {nullptr, {"timer on"}, true},
        {"3", {"timer on"}, true},
        {"9999", {"timer on"}, true},
        {"0", {}, false},
        {"-5", {}, false},
        {"abc", {"beep", invalid}, false},
        {"", {"beep", invalid}, false},
        {" 3", {"beep", invalid}, false},
        {"3分", {"beep", invalid}, false},
    };
    for (const auto& c : cases) {
        // Every case gets its own store, recorder and update, so nothing carries over between
        // cases.
        TempDir fresh;
        SettingsStore settings(fresh / "settings.reg");
        if (c.stored != nullptr) {
            settings.write(settings::TimeCnt, c.stored);
        }
        RecordingSchedulerHost recorder;
        IntervalAutoUpdate update;
        update.switchOn(settings, recorder);
        EXPECT_EQ(recorder.trace, c.trace) << (c.stored ? c.stored : "(missing)");
        EXPECT_EQ(update.running(), c.running) << (c.stored ? c.stored : "(missing)");
        // Only the warning cases must report exactly one message, of kind Warning.
        if (!c.trace.empty() && c.trace[0] == "beep") {
            EXPECT_THAT(recorder.kinds, ElementsAre(MessageKind::Warning));
        }
    }
}

// Runs fall where the count reaches the interval. For "3" over 10 ticks that is ticks 3, 6 and 9;
// for "10" over 9 ticks there is none.
TEST_F(IntervalTest, RunsEveryNMinutesAfterTheSwitchOn) {
    struct Case {
        std::string interval;
        int ticks;
        std::vector<int> runs;
    };
    const std::vector<Case> cases = {
        {"3", 10, {3, 6, 9}},
        {"1", 4, {1, 2, 3, 4}},
        {"2", 5, {2, 4}},
        {"10", 9, {}},
    };
    for (const auto& c : cases) {
        setInterval(c.interval);
        interval.switchOn(store, host);
        EXPECT_EQ(runsOver(c.ticks), c.runs) << c.interval;
    }
}

// With RBTnow missing the run is single; writing false makes the next run continuous.
TEST_F(IntervalTest, RBTnowChoosesTheMode) {
    setInterval("1");
    interval.switchOn(store, host);
    interval.tick(store, host);
    store.write(settings::RBTnow, false);
    interval.tick(store, host);
    EXPECT_THAT(host.trace, ElementsAre("timer on", "run single", "run continuous"));
}

TEST_F(IntervalTest, ChangedIntervalAppliesFromTheNextTick) {
    setInterval("10");
    interval.switchOn(store, host);
    EXPECT_THAT(runsOver(4), IsEmpty());
    // The count starts at 1 on switchOn and grows by one per tick: four ticks give 5.
    EXPECT_EQ(interval.IntervalCount(), 5);
    // The count of 5 is already past the new interval of 2, so tick 1 runs and resets it to 1;
    // tick 2 brings it to 2 and tick 3 runs again.
    setInterval("2");
    EXPECT_THAT(runsOver(3), ElementsAre(1, 3));
}

TEST_F(IntervalTest, IntervalThatIsNoIntegerIsReportedAtEveryTickAndStaysOn) {
    setInterval("2");
    interval.switchOn(store, host);
    setInterval("x");
    interval.tick(store, host);
    interval.tick(store, host);
    EXPECT_THAT(host.trace, ElementsAre("timer on", "error: 'TimeCnt' は整数ではありません",
                                        "error: 'TimeCnt' は整数ではありません"));
    EXPECT_TRUE(interval.running());
    // A tick that cannot read the interval does not advance the count.
    EXPECT_EQ(interval.IntervalCount(), 1);
}

TEST_F(IntervalTest, FiringDuringAnotherRunIsSkippedAndTheCountRestarts) {
    setInterval("2");
    interval.switchOn(store, host);
    host.running = true;
    EXPECT_THAT(runsOver(2), IsEmpty());
    EXPECT_EQ(host.trace.back(), kSkipped);
    // The skipped firing still resets the count to 1, so the next run comes a full interval later,
    // at tick 2.
    EXPECT_EQ(interval.IntervalCount(), 1);
    host.running = false;
    EXPECT_THAT(runsOver(2), ElementsAre(2));
}

// The hook ticks once more inside the first run. IntervalBusy must stop that nested tick even when
// runInProgress still answers false, and it must be cleared once the outer run returns.
TEST_F(IntervalTest, FiringInsideAnIntervalRunIsSkipped) {
    // Whether or not the run has got as far as setting RunInProgress.
    for (const bool markRunning : {true, false}) {
        RecordingSchedulerHost recorder;
        recorder.markRunning = markRunning;
        IntervalAutoUpdate update;
        setInterval("1");
        update.switchOn(store, recorder);
        bool busyInside = false;
        // Captures update and recorder by reference; the host clears the hook before calling it,
        // so it fires once per iteration.
        recorder.duringRun = [&] {
            busyInside = update.IntervalBusy();
            update.tick(store, recorder);
        };
        update.tick(store, recorder);
        EXPECT_TRUE(busyInside);
        EXPECT_FALSE(update.IntervalBusy());
        EXPECT_THAT(recorder.trace, ElementsAre("timer on", "run single", kSkipped));
    }
}

TEST_F(IntervalTest, SwitchingOffStopsTheTicksAndKeepsTheCount) {
    setInterval("5");
    interval.switchOn(store, host);
    runsOver(2);
    interval.switchOff(host);
    EXPECT_FALSE(interval.running());
    // After two ticks at interval 5 the count is 3, and switchOff leaves it there.
    EXPECT_EQ(interval.IntervalCount(), 3);
    setInterval("1");
    // While off, ticks neither run nor add anything to the trace, even with a 1-minute interval.
    EXPECT_THAT(runsOver(3), IsEmpty());
    EXPECT_THAT(host.trace, ElementsAre("timer on", "timer off"));

    // Switching on again restarts the count.
    interval.switchOn(store, host);
    EXPECT_EQ(interval.IntervalCount(), 1);
}

}  // namespace
}  // namespace kasaneru
