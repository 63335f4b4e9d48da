#pragma once

#include "app/scheduler_host.h"
#include "core/settings_store.h"

namespace kasaneru {

// The interval auto-update ("自動更新"): a run every TimeCnt minutes while it is switched on.
// The window's Timer1 calls tick() once a minute while running() is true.
class IntervalAutoUpdate {
public:
    static constexpr const char* kInvalidIntervalText = "設定時間が正しくありません!(例)1～9999";
    // Our own line for a firing that falls while a run is under way.
    static constexpr const char* kSkippedText =
        "バックアップ実行中のため、自動更新のバックアップをスキップしました。";

    // Action_jidou_koushinExecute. A TimeCnt that is not an integer beeps and shows
    // kInvalidIntervalText; 0 or less does nothing; otherwise the count restarts at 1 and the
    // timer starts (the first tick a minute later).
    void switchOn(const SettingsStore& store, SchedulerHost& host);
    // Action_jidou_koushin_kaijyoExecute. The count keeps its value until the next switch-on.
    void switchOff(SchedulerHost& host);

    // Timer1Timer. TimeCnt and RBTnow are read afresh, so a changed interval applies from this
    // tick on. When the count reaches TimeCnt it restarts at 1 and a run starts (continuous unless
    // RBTnow), except while a run is under way: then this firing is skipped with a pane line.
    // A TimeCnt that is not an integer goes to the general error box at every tick; the
    // auto-update stays on.
    void tick(const SettingsStore& store, SchedulerHost& host);

    // The timer runs: the schedule report counts the auto-update as in effect.
    bool running() const { return running_; }
    int IntervalCount() const { return intervalCount_; }
    bool IntervalBusy() const { return intervalBusy_; }

private:
    bool running_ = false;
    int intervalCount_ = 1;
    bool intervalBusy_ = false;
};

}  // namespace kasaneru
