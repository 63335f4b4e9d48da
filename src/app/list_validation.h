#pragma once

#include "core/backup_pattern.h"

namespace kasaneru {

// Empties the source list when its first row has no path, then the destination list likewise.
void DropEmptyFirstRows(BackupPattern& pattern);

// After a pattern was loaded on activation: decides the run commands (the update command and the
// interval switch-on, both RunCommandsEnabled) from the lists and `autoBackup`.
// - A list without rows: the destination list is emptied, the commands disabled.
// - A first row without a path in either list: both lists emptied, the commands disabled.
// - AutoBackup off: the commands enabled.
// - AutoBackup on and the interval was switched on by start-up: the commands disabled once
//   (autoUpdateAtStart is cleared), so the user cannot start a second schedule over it.
// - Otherwise they stay as they are.
void ValidateLists(BackupPattern& pattern, bool autoBackup, bool& autoUpdateAtStart);

}  // namespace kasaneru
