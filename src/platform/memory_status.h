#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kasaneru::platform {

// The computer's physical memory, in bytes.
struct MemoryStatus {
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0;
};

// Reads MemTotal and MemAvailable (in kB) from the text of /proc/meminfo. Kernels older than
// 3.14 have no MemAvailable; MemFree stands in for it there. A field that is missing or not a
// number reads as 0.
MemoryStatus ParseMeminfo(std::string_view text);

// The running system's memory; zeros when /proc/meminfo cannot be read.
MemoryStatus CurrentMemoryStatus();

// `bytes` / 1024 rounded to the nearest whole number, with thousands separators and " KB"
// (2147483648 → "2,097,152 KB").
std::string KilobyteText(std::uint64_t bytes);

}  // namespace kasaneru::platform
