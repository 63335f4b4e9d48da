/*
 * Builds the schedule report from the store and the interval state and appends it to the log pane.
 * ScheduleReportLines reads every setting before it builds any line, so a bad TimeCnt throws
 * early. ScheduleReport catches that, shows it in the general error box and appends nothing.
 */
#include "app/schedule_report.h"

#include <exception>

namespace kasaneru {

namespace {

// Pairs a weekday's flag setting with the name the report prints, trailing space included.
struct Weekday {
    const FlagSetting* flag;
    const char* name;
};

// Monday first, as the report lists them.
constexpr Weekday kWeekdays[] = {
    {&settings::Mon, "月曜日 "}, {&settings::Tue, "火曜日 "}, {&settings::Wed, "水曜日 "},
    {&settings::Thu, "木曜日 "}, {&settings::Fri, "金曜日 "}, {&settings::Sat, "土曜日 "},
    {&settings::Sun, "日曜日 "},
};

}  // namespace

std::vector<std::string> ScheduleReportLines(const SettingsStore& store, bool intervalInEffect,
                                             int intervalCount, const std::string& timedTime) {
    // TimeCnt is read even when the interval is not in effect, so a bad TimeCnt fails the whole
    // report.
    const int minutes = toInteger(store.read(settings::TimeCnt), settings::TimeCnt.name);
    const bool timed = store.read(settings::AccTime);
    const bool everyDay = store.read(settings::EDays);
    std::string days;
    // Each set day is appended in list order with its trailing space: Mon and Fri give "月曜日 金曜日 ".
    for (const auto& day : kWeekdays) {
        if (store.read(*day.flag)) {
            days += day.name;
        }
    }

    std::vector<std::string> lines;
    lines.emplace_back(kReportSeparator);
    if (intervalInEffect) {
        lines.push_back("【自動更新設定】 " + std::to_string(minutes) +
                        " 分毎にバックアップが実行されるように設定されています。");
        // The minutes left are TimeCnt less the count: TimeCnt 10 with the count at 3 gives 7.
        lines.push_back("【自動更新設定】 あと " + std::to_string(minutes - intervalCount) +
                        " 分でバックアップが始まります。");
    } else {
        lines.emplace_back("【自動更新設定】現在は設定されていません");
    }
    lines.emplace_back(kReportSeparator);

    if (!timed) {
        lines.emplace_back("【指定した時刻にバックアップ設定】現在は設定されていません。");
    } else if (everyDay) {
        lines.push_back("【指定した時刻にバックアップ設定】 毎日 " + timedTime +
                        "にバックアップが実行されます。");
    } else {
        // With no weekday set the days text is empty, and the time follows 毎週 directly.
        lines.push_back("【指定した時刻にバックアップ設定】 毎週 " + days + timedTime +
                        "にバックアップが実行されます。");
    }
    lines.emplace_back(kReportSeparator);
    return lines;
}

void ScheduleReport(const SettingsStore& store, const IntervalAutoUpdate& interval,
                    const std::string& timedTime, SchedulerHost& host) {
    std::vector<std::string> lines;
    try {
        lines = ScheduleReportLines(store, interval.running(), interval.IntervalCount(), timedTime);
    } catch (const std::exception& error) {
        host.showUnexpectedError(error.what());
        return;
    }
    // Lines are appended only after all of them were built, so a failure leaves the pane
    // unchanged.
    for (const auto& line : lines) {
        host.appendPaneLine(line);
    }
}

}  // namespace kasaneru
