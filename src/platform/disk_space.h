#pragma once

#include <optional>
#include <string>

namespace kasaneru::platform {

struct DiskSpace {
    double freeBytes = 0;   // available to the calling user
    double totalBytes = 0;
};

// Free and total bytes of the volume holding `path` (network paths resolved); nullopt on failure.
std::optional<DiskSpace> diskSpace(const std::string& path);

}  // namespace kasaneru::platform
