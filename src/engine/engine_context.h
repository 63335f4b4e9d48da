#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/option_set.h"
#include "engine/engine_host.h"
#include "engine/run_state.h"
#include "platform/path_style.h"

namespace kasaneru {

// What a dry run records instead of acting: the copies, deletions and moves in the order the
// engine would perform them. Nothing on disk changes while one is attached.
struct DryRunRecord {
    std::vector<std::pair<std::string, std::string>> copies;  // source, target
    std::vector<std::string> deletions;
    std::vector<std::pair<std::string, std::string>> moves;  // from, to
};

// The world of one engine call: shared run state, the host, the open log file (nullptr while
// logging is off), the live option set (read per file, so edits during a run take effect at
// the next file) and the path style.
struct EngineContext {
    RunState& state;
    EngineHost& host;
    LogFileSink* logFile;
    const OptionSet& live;
    const platform::PathStyle& style;
    DryRunRecord* dryRun = nullptr;
};

}  // namespace kasaneru
