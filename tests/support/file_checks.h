#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_attributes.h"

namespace kasaneru::test {

// Whether anything is at `path`; a link counts even when its target is gone.
inline bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The names in a folder, sorted; a folder that cannot be listed throws, so that an expectation
// about what it lacks cannot pass for want of the folder.
inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The permission bits of a file or folder itself (a link is not followed).
inline mode_t permissionsOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The attribute word as it is stored beside the file, or nothing when none is stored.
inline std::optional<std::string> storedText(const std::string& path) {
    char buffer[64];
    const ssize_t length = lgetxattr(path.c_str(), "user.DOSATTRIB", buffer, sizeof buffer);
    if (length < 0) {
        return std::nullopt;
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

// The attributes the program reads for `path`; an unreadable path fails the test.
inline std::uint32_t attributesOf(const std::string& path) {
    const auto attributes = platform::readAttributes(path);
    EXPECT_TRUE(attributes.has_value()) << path;
    return attributes.value_or(0);
}

// The attributes a user sets, as opposed to those the file system decides (folder, compressed).
inline constexpr std::uint32_t kSettableAttributes = platform::kAttrReadOnly |
                                                     platform::kAttrHidden | platform::kAttrSystem |
                                                     platform::kAttrArchive;

inline std::uint32_t settableAttributesOf(const std::string& path) {
    return attributesOf(path) & kSettableAttributes;
}

}  // namespace kasaneru::test
