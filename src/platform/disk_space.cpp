#include "platform/disk_space.h"

#include <sys/statvfs.h>

#include "platform/network_paths.h"

namespace kasaneru::platform {

std::optional<DiskSpace> diskSpace(const std::string& path) {
    const std::string local = localPathOf(path);
    struct statvfs vfs {};
    if (statvfs(local.c_str(), &vfs) != 0) {
        return std::nullopt;
    }
    // f_bavail, not f_bfree: the blocks reserved for root are not the user's to fill.
    DiskSpace space;
    space.freeBytes = static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize);
    space.totalBytes = static_cast<double>(vfs.f_blocks) * static_cast<double>(vfs.f_frsize);
    return space;
}

}  // namespace kasaneru::platform
