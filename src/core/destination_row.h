#pragma once

#include <string>

#include "core/backup_pattern.h"
#include "core/settings_store.h"

namespace kasaneru {

// The volume's label (choice 1) or file-system name (choice 2) of a volume root; "" when the
// volume gives none.
enum class VolumeInfo { Label = 1, FileSystem = 2 };
std::string VolumeInfoText(const std::string& root, VolumeInfo choice);

// The free-space unit the user chose: 1 bytes, 2 megabytes.
int FreeSpaceUnit(const SettingsStore& settings);
// Stores the unit the user picked (1 or 2) and refreshes the destination row with it.
void ChooseFreeSpaceUnit(SettingsStore& settings, BackupPattern& pattern, int unit);

// Recomputes the first destination row's free space and file system, and copies the
// program-wide login fields into its cells 2 to 5. A network destination is asked through its
// local mount; one that no mount reaches shows "取得不可".
void RefreshDestinationRow(BackupPattern& pattern, int unit);

}  // namespace kasaneru
