#pragma once

#include <ctime>
#include <string>

#include "core/backup_pattern.h"
#include "core/pattern_host.h"

namespace kasaneru {

// "最新バックアップ日 2026年12月12日 9時5分3秒 土曜日 エラー数 : 0 個" for a local time.
std::string RunSummaryText(const std::tm& local, int errorCount);

// After a run that was not cancelled: shows the summary in a tray balloon, puts it into the status
// line and writes the pattern file. Does nothing for a cancelled run.
void RecordRunSummary(BackupPattern& pattern, int errorCount, bool cancelled, PatternHost& host,
                      std::time_t now);

}  // namespace kasaneru
