#include "platform/volumes.h"

#include <fstream>
#include <sstream>

namespace kasaneru::platform {
namespace {

// mountinfo writes space, tab, newline and backslash in paths as three octal digits.
std::string decodeOctalEscapes(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            int value = 0;
            bool octal = true;
            for (std::size_t k = 1; k <= 3; ++k) {
                const char c = field[i + k];
                if (c < '0' || c > '7') {
                    octal = false;
                    break;
                }
                value = value * 8 + (c - '0');
            }
            if (octal && value < 256) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', pos);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = line.find(' ', start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        pos = end == std::string_view::npos ? line.size() : end;
    }
    return fields;
}

std::optional<MountEntry> parseMountLine(std::string_view line) {
    const std::vector<std::string_view> fields = splitFields(line);
    // id, parent, major:minor, root, mount point, options, optional fields…, "-", type, source
    constexpr std::size_t kMountPoint = 4;
    constexpr std::size_t kFirstOptional = 6;
    if (fields.size() <= kFirstOptional) {
        return std::nullopt;
    }
    for (std::size_t i = kFirstOptional; i + 1 < fields.size(); ++i) {
        if (fields[i] == "-") {
            MountEntry entry;
            entry.mountPoint = decodeOctalEscapes(fields[kMountPoint]);
            entry.fsType = decodeOctalEscapes(fields[i + 1]);
            if (i + 2 < fields.size()) {
                entry.source = decodeOctalEscapes(fields[i + 2]);
            }
            return entry;
        }
    }
    return std::nullopt;
}

}  // namespace

MountTable parseMountInfo(std::string_view text) {
    MountTable table;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        if (std::optional<MountEntry> entry = parseMountLine(line)) {
            table.push_back(std::move(*entry));
        }
        if (newline == std::string_view::npos) {
            break;
        }
        text.remove_prefix(newline + 1);
    }
    return table;
}

MountTable readMountTable() {
    std::ifstream in("/proc/self/mountinfo");
    if (!in) {
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseMountInfo(text.str());
}

const MountEntry* mountHolding(const MountTable& mounts, std::string_view path) {
    const MountEntry* best = nullptr;
    std::size_t bestLength = 0;
    for (const MountEntry& mount : mounts) {
        std::string_view point = mount.mountPoint;
        while (point.size() > 1 && point.back() == '/') {
            point.remove_suffix(1);
        }
        if (point.empty() || path.substr(0, point.size()) != point) {
            continue;
        }
        const bool boundary =
            path.size() == point.size() || point == "/" || path[point.size()] == '/';
        // ">=": a later mount on the same point hides the earlier one.
        if (boundary && point.size() >= bestLength) {
            best = &mount;
            bestLength = point.size();
        }
    }
    return best;
}

}  // namespace kasaneru::platform
