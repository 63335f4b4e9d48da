#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "platform/network_paths.h"

namespace kasaneru::platform {

namespace {

constexpr std::uint32_t kEarliestPacked = 0x00210000;  // 1980-01-01 00:00:00
constexpr std::uint32_t kLatestPacked = 0xFF9FBF7D;    // 2107-12-31 23:59:58

// Only what the comparison and the display need: one statx per entry stays cheap.
constexpr unsigned kEntryMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME;

EntryKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return EntryKind::File;
    }
    if (S_ISDIR(mode)) {
        return EntryKind::Directory;
    }
    if (S_ISLNK(mode)) {
        return EntryKind::Symlink;
    }
    return EntryKind::Special;
}

// Fills everything but the name. The stored word is read only for files and folders: links and
// special files cannot carry user xattrs.
void fillEntry(DirEntry& entry, const struct statx& st, const std::string& systemPath,
               bool readDosAttributes) {
    entry.kind = kindOf(st.stx_mode);
    std::optional<std::uint32_t> stored;
    if (readDosAttributes &&
        (entry.kind == EntryKind::File || entry.kind == EntryKind::Directory)) {
        stored = readStoredAttributes(systemPath);
    }
    const bool compressed = (st.stx_attributes_mask & STATX_ATTR_COMPRESSED) != 0 &&
                            (st.stx_attributes & STATX_ATTR_COMPRESSED) != 0;
    entry.attributes = composeAttributes(st.stx_mode, compressed, stored);
    entry.size = entry.kind == EntryKind::Directory ? 0 : st.stx_size;
    const std::timespec mtime{static_cast<std::time_t>(st.stx_mtime.tv_sec),
                              static_cast<long>(st.stx_mtime.tv_nsec)};
    entry.packedLocalTime = packLocalDateTime(mtime.tv_sec);
    entry.lastWriteTime = toFileTime(mtime);
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

std::uint32_t packLocalDateTime(std::time_t t) {
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return t < 0 ? kEarliestPacked : kLatestPacked;
    }
    const int year = local.tm_year + 1900;
    if (year < 1980) {
        return kEarliestPacked;
    }
    if (year > 2107) {
        return kLatestPacked;
    }
    const auto date = static_cast<std::uint32_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) |
                                                 local.tm_mday);
    const auto time = static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                                 (local.tm_sec / 2));
    return (date << 16) | time;
}

std::string entrySystemPath(const std::string& path) {
    std::string local = localPathOf(path);
    while (local.size() > 1 && local.back() == '/') {
        local.pop_back();
    }
    return local;
}

int listDirectory(const std::string& folder, const std::function<bool(const DirEntry&)>& visit,
                  bool readDosAttributes) {
    const std::string local = entrySystemPath(folder);
    const int fd = open(local.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        close(fd);
        return error;
    }

    // One path buffer and one entry reused for every name keep the loop free of allocations.
    std::string path = local == "/" ? local : local + '/';
    const std::size_t base = path.size();
    DirEntry entry;
    int result = 0;
    for (;;) {
        errno = 0;
        const dirent* d = readdir(dir);
        if (d == nullptr) {
            if (errno != 0) {
                result = errno;
            }
            break;
        }
        if (isDotOrDotDot(d->d_name)) {
            continue;
        }
        struct statx st {};
        if (statx(fd, d->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kEntryMask, &st) != 0) {
            // A name removed since it was read is simply gone; anything else makes the listing
            // incomplete, which the caller must learn.
            if (errno != ENOENT && result == 0) {
                result = errno;
            }
            continue;
        }
        path.resize(base);
        path += d->d_name;
        entry.name.assign(d->d_name);
        fillEntry(entry, st, path, readDosAttributes);
        if (!visit(entry)) {
            break;
        }
    }
    closedir(dir);
    return result;
}

std::optional<DirEntry> findEntry(const std::string& path, int* error) {
    const std::string local = entrySystemPath(path);
    struct statx st {};
    if (local.empty() || statx(AT_FDCWD, local.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                               kEntryMask, &st) != 0) {
        if (error != nullptr) {
            *error = local.empty() ? ENOENT : errno;
        }
        return std::nullopt;
    }
    DirEntry entry;
    std::string_view name = path;
    while (name.size() > 1 && name.back() == '/') {
        name.remove_suffix(1);
    }
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos && name.size() > 1) {
        name.remove_prefix(slash + 1);
    }
    entry.name.assign(name);
    fillEntry(entry, st, local, true);
    if (error != nullptr) {
        *error = 0;
    }
    return entry;
}

}  // namespace kasaneru::platform
