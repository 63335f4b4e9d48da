/*
 * Reduces a system version to one number by joining its decimal parts, then maps that number to a
 * class. On this platform CurrentOsInfo reports the defaults.
 */
#include "app/os_class.h"

#include <charconv>
#include <limits>
#include <string>

namespace kasaneru {

std::int64_t VersionNumber(std::uint32_t major, std::uint32_t minor, std::uint32_t build) {
    const std::string text = std::to_string(major) + std::to_string(minor) + std::to_string(build);
    std::int64_t number = 0;
    // from_chars reports result_out_of_range beyond INT64_MAX; three parts of 4294967295 join into
    // 30 digits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return number;
}

int OsClassOf(std::int64_t versionNumber) {
    // Joining the parts puts 6.1.7601 at 617601, which is class 2.
    if (versionNumber >= 510000 && versionNumber < 600000) {
        return 1;
    }
    if (versionNumber >= 600000 && versionNumber < 700000) {
        return 2;
    }
    return 0;
}

OsInfo CurrentOsInfo() {
    // Both fields keep their defaults: OsClass 0, Win9x false.
    return OsInfo{};
}

}  // namespace kasaneru
