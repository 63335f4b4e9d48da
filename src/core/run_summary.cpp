/*
 * Turns a finished run into its summary text and, for a run not cancelled, shows it in a
 * five-second balloon, keeps it as the pattern's status line and rewrites the pattern file.
 */
#include "core/run_summary.h"

#include "core/date_texts.h"
#include "core/pattern_file.h"

namespace kasaneru {

std::string RunSummaryText(const std::tm& local, int errorCount) {
    return "最新バックアップ日 " + JapaneseDateTime(local) + " " + WeekdayName(local.tm_wday) +
           " エラー数 : " + std::to_string(errorCount) + " 個";
}

void RecordRunSummary(BackupPattern& pattern, int errorCount, bool cancelled, PatternHost& host,
                      std::time_t now) {
    if (cancelled) {
        return;
    }
    std::tm local{};
    ToLocalTime(now, local);
    // The balloon uses the locale date form without the weekday.
    host.showBalloon("情報",
                     "最新バックアップ日 " + LocaleDateTime(local) + " エラー数 : " +
                         std::to_string(errorCount) + " 個",
                     5);
    pattern.StatusLine = RunSummaryText(local, errorCount);
    WritePatternFile(pattern, host);
}

}  // namespace kasaneru
