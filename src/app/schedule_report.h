#pragma once

#include <string>
#include <vector>

#include "app/interval_update.h"
#include "app/scheduler_host.h"
#include "core/settings_store.h"

namespace kasaneru {

// "※" + 62 hyphens + "※".
inline constexpr const char* kReportSeparator =
    "※--------------------------------------------------------------※";

// The schedule report's lines: the interval part (in effect or not) between separators, then the
// timed part and a separator. TimeCnt, AccTime, EDays (off when missing) and the weekday flags
// are read from the store; `timedTime` is the window's copy of RegH + ":" + RegM. A TimeCnt that
// is not an integer raises SettingsError.
std::vector<std::string> ScheduleReportLines(const SettingsStore& store, bool intervalInEffect,
                                             int intervalCount, const std::string& timedTime);

// Action_timer_kakuninExecute: the report appended to the log pane. The interval auto-update
// counts as in effect while its timer runs. An error ends the command in the general error box.
void ScheduleReport(const SettingsStore& store, const IntervalAutoUpdate& interval,
                    const std::string& timedTime, SchedulerHost& host);

}  // namespace kasaneru
