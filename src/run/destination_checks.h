#pragma once

#include <string>

#include "core/backup_pattern.h"
#include "platform/volumes.h"
#include "run/companion_library.h"
#include "run/run_host.h"

namespace kasaneru {

// The login of the destination or of the current source item.
struct ResourceLogin {
    std::string Path;
    bool Login = false;
    bool Logoff = false;
    std::string LoginName;
    std::string Password;
};

// True for a //server/share path and for a local path on a network mount.
bool IsNetworkDestination(const std::string& path);

// 0 connected by this call, 1 nothing to do, 2 failed (errno set): only a login of "True" asks
// the companion library.
int ConnectResource(CompanionLibrary& library, const ResourceLogin& login);

// Unmounts what the program mounted and writes "Network resource disconnect: " + drive part, or
// the error line, to the pane.
void DisconnectResource(RunHost& host, const std::string& path);

// The drive checks of a local destination before a single run: no root, a removable medium that
// cannot be written (the user may go on), an optical drive that cannot be written. False refuses
// the run (the user was told).
bool CheckDestinationDrive(RunHost& host, const std::string& destinationPath);
// The same checks for a drive type already known, with the write test in `volumeRoot` (ending
// in "/"): what CheckDestinationDrive does once it has classified the destination.
bool CheckDriveOfType(RunHost& host, platform::DriveType type, const std::string& volumeRoot);

// Whether the run must ask before going on because the volume label differs.
bool VolumeLabelMismatch(const std::string& destinationPath, const OptionSet& options);

// The drive part of a path as the network lines show it: //server/share, or the volume root.
std::string DrivePart(const std::string& path);

}  // namespace kasaneru
