#pragma once

#include <string>

#include "engine/engine_context.h"
#include "engine/option_snapshot.h"
#include "run/destination_checks.h"
#include "run/run_log.h"
#include "run/run_pattern.h"

namespace kasaneru {

// The login of a source row, as the run hands it to the connection.
ResourceLogin SourceRecordOf(const SourceItem& item);

// The encryption cells of a source row (handed through to the engine).
EncryptSettings EncryptSettingsOf(const SourceItem& item);

// Drops the source rows whose path is neither an existing file nor an existing folder. The
// pattern does not count as modified by it.
void RemoveMissingSources(BackupPattern& pattern);

// Counts the files of the sources for the progress bar and writes the count lines.
void CountSourceFiles(RunContext& context, EngineContext& engine, RunLog* log);

// Hands every ticked source row to the engine, connecting and disconnecting network sources.
void RunSourceLoop(RunContext& context, EngineContext& engine, const OptionSnapshot& snapshot);

}  // namespace kasaneru
