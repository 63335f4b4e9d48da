#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace kasaneru::platform {

// Writes `bytes` to a temporary file in the same folder, flushes it to disk and renames it over
// `path`, so a failure leaves the previous file intact. New files get `mode`; an existing file
// keeps no wider permissions than `mode`. Returns 0 or errno.
int writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0600);

// Reads a whole file. Returns 0 or errno.
int readWholeFile(const std::string& path, std::string& bytes);

}  // namespace kasaneru::platform
