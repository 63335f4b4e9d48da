#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace kasaneru::test {

// The mount point holding `path`, found as the highest folder on the same device: what the
// program reads from the mount table, worked out another way.
inline std::string highestFolderOnSameDevice(const std::string& path) {
    std::filesystem::path current = std::filesystem::canonical(path);
    struct stat own {};
    stat(current.c_str(), &own);
    while (current != current.root_path()) {
        struct stat parent {};
        stat(current.parent_path().c_str(), &parent);
        if (parent.st_dev != own.st_dev) {
            break;
        }
        current = current.parent_path();
    }
    return current.string();
}

}  // namespace kasaneru::test
