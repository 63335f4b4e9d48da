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

// The root whose free space and file system a destination path shows: the volume root of a local
// path, the local mount of a network path's share (the destination folder itself may not exist
// before the first run). "" for a share that no mount reaches: its "//server/share" would
// otherwise be read by the system as the local "/server/share".
std::string DestinationSpaceRoot(const std::string& destinationPath);

// Recomputes the first destination row's free space and file system, and copies the
// program-wide login fields into its cells 2 to 5. A network destination is asked through its
// local mount; one that no mount reaches shows "取得不可".
void RefreshDestinationRow(BackupPattern& pattern, int unit);

}  // namespace kasaneru
