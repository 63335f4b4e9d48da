#pragma once

#include <ostream>
#include <string>

#include "core/backup_pattern.h"

namespace kasaneru::cli {

// The pattern as readable text: sources with their cells, the destination, the options.
void PrintPattern(std::ostream& out, const BackupPattern& pattern, bool oldFormat);

// The pattern as one JSON object.
void PrintPatternJson(std::ostream& out, const BackupPattern& pattern, bool oldFormat);

// `kasaneru-cli show [--json] FILE.kpt`: 0 when shown, 2 when the file cannot be read.
int RunShowCommand(const std::string& path, bool json, std::ostream& out);

}  // namespace kasaneru::cli
