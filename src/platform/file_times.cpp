/*
 * Converts between timespec values and the 100 ns units since 1601 that times are compared in, and
 * reads or sets an entry's times on the path entrySystemPath gives, never following a final link.
 * Reading reports the birth time as creation where statx returns it. Setting leaves creation
 * alone, and both last-write setters leave the access time untouched through UTIME_OMIT.
 */
#include "platform/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>

#include "platform/dir_search.h"

namespace kasaneru::platform {

namespace {

constexpr std::int64_t kUnitsPerSecond = 10'000'000;
constexpr std::int64_t kNanosecondsPerUnit = 100;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

std::int64_t fileTimeOf(const struct statx_timestamp& ts) {
    return toFileTime(
        std::timespec{static_cast<std::time_t>(ts.tv_sec), static_cast<long>(ts.tv_nsec)});
}

}  // namespace

// Any part below 100 ns is truncated: {0 s, 150 ns} gives 11644473600 × 10^7 + 1.
std::int64_t toFileTime(const std::timespec& ts) {
    return (static_cast<std::int64_t>(ts.tv_sec) + kSecondsFrom1601To1970) * kUnitsPerSecond +
           ts.tv_nsec / kNanosecondsPerUnit;
}

std::timespec fromFileTime(std::int64_t fileTime) {
    // Floor division, so times before 1601 keep a non-negative nanosecond part.
    std::int64_t seconds = fileTime / kUnitsPerSecond;
    std::int64_t units = fileTime % kUnitsPerSecond;
    // For fileTime -1, / and % give 0 and -1; the fix-up turns that into -1 second and 9999999
    // units, that is 999999900 ns, before the 1601-to-1970 shift.
    if (units < 0) {
        units += kUnitsPerSecond;
        --seconds;
    }
    return std::timespec{static_cast<std::time_t>(seconds - kSecondsFrom1601To1970),
                         static_cast<long>(units * kNanosecondsPerUnit)};
}

std::optional<FileTimes> readFileTimes(const std::string& path, int* error) {
    const std::string local = entrySystemPath(path);
    struct statx st {};
    if (statx(AT_FDCWD, local.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME, &st) != 0) {
        if (error != nullptr) {
            *error = errno;
        }
        return std::nullopt;
    }
    if (error != nullptr) {
        *error = 0;
    }
    FileTimes times;
    // The birth time is used only when the mask says the file system filled it in; otherwise the
    // change time stands in.
    times.creation = fileTimeOf((st.stx_mask & STATX_BTIME) != 0 ? st.stx_btime : st.stx_ctime);
    times.lastAccess = fileTimeOf(st.stx_atime);
    times.lastWrite = fileTimeOf(st.stx_mtime);
    return times;
}

int setFileTimes(const std::string& path, std::int64_t lastAccess, std::int64_t lastWrite) {
    const std::string local = entrySystemPath(path);
    const std::timespec times[2] = {fromFileTime(lastAccess), fromFileTime(lastWrite)};
    return utimensat(AT_FDCWD, local.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

int setLastWriteTime(int fd, std::int64_t lastWrite) {
    // With UTIME_OMIT the kernel ignores tv_sec and keeps the access time as it is.
    const std::timespec times[2] = {{0, UTIME_OMIT}, fromFileTime(lastWrite)};
    return futimens(fd, times) == 0 ? 0 : errno;
}

int setLastWriteTime(const std::string& path, std::int64_t lastWrite) {
    const std::string local = entrySystemPath(path);
    const std::timespec times[2] = {{0, UTIME_OMIT}, fromFileTime(lastWrite)};
    return utimensat(AT_FDCWD, local.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

}  // namespace kasaneru::platform
