/*
 * Reads the kernel's mount table from /proc/self/mountinfo and answers, for a path, which mount
 * holds it, where its volume root lies and what kind of drive it is on. volumeRootOf turns the
 * path absolute, resolves it through links (dangling ones included), climbs to the nearest
 * existing ancestor and picks the longest matching mount point with mountHolding. It refuses a
 * root that lies above a removable-media folder. driveType reuses that root, classifies the mount
 * by file-system type and source, and asks sysfs about the block device only for an otherwise
 * fixed mount. Each public call reads the table afresh.
 */
#include "platform/volumes.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/network_paths.h"

namespace kasaneru::platform {
namespace {

// mountinfo writes space, tab, newline and backslash in paths as three octal digits.
std::string decodeOctalEscapes(std::string_view field) {
    // Each backslash followed by three octal digits becomes one byte; a backslash with fewer than
    // three characters after it, or with a non-octal digit among them, is copied unchanged.
    // Example: "a\040b" gives "a b".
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
            // Three octal digits reach 511, so values of 256 and above are left as literal text.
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

// Splits on spaces only, so repeated or edge spaces give no empty fields; tabs would stay inside a
// field, which is why mountinfo escapes them.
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
    // A line needs the six fixed fields plus the separator before a type can follow; shorter or
    // blank lines are dropped.
    if (fields.size() <= kFirstOptional) {
        return std::nullopt;
    }
    // The separator is searched from the first optional field because their count varies, and i +
    // 1 < size keeps a type after it. Example: with one optional field the fields run "...",
    // options, shared:1, "-", ext4, /dev/sda1, so "-" is at 7, the type at 8 and the source at 9.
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

// realpath fails when any component is missing, so only existing paths resolve.
std::optional<std::string> realPathOf(const std::string& path) {
    std::array<char, PATH_MAX> buffer{};
    if (::realpath(path.c_str(), buffer.data()) == nullptr) {
        return std::nullopt;
    }
    return std::string(buffer.data());
}

// Rejected lines are skipped rather than ending the parse; a last line without a newline is still
// parsed.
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
    // An unreadable file gives an empty table, so mountHolding finds nothing for any path.
    std::ifstream in("/proc/self/mountinfo");
    if (!in) {
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseMountInfo(text.str());
}

// Pure text comparison: the path must already be absolute and normalised, and no links are
// resolved here.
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
        // The prefix must end at a component boundary: for the point /media/u, the path /media/usb
        // matches as text but continues with 's', so it is rejected. The root point accepts every
        // absolute path.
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

namespace {

// stat follows links, so a dangling link counts as missing.
bool pathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Empty components are dropped, so "//a///b/" gives a and b.
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos < path.size()) {
        const std::size_t start = path.find_first_not_of('/', pos);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = path.find('/', start);
        parts.emplace_back(path.substr(start, end == std::string_view::npos ? end : end - start));
        pos = end == std::string_view::npos ? path.size() : end;
    }
    return parts;
}

// "/a/./b//c/../d/" as "/a/b/d"; "" for a relative path.
std::string normalisedAbsolute(std::string_view path) {
    // Only text is rewritten, nothing on disk is consulted; ".." at the root is dropped, so
    // "/../a" gives "/a".
    if (path.empty() || path[0] != '/') {
        return {};
    }
    std::vector<std::string> kept;
    for (std::string& part : components(path)) {
        if (part == "..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
        } else if (part != ".") {
            kept.push_back(std::move(part));
        }
    }
    std::string out;
    for (const std::string& part : kept) {
        out += '/';
        out += part;
    }
    return out.empty() ? std::string("/") : out;
}

// "/a/b" gives "/a"; "/a" and a path without any slash give "/".
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// The folder of removable media that `path` lies in (/media/USER/NAME, /run/media/USER/NAME,
// /mnt/NAME); "" when it lies elsewhere.
std::string mediaFolderOf(const std::string& path) {
    // Depth counts the components naming the medium: three for media/USER/NAME, four for
    // run/media/USER/NAME, two for mnt/NAME. A shorter path such as /media/u itself lies in no
    // media folder.
    const std::vector<std::string> parts = components(path);
    std::size_t depth = 0;
    if (!parts.empty() && parts[0] == "media") {
        depth = 3;
    } else if (parts.size() > 1 && parts[0] == "run" && parts[1] == "media") {
        depth = 4;
    } else if (!parts.empty() && parts[0] == "mnt") {
        depth = 2;
    }
    if (depth == 0 || parts.size() < depth) {
        return {};
    }
    std::string folder;
    for (std::size_t i = 0; i < depth; ++i) {
        folder += '/';
        folder += parts[i];
    }
    return folder;
}

std::optional<std::string> linkTarget(const std::string& path) {
    std::array<char, PATH_MAX> buffer{};
    // readlink writes no terminating null byte, so the returned length bounds the string.
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    if (length < 0) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The path with its existing part resolved through symbolic links; a dangling link on the way
// is followed too, so a link to an unplugged medium still names the medium's folder.
std::string resolvedPath(const std::string& path) {
    // Each round resolves the existing prefix and inspects only the next missing component; a link
    // there is replaced by its target and the round restarts. Forty rounds stop link loops,
    // returning the path reached so far.
    std::string current = normalisedAbsolute(path);
    constexpr int kMaxLinks = 40;
    for (int links = 0; links < kMaxLinks && !current.empty(); ++links) {
        std::string existing = current;
        while (existing != "/" && !pathExists(existing)) {
            existing = parentOf(existing);
        }
        const std::string rest = current.substr(existing == "/" ? 0 : existing.size());
        const std::string real = realPathOf(existing).value_or(existing);
        const std::vector<std::string> tail = components(rest);
        if (tail.empty()) {
            return real;
        }
        // Example: for /media/u/STICK/bak where /media/u exists and STICK is a dangling link to
        // /media/u/DISK, real is /media/u, next is a link, and followed becomes /media/u/DISK/bak.
        const std::string base = real == "/" ? std::string() : real;
        const std::string next = base + "/" + tail[0];
        struct stat info {};
        const std::optional<std::string> target =
            ::lstat(next.c_str(), &info) == 0 && S_ISLNK(info.st_mode) ? linkTarget(next)
                                                                       : std::nullopt;
        // The next component is missing and no link, so the resolved prefix takes back the
        // unresolved rest.
        if (!target) {
            return normalisedAbsolute(base + rest);
        }
        // A relative target counts from the folder holding the link.
        std::string followed = (*target)[0] == '/' ? *target : base + "/" + *target;
        for (std::size_t i = 1; i < tail.size(); ++i) {
            followed += "/" + tail[i];
        }
        current = normalisedAbsolute(followed);
    }
    return current;
}

}  // namespace

std::optional<std::string> volumeRootOf(const std::string& path, const MountTable& mounts,
                                        const std::function<bool(const std::string&)>& exists) {
    // Example: for /media/u/STICK/bak with the stick unplugged, /media/u is the nearest existing
    // ancestor, the root mount holds it, and "/" is shorter than the media folder /media/u/STICK,
    // so the answer is nullopt. With the stick mounted there the answer is "/media/u/STICK/".
    const std::string normal = normalisedAbsolute(path);
    if (normal.empty()) {
        return std::nullopt;
    }
    std::string ancestor = normal;
    // The existence test is the caller's, and the root itself is never tested.
    while (ancestor != "/" && !exists(ancestor)) {
        ancestor = parentOf(ancestor);
    }
    const MountEntry* mount = mountHolding(mounts, ancestor);
    if (mount == nullptr) {
        return std::nullopt;
    }
    const std::string point = normalisedAbsolute(mount->mountPoint);
    // Under a media folder only a mount at or below that folder counts: anything higher is the
    // system disk the medium would have been mounted on.
    const std::string media = mediaFolderOf(normal);
    if (!media.empty() && point.size() < media.size()) {
        return std::nullopt;
    }
    return point == "/" ? point : point + "/";
}

std::optional<std::string> volumeRootOf(const std::string& path) {
    std::string absolute = path;
    if (absolute.empty()) {
        return std::nullopt;
    }
    // A relative path counts from the current working folder; if that fails the path has no root.
    if (absolute[0] != '/') {
        std::error_code error;
        absolute = std::filesystem::absolute(path, error).string();
        if (error) {
            return std::nullopt;
        }
    }
    // Links are resolved first, so a link into a medium is judged by the medium's folder.
    return volumeRootOf(resolvedPath(absolute), readMountTable(), pathExists);
}

DriveType driveTypeOf(const MountEntry& mount, bool removableDevice) {
    // Remote types are checked before all others; an optical device is recognised by its file
    // system or by a /dev/sr source.
    static constexpr std::array<std::string_view, 7> kRemote = {
        "cifs", "smb3", "nfs", "nfs4", "sshfs", "fuse.sshfs", "fuse.gvfsd-fuse"};
    for (std::string_view type : kRemote) {
        if (mount.fsType == type) {
            return DriveType::Remote;
        }
    }
    if (mount.fsType == "iso9660" || mount.fsType == "udf" ||
        mount.source.rfind("/dev/sr", 0) == 0) {
        return DriveType::CdRom;
    }
    if (mount.fsType == "tmpfs" || mount.fsType == "ramfs") {
        return DriveType::RamDisk;
    }
    // Only a mount that no type check claims uses the removable flag.
    return removableDevice ? DriveType::Removable : DriveType::Fixed;
}

namespace {

std::string firstLineOf(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Matches "usb" followed only by digits; "usb" alone or "usb1-1" does not match.
bool onUsbBus(const std::string& devicePath) {
    for (const std::string& part : components(devicePath)) {
        // Host controllers' root hubs appear as usb1, usb2 … in the device path.
        if (part.size() > 3 && part.compare(0, 3, "usb") == 0 &&
            part.find_first_not_of("0123456789", 3) == std::string::npos) {
            return true;
        }
    }
    return false;
}

bool removableBlock(const std::string& sysfsEntry, int depth) {
    // Resolving the sysfs link exposes the device-tree path, whose parent folder and USB
    // components the tests below read.
    const std::optional<std::string> real = realPathOf(sysfsEntry);
    if (!real) {
        return false;
    }
    if (firstLineOf(*real + "/removable") == "1" || onUsbBus(*real)) {
        return true;
    }
    // A partition keeps the flag on its disk.
    if (pathExists(*real + "/partition") && firstLineOf(parentOf(*real) + "/removable") == "1") {
        return true;
    }
    // Encrypted or assembled volumes are as removable as the devices below them.
    constexpr int kMaxDepth = 4;
    // Slaves are searched to four levels below the starting device; a missing slaves folder ends
    // the loop through the error code, without an exception.
    if (depth < kMaxDepth) {
        std::error_code error;
        for (std::filesystem::directory_iterator it(*real + "/slaves", error), end;
             !error && it != end; it.increment(error)) {
            if (removableBlock(it->path().string(), depth + 1)) {
                return true;
            }
        }
    }
    return false;
}

// The sysfs entry of the block device behind a mount; "" for mounts without one.
std::string sysfsEntryOf(const MountEntry& mount) {
    // A /dev source may be a link such as a by-uuid name; the base name of its resolved path names
    // the entry under /sys/class/block.
    if (mount.source.rfind("/dev/", 0) == 0) {
        if (const std::optional<std::string> device = realPathOf(mount.source)) {
            const std::string entry = "/sys/class/block/" + device->substr(device->rfind('/') + 1);
            if (pathExists(entry)) {
                return entry;
            }
        }
    }
    // Otherwise the device number of the mounted file system is looked up; a file system without a
    // block device has no such entry and gives "".
    struct stat info {};
    if (::stat(mount.mountPoint.c_str(), &info) != 0) {
        return {};
    }
    const std::string entry = "/sys/dev/block/" + std::to_string(major(info.st_dev)) + ":" +
                              std::to_string(minor(info.st_dev));
    return pathExists(entry) ? entry : std::string();
}

}  // namespace

bool isRemovableBlockDevice(const std::string& sysfsEntry) {
    return removableBlock(sysfsEntry, 0);
}

DriveType driveType(const std::string& path) {
    if (splitNetworkPath(path)) {
        return DriveType::Remote;
    }
    const std::optional<std::string> root = volumeRootOf(path);
    if (!root) {
        return DriveType::NoRootDir;
    }
    const MountTable mounts = readMountTable();
    // The table is read again here; Unknown arises only when no mount holds the root.
    const MountEntry* mount = mountHolding(mounts, normalisedAbsolute(*root));
    if (mount == nullptr) {
        return DriveType::Unknown;
    }
    // A mount claimed by its file-system type skips the sysfs probe; one without a sysfs entry
    // stays Fixed.
    const DriveType byFileSystem = driveTypeOf(*mount, false);
    if (byFileSystem != DriveType::Fixed) {
        return byFileSystem;
    }
    const std::string entry = sysfsEntryOf(*mount);
    return driveTypeOf(*mount, !entry.empty() && isRemovableBlockDevice(entry));
}

std::string fileSystemName(const std::string& root) {
    if (root.empty()) {
        return {};
    }
    // A root that does not exist fails realPathOf and gives "".
    const std::optional<std::string> real = realPathOf(localPathOf(root));
    if (!real) {
        return {};
    }
    const MountTable mounts = readMountTable();
    const MountEntry* mount = mountHolding(mounts, *real);
    return mount == nullptr ? std::string() : mount->fsType;
}

}  // namespace kasaneru::platform
