#pragma once

#include <ostream>
#include <string>

#include "core/backup_pattern.h"
#include "engine/engine_context.h"

namespace kasaneru::cli {

// What a run of the pattern would copy, delete and move, in the engine's order: every enabled
// source item in list order, with the run's per-pattern state. Nothing on disk changes. Error
// lines of the engine (a source that cannot be read, say) go to `err`; `errors` receives their
// count.
DryRunRecord DryRunPattern(const BackupPattern& pattern, std::ostream& err, int* errors = nullptr);

// The record as lines: "コピー  src → target", "削除  path", "移動  from → to", then the totals.
void PrintDryRun(std::ostream& out, const DryRunRecord& record);

// The record as one JSON object: {"copies": [{"source", "target"}], "deletions": [paths],
// "moves": [{"from", "to"}]}.
void PrintDryRunJson(std::ostream& out, const DryRunRecord& record);

// `kasaneru-cli dry-run FILE.kpt [--json]`: 0 when listed, 1 when the engine met errors, 2 when
// the pattern cannot be read or has no destination.
int RunDryRunCommand(const std::string& path, bool json, std::ostream& out, std::ostream& err);

}  // namespace kasaneru::cli
