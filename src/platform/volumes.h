#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kasaneru::platform {

// One line of /proc/self/mountinfo, with the octal escapes (\040 …) decoded.
struct MountEntry {
    std::string mountPoint;
    std::string fsType;
    std::string source;
};

using MountTable = std::vector<MountEntry>;

MountTable parseMountInfo(std::string_view text);

// The path with every link resolved (realpath); nullopt when it cannot be resolved.
std::optional<std::string> realPathOf(const std::string& path);
MountTable readMountTable();

// The entry whose mount point is the longest prefix of the absolute, normalised `path`
// (the last mount of a stacked mount point wins); nullptr when none.
const MountEntry* mountHolding(const MountTable& mounts, std::string_view path);

// The volume root of a local path: the mount point holding its nearest existing ancestor, with a
// trailing "/". nullopt when the path has no root: it lies under /media/USER/NAME,
// /run/media/USER/NAME or /mnt/NAME and no mount at or below that NAME folder holds it (NAME
// missing, or a plain folder): an unplugged medium must not send the backup to the system disk.
// Symbolic links on the way are followed, dangling ones included.
std::optional<std::string> volumeRootOf(const std::string& path);
// The same decision on a given mount table and existence test (for tests).
std::optional<std::string> volumeRootOf(const std::string& path, const MountTable& mounts,
                                        const std::function<bool(const std::string&)>& exists);

// Drive types, numbered as the run's drive checks know them.
enum class DriveType {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6
};

// A network path is Remote; a local one is classified by the mount holding its volume root.
DriveType driveType(const std::string& path);
// The classification from the mount alone, with the removable test supplied (for tests).
DriveType driveTypeOf(const MountEntry& mount, bool removableDevice);

// Whether the block device at `sysfsEntry` (such as /sys/class/block/sdb1) counts as removable:
// its `removable` flag or its disk's is 1, it sits on a USB bus, or a device it is built on
// (listed under `slaves`, as for an encrypted volume) does.
bool isRemovableBlockDevice(const std::string& sysfsEntry);

// The label of the volume holding `root` (libblkid LABEL of the mount's source device, else the
// /dev/disk/by-label link pointing at it); "" when none answers.
std::string volumeLabel(const std::string& root);
// The label whose link in `folder` (normally /dev/disk/by-label) resolves to the same file as
// `device`, with the link name's \xHH escapes decoded; "" when no link does.
std::string labelFromLinkFolder(const std::string& folder, const std::string& device);

// The file-system type of the mount holding `root` ("ext4", "vfat", "cifs" …); "" on failure.
std::string fileSystemName(const std::string& root);

}  // namespace kasaneru::platform
