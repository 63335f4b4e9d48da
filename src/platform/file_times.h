#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace kasaneru::platform {

// Times as 100 ns units since 1601-01-01 UTC, the unit folder times are compared in.
struct FileTimes {
    std::int64_t creation = 0;  // birth time where reported, else the change time
    std::int64_t lastAccess = 0;
    std::int64_t lastWrite = 0;
};

std::int64_t toFileTime(const std::timespec& ts);
std::timespec fromFileTime(std::int64_t fileTime);

// Without following a final link. nullopt on failure with the errno in `error`.
std::optional<FileTimes> readFileTimes(const std::string& path, int* error = nullptr);

// Sets last access and last write (creation cannot be set here). Returns 0 or errno.
int setFileTimes(const std::string& path, std::int64_t lastAccess, std::int64_t lastWrite);

// Sets the last write time and leaves the last access exactly as it is: of an open file, or of
// a path without following a final link. Returns 0 or errno.
int setLastWriteTime(int fd, std::int64_t lastWrite);
int setLastWriteTime(const std::string& path, std::int64_t lastWrite);

}  // namespace kasaneru::platform
