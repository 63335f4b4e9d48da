#include "platform/file_attributes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "platform/dir_search.h"

namespace kasaneru::platform {

namespace {

constexpr const char* kStoredName = "user.DOSATTRIB";
constexpr decltype(statfs::f_type) kFuseMagic = 0x65735546;
constexpr std::uint32_t kStoredBits = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;
constexpr std::uint32_t kHiddenSystemArchive = kAttrHidden | kAttrSystem | kAttrArchive;

// What a file or folder has when nothing is stored: a leading dot is a naming habit, not hidden.
std::uint32_t defaultHsa(mode_t mode) {
    return S_ISDIR(mode) ? 0 : kAttrArchive;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool isIgnorableXattrError(int error) {
    // A file system without user xattrs simply keeps no hidden/system/archive state.
    return error == ENOTSUP || error == ENODATA;
}

// Stores or removes the hidden/system/archive word of a file or folder.
int writeStored(const std::string& path, mode_t mode, std::uint32_t attributes) {
    int rc = 0;
    if ((attributes & kHiddenSystemArchive) == defaultHsa(mode)) {
        rc = lremovexattr(path.c_str(), kStoredName);
    } else {
        const std::string text = formatStoredAttributes(attributes);
        rc = lsetxattr(path.c_str(), kStoredName, text.data(), text.size(), 0);
    }
    return rc == 0 || isIgnorableXattrError(errno) ? 0 : errno;
}

int changeMode(const std::string& path, mode_t mode) {
    return fchmodat(AT_FDCWD, path.c_str(), mode & 07777, 0) == 0 ? 0 : errno;
}

// Our own texts are short; a longer value is another program's format, read as absent.
constexpr std::size_t kStoredTextMax = 16;

std::optional<std::uint32_t> storedWordOf(const char* buffer, ssize_t length) {
    if (length <= 0) {
        return std::nullopt;
    }
    return parseStoredAttributes(std::string_view(buffer, static_cast<std::size_t>(length)));
}

// Changes FS_COMPR_FL of an open regular file or folder when it differs.
int changeCompression(int fd, bool compressed) {
    // GVfs's FUSE helper fails every later write on a file that was asked an ioctl.
    struct statfs fileSystem {};
    if (fstatfs(fd, &fileSystem) == 0 && fileSystem.f_type == kFuseMagic) {
        return ENOTTY;
    }
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        return errno;
    }
    const int wanted = compressed ? (flags | FS_COMPR_FL) : (flags & ~FS_COMPR_FL);
    if (wanted != flags && ioctl(fd, FS_IOC_SETFLAGS, &wanted) != 0) {
        return errno;
    }
    return 0;
}

// Whether an existing `target` may be replaced: 0, EACCES when it is protected, or the errno of
// looking at it (ENOENT counts as replaceable). The mode settles read-only without the xattr.
int replaceableState(const std::string& target) {
    struct statx st {};
    if (statx(AT_FDCWD, target.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_MODE, &st) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    if (S_ISLNK(st.stx_mode)) {
        return 0;
    }
    if ((st.stx_mode & S_IWUSR) == 0) {
        return EACCES;
    }
    if (S_ISREG(st.stx_mode) || S_ISDIR(st.stx_mode)) {
        const auto stored = readStoredAttributes(target);
        if (stored && (*stored & (kAttrHidden | kAttrSystem)) != 0) {
            return EACCES;
        }
    }
    return 0;
}

}  // namespace

std::string formatStoredAttributes(std::uint32_t attributes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::uint32_t word = attributes & kStoredBits;
    std::string hex;
    do {
        hex.insert(hex.begin(), kDigits[word & 0xF]);
        word >>= 4;
    } while (word != 0);
    return "0x" + hex;
}

std::optional<std::uint32_t> parseStoredAttributes(std::string_view text) {
    if (!text.empty() && text.back() == '\0') {
        text.remove_suffix(1);
    }
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' ||
        (text[1] != 'x' && text[1] != 'X')) {
        return std::nullopt;
    }
    std::uint32_t word = 0;
    for (const char c : text.substr(2)) {
        const int digit = hexValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        word = (word << 4) | static_cast<std::uint32_t>(digit);
    }
    return word;
}

std::optional<std::uint32_t> readStoredAttributes(const std::string& systemPath) {
    char buffer[kStoredTextMax];
    return storedWordOf(buffer, lgetxattr(systemPath.c_str(), kStoredName, buffer, sizeof buffer));
}

std::optional<std::uint32_t> readStoredAttributes(int fd) {
    char buffer[kStoredTextMax];
    return storedWordOf(buffer, fgetxattr(fd, kStoredName, buffer, sizeof buffer));
}

std::uint32_t composeAttributes(mode_t mode, bool compressed, std::optional<std::uint32_t> stored) {
    std::uint32_t word = 0;
    if (!S_ISLNK(mode)) {
        if ((mode & S_IWUSR) == 0) {
            word |= kAttrReadOnly;
        }
        const bool canStore = S_ISREG(mode) || S_ISDIR(mode);
        word |= stored && canStore ? *stored & kHiddenSystemArchive : defaultHsa(mode);
    } else {
        word |= defaultHsa(mode);
    }
    if (S_ISDIR(mode)) {
        word |= kAttrDirectory;
    }
    if (compressed) {
        word |= kAttrCompressed;
    }
    return word == 0 ? kAttrNormal : word;
}

std::optional<std::uint32_t> readAttributes(const std::string& path, int* error) {
    const std::string local = entrySystemPath(path);
    struct statx st {};
    if (statx(AT_FDCWD, local.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_MODE, &st) != 0) {
        if (error != nullptr) {
            *error = errno;
        }
        return std::nullopt;
    }
    const bool canStore = S_ISREG(st.stx_mode) || S_ISDIR(st.stx_mode);
    const bool compressed = (st.stx_attributes_mask & STATX_ATTR_COMPRESSED) != 0 &&
                            (st.stx_attributes & STATX_ATTR_COMPRESSED) != 0;
    if (error != nullptr) {
        *error = 0;
    }
    return composeAttributes(st.stx_mode, compressed,
                             canStore ? readStoredAttributes(local) : std::nullopt);
}

int writeAttributes(const std::string& path, std::uint32_t attributes) {
    const std::string local = entrySystemPath(path);
    struct stat st {};
    if (lstat(local.c_str(), &st) != 0) {
        return errno;
    }
    // Linux cannot change a link's own permissions, and links carry no user xattrs.
    if (S_ISLNK(st.st_mode)) {
        return 0;
    }
    const mode_t finalMode = modeWithAttributes(st.st_mode, attributes);

    int result = 0;
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        // Changing user xattrs needs write permission, so a read-only file is opened up for the
        // change and closed again below.
        mode_t current = st.st_mode;
        if ((current & S_IWUSR) == 0) {
            if (const int rc = changeMode(local, current | S_IWUSR); rc == 0) {
                current |= S_IWUSR;
            }
        }
        result = writeStored(local, st.st_mode, attributes);
        if (current != finalMode) {
            if (const int rc = changeMode(local, finalMode); rc != 0 && result == 0) {
                result = rc;
            }
        }
    } else if (finalMode != st.st_mode) {
        result = changeMode(local, finalMode);
    }
    return result;
}

int setCompressed(const std::string& path, bool compressed) {
    const std::string local = entrySystemPath(path);
    // O_NONBLOCK and O_NOFOLLOW: a FIFO must never block us and a link is never followed.
    const int fd = open(local.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int result = 0;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        result = errno;
    } else if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        result = ENOTSUP;
    } else {
        result = changeCompression(fd, compressed);
    }
    close(fd);
    return result;
}

int setCompressed(int fd, bool compressed) {
    return changeCompression(fd, compressed);
}

mode_t modeWithAttributes(mode_t mode, std::uint32_t attributes) {
    if ((attributes & kAttrReadOnly) != 0) {
        return mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    }
    return mode | S_IWUSR;
}

int storeNewFileAttributes(int fd, std::uint32_t attributes) {
    if ((attributes & kHiddenSystemArchive) == defaultHsa(S_IFREG)) {
        return 0;
    }
    const std::string text = formatStoredAttributes(attributes);
    const int rc = fsetxattr(fd, kStoredName, text.data(), text.size(), 0);
    return rc == 0 || isIgnorableXattrError(errno) ? 0 : errno;
}

bool isProtected(std::uint32_t attributes) {
    return (attributes & (kAttrReadOnly | kAttrHidden | kAttrSystem)) != 0;
}

int replaceFile(const std::string& from, const std::string& to) {
    const std::string source = entrySystemPath(from);
    const std::string target = entrySystemPath(to);
    // Most targets are new: a rename that refuses to replace settles those in one call. A file
    // system without that kind of rename answers EINVAL and gets the check first.
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // Root passes every permission check, so the protection is enforced here explicitly.
    if (const int state = replaceableState(target); state != 0) {
        return state;
    }
    return rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

int deleteFile(const std::string& path) {
    const std::string local = entrySystemPath(path);
    struct stat st {};
    if (lstat(local.c_str(), &st) != 0) {
        return errno;
    }
    if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
        return EACCES;
    }
    return unlink(local.c_str()) == 0 ? 0 : errno;
}

}  // namespace kasaneru::platform
