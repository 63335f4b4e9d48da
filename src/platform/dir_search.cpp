#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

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

// The kind a directory entry announces itself; nullopt when the file system leaves it open.
std::optional<EntryKind> kindOfType(unsigned char type) {
    switch (type) {
        case DT_REG:
            return EntryKind::File;
        case DT_DIR:
            return EntryKind::Directory;
        case DT_LNK:
            return EntryKind::Symlink;
        case DT_UNKNOWN:
            return std::nullopt;
        default:
            return EntryKind::Special;
    }
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// A name removed since it was read is simply gone; anything else makes the listing incomplete,
// which the caller must learn.
void noteEntryError(int& result) {
    if (errno != ENOENT && result == 0) {
        result = errno;
    }
}

// Opens a folder and hands every name but "." and ".." to `visit(fd, entry, result)` until it
// returns false. Returns the errno of opening or reading the folder, else what the visits noted.
template <typename Visit>
int readFolder(const std::string& local, Visit&& visit) {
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
        if (!visit(fd, *d, result)) {
            break;
        }
    }
    closedir(dir);
    return result;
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
    // One path buffer and one entry reused for every name keep the loop free of allocations.
    std::string path = local == "/" ? local : local + '/';
    const std::size_t base = path.size();
    DirEntry entry;
    return readFolder(local, [&](int fd, const dirent& d, int& result) {
        struct statx st {};
        if (statx(fd, d.d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kEntryMask, &st) != 0) {
            noteEntryError(result);
            return true;
        }
        path.resize(base);
        path += d.d_name;
        entry.name.assign(d.d_name);
        fillEntry(entry, st, path, readDosAttributes);
        return visit(entry);
    });
}

int listNames(const std::string& folder, const std::function<bool(const NameEntry&)>& visit) {
    NameEntry entry;
    return readFolder(entrySystemPath(folder), [&](int fd, const dirent& d, int& result) {
        if (const std::optional<EntryKind> kind = kindOfType(d.d_type)) {
            entry.kind = *kind;
        } else {
            struct stat st {};
            if (fstatat(fd, d.d_name, &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0) {
                noteEntryError(result);
                return true;
            }
            entry.kind = kindOf(st.st_mode);
        }
        entry.name = d.d_name;
        return visit(entry);
    });
}

std::optional<DirEntry> findEntry(const std::string& path, int* error, bool readDosAttributes) {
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
    fillEntry(entry, st, local, readDosAttributes);
    if (error != nullptr) {
        *error = 0;
    }
    return entry;
}

FolderLookup::FolderLookup(const std::string& folder) {
    // Without its separator the folder is no folder of the names: they are appended as they are.
    wholePaths_ = folder.empty() || folder.back() != '/';
    path_ = wholePaths_ ? folder : entrySystemPath(folder);
    if (!wholePaths_ && path_ != "/") {
        path_ += '/';
    }
    base_ = path_.size();
}

void FolderLookup::close() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    openError_ = -1;
}

std::optional<DirEntry> FolderLookup::find(std::string_view name, int* error,
                                           bool readDosAttributes) {
    path_.resize(base_);
    path_ += name;
    // What a look-up relative to the folder would answer differently from the whole path (a
    // path too long for the system, anything but a single name) takes the whole path.
    const bool single = !name.empty() && name.find('/') == std::string_view::npos;
    if (wholePaths_ || !single || path_.size() >= PATH_MAX) {
        return findEntry(path_, error, readDosAttributes);
    }
    if (openError_ < 0) {
        fd_ = open(path_.substr(0, base_).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        openError_ = fd_ < 0 ? errno : 0;
    }
    if (fd_ < 0) {
        // A folder that is missing or not a folder has no entries; any other failure (no file
        // descriptor left, say) is left to the whole path to tell.
        if (openError_ != ENOENT && openError_ != ENOTDIR) {
            return findEntry(path_, error, readDosAttributes);
        }
        if (error != nullptr) {
            *error = openError_;
        }
        return std::nullopt;
    }
    struct statx st {};
    if (statx(fd_, path_.c_str() + base_, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kEntryMask, &st) !=
        0) {
        if (error != nullptr) {
            *error = errno;
        }
        return std::nullopt;
    }
    DirEntry entry;
    entry.name.assign(name);
    fillEntry(entry, st, path_, readDosAttributes);
    if (error != nullptr) {
        *error = 0;
    }
    return entry;
}

}  // namespace kasaneru::platform
