#pragma once

#include <cstdint>

namespace kasaneru {

// A system version major.minor.build as one number: the three decimal texts written one after
// the other (5.1.2600 → 512600, 10.0.19045 → 10019045). A text too long for the number gives
// INT64_MAX, which lies outside every class.
std::int64_t VersionNumber(std::uint32_t major, std::uint32_t minor, std::uint32_t build);

// 1 for 510000 ≤ n < 600000, 2 for 600000 ≤ n < 700000, otherwise 0.
int OsClassOf(std::int64_t versionNumber);

// What the program knows of the system it runs on; the About box and the destination checks
// read it.
struct OsInfo {
    int OsClass = 0;
    bool Win9x = false;
};

// Linux has no Windows version to classify: class 0, not the 9x family.
OsInfo CurrentOsInfo();

}  // namespace kasaneru
