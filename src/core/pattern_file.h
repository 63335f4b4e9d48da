#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/backup_pattern.h"
#include "core/pattern_host.h"
#include "core/settings_store.h"
#include "platform/shell_info.h"

namespace kasaneru {

// What reading and writing a pattern need besides the pattern itself.
struct PatternContext {
    PatternHost& host;
    const platform::ShellInfo& shell;
    const SettingsStore& settings;
};

// The lines of a pattern file in the current format, without line ends.
std::vector<std::string> PatternFileLines(const BackupPattern& pattern);

// Writes the pattern to its file (PatternFolder + PatternName + ".kpt") in CP932 with CR LF,
// atomically and with mode 0600. A failure is tried once more, then reported to the user through
// the host; returns false then.
bool WritePatternFile(const BackupPattern& pattern, PatternHost& host);

// Replaces the pattern's sources, destination rows, status line and options by the file's content
// (the name and folder are the caller's). A file that cannot be read shows path +
// " は読み込めませんでした。" and returns false, leaving the lists as they were. `oldFormat`, when
// given, tells whether the file was in the old format.
bool ReadPatternFile(BackupPattern& pattern, const std::string& path, const PatternContext& context,
                     bool* oldFormat = nullptr);

// The same reading on bytes already in memory (CP932), for callers that have the file's content.
void ReadPatternBytes(BackupPattern& pattern, std::string_view bytes, const PatternContext& context);

// "**CopyBefore**" (old) or "**CopyBefore** Ver.2" (current): which format a file's bytes are in.
// Answers "old" only when the first line is exactly the old marker.
bool IsOldPatternFormat(std::string_view bytes);

// Writes the file when either modification flag is set (the flags stay as they are).
bool SavePatternIfModified(BackupPattern& pattern, PatternHost& host);

// The save command: writes the file, then the pattern counts as unchanged.
bool SavePattern(BackupPattern& pattern, PatternHost& host);

}  // namespace kasaneru
