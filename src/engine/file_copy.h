#pragma once

#include <string>
#include <string_view>

#include "engine/engine_context.h"

namespace kasaneru {

// Fixed suffix of the temporary file a copy writes before it replaces the destination; files with
// it left behind by a crash are removed when a later run meets them.
inline constexpr const char* kTempCopySuffix = ".ksl_tmp";

// Such a leftover is never backed up, counted or mirrored.
inline bool IsTempCopyName(std::string_view name) {
    return name.ends_with(kTempCopySuffix);
}

// Copies one file (or symbolic link, as a link) to a temporary file beside dst, with per-file
// progress, cancellation between blocks, the source's times, attributes and compression, and
// replaces dst only when complete. Returns true when copied; otherwise ctx.state.LastCopyError
// holds the errno (0 when cancelled) and dst is as it was. A protected dst is refused with EACCES.
// FIFOs, sockets and devices are never opened (ENOTSUP). With a dry run attached it changes
// nothing and returns true; the caller records what it would have copied.
bool CopyOneFile(EngineContext& ctx, const std::string& src, const std::string& dst);

// Sets dst's last write time to src's (last access kept). Silent on failure.
void CopyFileTimes(const std::string& src, const std::string& dst);

enum class CompressionMode {
    MirrorFile = 1,
    CompressFile = 2,
    MirrorFolder = 3,
    CompressFolder = 4
};
void SetCompressionState(const std::string& src, const std::string& dst, CompressionMode mode);

// The read buffer size for a source of `size` bytes (the automatic rule), or the fixed size.
int CopyBufferSize(const RunState& state, long long sourceSize);

}  // namespace kasaneru
