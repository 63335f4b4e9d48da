#pragma once

#include <set>
#include <string>

#include "core/backup_pattern.h"
#include "core/settings_store.h"
#include "engine/run_state.h"
#include "platform/shell_info.h"
#include "run/companion_library.h"
#include "run/run_host.h"

namespace kasaneru {

// What a run works with: the loaded pattern, the run state it shares with the engine, the host,
// the settings, the companion library and the program folder (for the continuous list).
struct RunContext {
    BackupPattern& pattern;
    RunState& state;
    RunHost& host;
    const SettingsStore& settings;
    CompanionLibrary& library;
    const platform::ShellInfo& shell;
    std::string programFolder;  // ends in "/"
    // Sources the file count connected: the source loop reports and closes them as its own.
    std::set<std::string> connectedByCount = {};
};

enum class RunEnd {
    Refused,  // the run did not start (no destination, drive refused, log file, busy)
    Aborted,  // ended early by an answer, a failed connection or a missing continuous list
    Failed,   // an error escaped (a log-file write)
    Normal,   // reached its end; the after-run actions were handed over
};

struct RunResult {
    RunEnd end = RunEnd::Refused;
    int errorCount = 0;  // summed over every pattern of a continuous run
    bool cancelled = false;
};

// Runs the loaded pattern once, or (continuous) every pattern of the continuous list "kasa.pat"
// in the program folder and then the previous pattern again. Refused while a run is in progress.
RunResult RunPattern(RunContext& context, bool continuous);

// "Kasaneru - バックアップパターン(<name>)" for a pattern file path.
std::string PatternTitle(const std::string& patternPath);

}  // namespace kasaneru
