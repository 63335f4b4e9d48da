/*
 * Adds command-line paths to the current pattern file with one read, add and write cycle per path.
 * The overload without a folder takes the process's working folder and falls back to "/" when that
 * cannot be found.
 */
#include "app/command_line_paths.h"

#include <filesystem>

#include "app/long_path.h"
#include "core/source_rows.h"

namespace kasaneru {

void AddCommandLinePaths(BackupPattern& pattern, const std::vector<std::string>& paths,
                         const PatternContext& context, const std::string& workingFolder) {
    // With no pattern chosen the file would be a bare ".kpt" in the working folder.
    if (pattern.PatternName.empty() && pattern.PatternFolder.empty()) {
        return;
    }
    for (const auto& path : paths) {
        const std::string longForm = NormaliseLongPath(path, workingFolder);
        // Rereading before each addition makes the file on disk, not the earlier in-memory copy,
        // the base for every path.
        ReadPatternFile(pattern, pattern.FilePath(), context);
        AddSourceItem(pattern, longForm, TransferValues{}, context.shell, context.host);
        WritePatternFile(pattern, context.host);
    }
}

void AddCommandLinePaths(BackupPattern& pattern, const std::vector<std::string>& paths,
                         const PatternContext& context) {
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    // error is set when current_path fails; "/" then serves as the base for relative arguments.
    AddCommandLinePaths(pattern, paths, context, error ? std::string("/") : folder.string());
}

}  // namespace kasaneru
