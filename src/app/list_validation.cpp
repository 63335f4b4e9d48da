/*
 * Checks the loaded pattern's lists and sets RunCommandsEnabled from them and from AutoBackup;
 * DropEmptyFirstRows applies the empty-first-row rule to each list separately.
 */
#include "app/list_validation.h"

namespace kasaneru {
namespace {

bool firstRowIsEmpty(const BackupPattern& pattern) {
    return (!pattern.Sources.empty() && pattern.Sources.front().Path.empty()) ||
           (!pattern.DestinationRows.empty() && pattern.DestinationRows.front().Path.empty());
}

}  // namespace

void DropEmptyFirstRows(BackupPattern& pattern) {
    if (!pattern.Sources.empty() && pattern.Sources.front().Path.empty()) {
        pattern.Sources.clear();
    }
    if (!pattern.DestinationRows.empty() && pattern.DestinationRows.front().Path.empty()) {
        pattern.DestinationRows.clear();
    }
}

void ValidateLists(BackupPattern& pattern, bool autoBackup, bool& autoUpdateAtStart) {
    // Only the destination list is cleared here, so a source list that has rows but no
    // destinations keeps its rows.
    if (pattern.Sources.empty() || pattern.DestinationRows.empty()) {
        pattern.DestinationRows.clear();
        pattern.RunCommandsEnabled = false;
    } else if (firstRowIsEmpty(pattern)) {
        pattern.Sources.clear();
        pattern.DestinationRows.clear();
        pattern.RunCommandsEnabled = false;
    } else if (!autoBackup) {
        pattern.RunCommandsEnabled = true;
    } else if (autoUpdateAtStart) {
        pattern.RunCommandsEnabled = false;
        autoUpdateAtStart = false;
    }
}

}  // namespace kasaneru
