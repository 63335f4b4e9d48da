/*
 * Fills the first row of the destination list. DestinationSpaceRoot picks the volume root of a
 * local path, or the local mount of a network path. The free space and file-system name of that
 * root, and the program-wide login fields, are then written into the row's cells. The free-space
 * unit lives in the settings store, and choosing a new one refreshes the row at once.
 */
#include "core/destination_row.h"

#include "core/display_texts.h"
#include "platform/disk_space.h"
#include "platform/network_paths.h"
#include "platform/path_style.h"
#include "platform/volumes.h"

namespace kasaneru {

std::string VolumeInfoText(const std::string& root, VolumeInfo choice) {
    return choice == VolumeInfo::Label ? platform::volumeLabel(root)
                                       : platform::fileSystemName(root);
}

int FreeSpaceUnit(const SettingsStore& settings) {
    return settings.read(settings::FreeDisk);
}

void ChooseFreeSpaceUnit(SettingsStore& settings, BackupPattern& pattern, int unit) {
    settings.write(settings::FreeDisk, unit);
    // The stored unit is read back rather than passing `unit` on, so the row shows what the
    // settings hold.
    RefreshDestinationRow(pattern, FreeSpaceUnit(settings));
}

std::string DestinationSpaceRoot(const std::string& destinationPath) {
    const auto& style = platform::nativePathStyle();
    if (!style.isNetworkPath(destinationPath)) {
        return style.driveRoot(destinationPath);
    }
    return platform::resolveNetworkPath(style.drivePart(destinationPath)).value_or(std::string());
}

void RefreshDestinationRow(BackupPattern& pattern, int unit) {
    if (pattern.DestinationRows.empty()) {
        return;
    }
    DestinationItem& row = pattern.DestinationRows.front();
    // All cells are cleared first, so no value from an earlier destination survives a failed
    // look-up.
    row.Cells = {};

    const std::string root = DestinationSpaceRoot(row.Path);
    // An empty root skips the disk query and falls through to the not-available cells.
    const auto space = root.empty() ? std::nullopt : platform::diskSpace(root);
    if (space) {
        row.Cells[DestinationItem::FreeSpaceText] = FreeSpaceText(space->freeBytes, unit);
        row.Cells[DestinationItem::FileSystemText] = VolumeInfoText(root, VolumeInfo::FileSystem);
    } else {
        row.Cells[DestinationItem::FreeSpaceText] = kNotAvailable;
        row.Cells[DestinationItem::FileSystemText] = kNotAvailable;
    }
    const auto& login = pattern.DestinationLogin;
    row.Cells[DestinationItem::Login] = login.Login;
    row.Cells[DestinationItem::Logoff] = login.Logoff;
    row.Cells[DestinationItem::LoginName] = login.LoginName;
    row.Cells[DestinationItem::Password] = login.Password;
}

}  // namespace kasaneru
