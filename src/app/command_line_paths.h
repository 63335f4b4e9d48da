#pragma once

#include <string>
#include <vector>

#include "core/backup_pattern.h"
#include "core/pattern_file.h"

namespace kasaneru {

// Adds each command-line path, in its long form (NormaliseLongPath from `workingFolder`), to the
// current pattern file: for every path the file is read into `pattern`, the path added as a source
// item and the file written back, so the file on disk holds each addition before the next one.
// A path already listed gets the usual "already registered" message and the file is still
// written. Without a current pattern file (no name and no folder) nothing is added.
void AddCommandLinePaths(BackupPattern& pattern, const std::vector<std::string>& paths,
                         const PatternContext& context, const std::string& workingFolder);

// The same from the process's working folder.
void AddCommandLinePaths(BackupPattern& pattern, const std::vector<std::string>& paths,
                         const PatternContext& context);

}  // namespace kasaneru
