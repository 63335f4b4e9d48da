#include "platform/memory_status.h"

#include <charconv>
#include <limits>
#include <optional>

#include "platform/atomic_file.h"

namespace kasaneru::platform {
namespace {

constexpr std::uint64_t kKilo = 1024;

// The number of kB on the line "Name:   12345 kB", or nothing when the line is not that field.
std::optional<std::uint64_t> fieldValue(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
        line[name.size()] != ':') {
        return std::nullopt;
    }
    std::string_view rest = line.substr(name.size() + 1);
    const auto digits = rest.find_first_not_of(" \t");
    if (digits == std::string_view::npos) {
        return std::nullopt;
    }
    rest.remove_prefix(digits);
    std::uint64_t kilobytes = 0;
    if (std::from_chars(rest.data(), rest.data() + rest.size(), kilobytes).ec != std::errc{}) {
        return std::nullopt;
    }
    // A value too large for bytes cannot be real; saturate rather than wrap round.
    if (kilobytes > std::numeric_limits<std::uint64_t>::max() / kKilo) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return kilobytes * kKilo;
}

}  // namespace

MemoryStatus ParseMeminfo(std::string_view text) {
    MemoryStatus status;
    std::optional<std::uint64_t> available;
    std::optional<std::uint64_t> freeBytes;
    while (!text.empty()) {
        const auto lineEnd = text.find('\n');
        const std::string_view line = text.substr(0, lineEnd);
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        if (const auto value = fieldValue(line, "MemTotal")) {
            status.totalBytes = *value;
        } else if (const auto availableValue = fieldValue(line, "MemAvailable")) {
            available = availableValue;
        } else if (const auto freeValue = fieldValue(line, "MemFree")) {
            freeBytes = freeValue;
        }
    }
    status.availableBytes = available.value_or(freeBytes.value_or(0));
    return status;
}

MemoryStatus CurrentMemoryStatus() {
    std::string text;
    if (readWholeFile("/proc/meminfo", text) != 0) {
        return {};
    }
    return ParseMeminfo(text);
}

std::string KilobyteText(std::uint64_t bytes) {
    // Half a kilobyte rounds up; written so that the largest byte counts cannot overflow.
    const std::uint64_t kilobytes = bytes / kKilo + (bytes % kKilo >= kKilo / 2 ? 1 : 0);
    const std::string digits = std::to_string(kilobytes);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text + " KB";
}

}  // namespace kasaneru::platform
