/*
 * Writes files by replacing them through a temporary sibling and reads them whole, both after
 * mapping the given path through localPathOf. writeFileAtomically resolves a symbolic link to the
 * file it points at and narrows the mode to what an existing regular file already allows. It then
 * writes, sets the mode, syncs, closes and renames, and finally syncs the folder. Any failure
 * along the way removes the temporary and returns that errno. readWholeFile reads until end of
 * file and touches the caller's string only when every read succeeded.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/network_paths.h"

namespace kasaneru::platform {

namespace {

// A file kept as a link (a dotfiles folder, say) stays a link: the file it points at is replaced.
std::string linkTargetOf(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return path;
}

std::string folderOf(const std::string& path) {
    // The trailing slash is kept, so "a/b.txt" gives "a/" and a bare "b.txt" gives "", which puts
    // the temporary in the current folder.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int writeAll(int fd, std::string_view bytes) {
    // Short writes resume with the remaining bytes, and EINTR retries.
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Makes the rename itself durable; a failure here loses nothing that was not already at risk.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

int writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode) {
    const std::string target = linkTargetOf(localPathOf(path));
    // Requested 0644 over an existing 0600 file gives 0644 & 0600 = 0600, so an existing file
    // never widens.
    mode_t finalMode = mode & 07777;
    if (struct stat existing{}; stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        finalMode &= existing.st_mode;
    }

    const std::string folder = folderOf(target);
    // The temporary sits in the target's own folder so that rename stays on one file system.
    std::string temp = folder + ".ksl_XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = writeAll(fd, bytes);
    if (error == 0 && fchmod(fd, finalMode) != 0) {
        error = errno;
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        // Every failure after mkostemp ends here, so no temporary is left behind.
        unlink(temp.c_str());
        return error;
    }
    syncFolder(folder);
    return 0;
}

int readWholeFile(const std::string& path, std::string& bytes) {
    const std::string local = localPathOf(path);
    const int fd = open(local.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    std::string content;
    // The size only sizes the buffer; a file reporting 0 is still read until read returns 0.
    if (struct stat st{}; fstat(fd, &st) == 0 && st.st_size > 0) {
        content.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    if (error == 0) {
        // On error the caller's `bytes` keep their previous content.
        bytes = std::move(content);
    }
    return error;
}

}  // namespace kasaneru::platform
