/*
 * Tests parsing of meminfo-style text into total and available bytes, reading this machine's live
 * figures, and formatting byte counts as rounded kilobytes with comma separators. ParseMeminfo
 * takes text rather than a file, so each table case stands on its own.
 */
#include "platform/memory_status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kasaneru::platform {
namespace {

struct MeminfoCase {
    const char* name;
    const char* text;
    std::uint64_t total;
    std::uint64_t available;
};

// Values are kB times 1024, so 2097152 kB is 2147483648 bytes. Fields match only by their exact
// name, MemFree is used when MemAvailable is missing, and unreadable or negative numbers give 0. A
// number beyond uint64 range gives 0. A number that fits but overflows once multiplied by 1024
// clamps to the maximum instead: 18014398509481985 kB is one kB more than 2^54, and 2^54 kB alone
// would already exceed the uint64 byte range.
TEST(ParseMeminfo, ReadsTotalAndAvailableInBytes) {
    const MeminfoCase cases[] = {
        {"usual layout",
         "MemTotal:        2097152 kB\nMemFree:          100000 kB\n"
         "MemAvailable:    1048576 kB\nBuffers:           12345 kB\n",
         2147483648ULL, 1073741824ULL},
        {"available before total, no final line break", "MemAvailable: 4 kB\nMemTotal: 8 kB", 8192,
         4096},
        // Kernels before 3.14 have no MemAvailable.
        {"free stands in for available", "MemTotal: 10 kB\nMemFree: 3 kB\n", 10240, 3072},
        {"similar names are other fields",
         "MemTotalX: 99 kB\nHugeMemTotal: 98 kB\nMemTotal: 1 kB\nSwapFree: 97 kB\n", 1024, 0},
        {"unreadable numbers", "MemTotal: lots kB\nMemAvailable: -5 kB\n", 0, 0},
        {"empty text", "", 0, 0},
        {"too large to count in bytes", "MemTotal: 99999999999999999999 kB\n", 0, 0},
        {"saturates rather than wrapping round", "MemTotal: 18014398509481985 kB\n",
         std::numeric_limits<std::uint64_t>::max(), 0},
    };
    for (const auto& c : cases) {
        const MemoryStatus status = ParseMeminfo(c.text);
        EXPECT_EQ(status.totalBytes, c.total) << c.name;
        EXPECT_EQ(status.availableBytes, c.available) << c.name;
    }
}

// These are live figures, so only their bounds can be checked.
TEST(CurrentMemoryStatus, ReportsThisComputersMemory) {
    const MemoryStatus status = CurrentMemoryStatus();
    EXPECT_GT(status.totalBytes, 0U);
    EXPECT_GT(status.availableBytes, 0U);
    EXPECT_LE(status.availableBytes, status.totalBytes);
}

// Rounding is half up at 512 bytes, so 511 gives 0 KB and 512 gives 1 KB. 999 * 1024 + 600 rounds
// up to 1000 and so gains a separator. The uint64 maximum rounds up to 2^54 KB without
// overflowing.
TEST(KilobyteText, RoundsToWholeKilobytesWithThousandsSeparators) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {2147483648ULL, "2,097,152 KB"},
        {0, "0 KB"},
        {511, "0 KB"},
        {512, "1 KB"},
        {1023, "1 KB"},
        {999 * 1024 + 600, "1,000 KB"},
        {999 * 1024, "999 KB"},
        {1000ULL * 1000 * 1024, "1,000,000 KB"},
        {std::numeric_limits<std::uint64_t>::max(), "18,014,398,509,481,984 KB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(KilobyteText(bytes), text) << bytes;
    }
}

}  // namespace
}  // namespace kasaneru::platform
