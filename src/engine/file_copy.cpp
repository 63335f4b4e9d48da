#include "engine/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>

#include "platform/dir_search.h"
#include "platform/file_attributes.h"
#include "platform/file_times.h"

namespace kasaneru {

namespace {

constexpr const char* kCaptionAtRest = "バックアップ先";
constexpr std::size_t kNameMax = 255;
constexpr std::uint32_t kLowWord = 0xFFFF;

// Above this size the automatic buffer rule gives way to large chunks. Up to 1 MiB the rule's
// blocks cost at most 128 reads and writes, a fraction of a millisecond, and small files keep
// their fine-grained progress; beyond it the number of calls grows with the size and dominates
// the copy, while the kernel can move a chunk without passing it through our buffer.
constexpr std::uint64_t kChunkedCopyThreshold = std::uint64_t{1} << 20;
// One chunk between two event pumps: 4 MiB take milliseconds on a local disk and well under a
// second on a slow stick or share, so the window stays live and cancel stays responsive.
constexpr std::size_t kChunkSize = std::size_t{4} << 20;
// The buffer of the plain read and write loop when the kernel cannot copy between the two files.
constexpr std::size_t kFallbackBufferSize = std::size_t{1} << 20;

// What the copy needs to know about its source, from one look at the path before anything is
// opened (so that FIFOs and devices never are).
struct SourceFile {
    mode_t mode = 0;
    std::uint64_t size = 0;
    std::int64_t lastWrite = 0;
    bool compressed = false;
};

int inspectSource(const std::string& local, SourceFile& source) {
    struct statx st {};
    if (local.empty()) {
        return ENOENT;
    }
    if (::statx(AT_FDCWD, local.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME, &st) != 0) {
        return errno;
    }
    source.mode = st.stx_mode;
    source.size = S_ISDIR(st.stx_mode) ? 0 : st.stx_size;
    source.lastWrite = platform::toFileTime(std::timespec{
        static_cast<std::time_t>(st.stx_mtime.tv_sec), static_cast<long>(st.stx_mtime.tv_nsec)});
    source.compressed = (st.stx_attributes_mask & STATX_ATTR_COMPRESSED) != 0 &&
                        (st.stx_attributes & STATX_ATTR_COMPRESSED) != 0;
    return 0;
}

bool isSpecial(mode_t mode) {
    return !S_ISREG(mode) && !S_ISDIR(mode) && !S_ISLNK(mode);
}

// The temporary name beside dst. A name too long for the suffix is shortened first, so that a
// file with a long name can still be backed up.
std::string temporaryPathFor(const platform::PathStyle& style, const std::string& dst) {
    const std::string folder = style.folderPart(dst);
    std::string name = style.fileNamePart(dst);
    const std::string suffix = kTempCopySuffix;
    if (name.size() + suffix.size() > kNameMax) {
        name.resize(kNameMax - suffix.size());
    }
    return folder + name + suffix;
}

// An open descriptor, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; close can report a write error that the writes did not (network file systems).
    int close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The temporary file: removed unless it was renamed over the destination.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string systemPath) : path_(std::move(systemPath)) {}
    ~TemporaryFile() {
        if (!kept_) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// The per-file bar and the destination caption go back to rest however the copy ends.
class CopyDisplay {
public:
    explicit CopyDisplay(EngineHost& host) : host_(host) {}
    ~CopyDisplay() { rest(); }
    CopyDisplay(const CopyDisplay&) = delete;
    CopyDisplay& operator=(const CopyDisplay&) = delete;

    void showBar() {
        barShown_ = true;
        shownPercent_ = 0;
        host_.setFileProgress(0);
    }
    void showProgress(std::uint64_t done, std::uint64_t total) {
        // Rounded to the nearest integer, ties to even (the default rounding mode).
        const auto percent = static_cast<int>(
            std::nearbyint(static_cast<double>(done) / static_cast<double>(total) * 100.0));
        if (percent != shownPercent_) {
            shownPercent_ = percent;
            host_.setFileProgress(percent);
        }
    }

    void rest() {
        if (atRest_) {
            return;
        }
        atRest_ = true;
        if (barShown_) {
            host_.setFileProgress(0);
        }
        host_.setDestinationCaption(kCaptionAtRest);
    }

private:
    EngineHost& host_;
    bool atRest_ = false;
    bool barShown_ = false;
    int shownPercent_ = 0;
};

bool fail(EngineContext& ctx, int error) {
    ctx.state.LastCopyError = error;
    return false;
}

// Writes a whole block; a short write goes on with the rest, so only a real error ends it.
int writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return ENOSPC;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

ssize_t readBlock(int fd, char* buffer, std::size_t size) {
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Whether the copy gets the compressed state: the source's, or the converted attribute set's.
bool wantsCompression(const OptionSet& live, std::uint32_t sourceAttributes) {
    if (live.ConvertAttributes) {
        return live.SetCompressed;
    }
    return (sourceAttributes & platform::kAttrCompressed) != 0;
}

// A symbolic link is copied as the link itself, never followed.
bool copyLink(EngineContext& ctx, const std::string& srcLocal, const std::string& tempLocal) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(srcLocal.c_str(), target.data(), target.size());
    if (length < 0) {
        return fail(ctx, errno);
    }
    if (static_cast<std::size_t>(length) == target.size()) {
        return fail(ctx, ENAMETOOLONG);
    }
    target.resize(static_cast<std::size_t>(length));
    int rc = ::symlink(target.c_str(), tempLocal.c_str());
    if (rc != 0 && errno == EEXIST) {
        // A leftover of an interrupted copy is in the way.
        ::unlink(tempLocal.c_str());
        rc = ::symlink(target.c_str(), tempLocal.c_str());
    }
    if (rc != 0) {
        return fail(ctx, errno);
    }
    return true;
}

// A new, private temporary file. A leftover of an interrupted copy (or a link planted in its
// place) is removed rather than written through; only then is a removal needed at all.
int createTemporary(const std::string& tempLocal) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tempLocal.c_str(), kFlags, S_IRUSR | S_IWUSR);
    if (fd < 0 && errno == EEXIST) {
        ::unlink(tempLocal.c_str());
        fd = ::open(tempLocal.c_str(), kFlags, S_IRUSR | S_IWUSR);
    }
    return fd;
}

// Whether copy_file_range cannot be used between these two files at all, so that the plain
// loop has to do it (another file system, an old kernel, a file system without support).
bool needsPlainCopy(int error) {
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP;
}

// One chunk of a large file: by the kernel while it can, then through `buffer`. Returns the
// bytes copied (0 at the end of the source) or -1 with errno set.
ssize_t copyChunk(int in, int out, std::unique_ptr<char[]>& buffer, bool mayBeShort) {
    if (!buffer) {
        ssize_t got = 0;
        do {
            got = ::copy_file_range(in, nullptr, out, nullptr, kChunkSize, 0);
        } while (got < 0 && errno == EINTR);
        // Some file systems answer 0 before the end of a file they cannot copy; the plain loop
        // then tells the real end from such an answer.
        if (got > 0 || (got == 0 && !mayBeShort) || (got < 0 && !needsPlainCopy(errno))) {
            return got;
        }
        buffer = std::make_unique_for_overwrite<char[]>(kFallbackBufferSize);
    }
    const ssize_t got = readBlock(in, buffer.get(), kFallbackBufferSize);
    if (got > 0) {
        if (const int error = writeAll(out, buffer.get(), static_cast<std::size_t>(got));
            error != 0) {
            errno = error;
            return -1;
        }
    }
    return got;
}

// The data of a large file chunk by chunk to the end of the source, with the per-file bar and
// cancellation between chunks. Returns false when the copy ends early, as copyData does.
bool copyChunks(EngineContext& ctx, CopyDisplay& display, int in, int out, std::uint64_t total) {
    std::unique_ptr<char[]> buffer;
    std::uint64_t done = 0;
    ssize_t got = 0;
    try {
        do {
            ctx.host.pumpEvents();
            got = copyChunk(in, out, buffer, done < total);
            if (got < 0) {
                return fail(ctx, errno);
            }
            done += static_cast<std::uint64_t>(got);
            display.showProgress(done, total);
            if (ctx.state.CancelRequested) {
                return fail(ctx, 0);
            }
        } while (got > 0);
    } catch (...) {
        return fail(ctx, errno != 0 ? errno : EIO);
    }
    if (done < total) {
        return fail(ctx, EIO);
    }
    return true;
}

// The data of a regular file, block by block, with the per-file bar and cancellation. Returns
// false when the copy ends early (LastCopyError says why; 0 when cancelled).
bool copyData(EngineContext& ctx, CopyDisplay& display, int in, int out, std::size_t bufferSize,
              std::uint64_t total) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
    std::uint64_t done = 0;
    ssize_t got = 0;
    try {
        do {
            ctx.host.pumpEvents();
            got = readBlock(in, buffer.get(), bufferSize);
            if (got < 0) {
                return fail(ctx, errno);
            }
            if (got > 0) {
                if (const int error = writeAll(out, buffer.get(), static_cast<std::size_t>(got));
                    error != 0) {
                    return fail(ctx, error);
                }
                done += static_cast<std::uint64_t>(got);
            }
            if (total > 0) {
                display.showProgress(done, total);
            }
            if (ctx.state.CancelRequested) {
                return fail(ctx, 0);
            }
        } while (static_cast<std::size_t>(got) == bufferSize);
    } catch (...) {
        // An event handler that throws ends the copy like a failed write.
        return fail(ctx, errno != 0 ? errno : EIO);
    }
    // A read that came up short of the size the file had when opened (a file cut meanwhile, a
    // network read that gave up) would make an incomplete copy look whole.
    if (done < total) {
        return fail(ctx, EIO);
    }
    return true;
}

// A regular file into a new temporary file with the source's permission bits, attributes, last
// write time and the wanted compression, all through the open files. `temp` owns the temporary
// file from its creation on.
bool copyRegular(EngineContext& ctx, CopyDisplay& display, const std::string& srcLocal,
                 const SourceFile& source, const std::string& tempLocal,
                 std::optional<TemporaryFile>& temp, int bufferSize) {
    // Never follow a link that appeared meanwhile, and never block on a FIFO.
    Descriptor in(::open(srcLocal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid()) {
        return fail(ctx, errno);
    }
    const std::uint32_t attributes = platform::composeAttributes(
        source.mode, source.compressed, platform::readStoredAttributes(in.get()));

    Descriptor out(createTemporary(tempLocal));
    if (!out.valid()) {
        return fail(ctx, errno);
    }
    temp.emplace(tempLocal);

    // Compression is a per-file flag that only applies to data written after it is set.
    platform::setCompressed(out.get(), wantsCompression(ctx.live, attributes));

    display.showBar();
    const std::uint64_t total = source.size;
    // A fixed buffer is the user's choice for every file; the automatic rule is for small ones.
    if (!ctx.state.FixedBufferEnabled && total > kChunkedCopyThreshold) {
        ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
        if (!copyChunks(ctx, display, in.get(), out.get(), total)) {
            return false;
        }
    } else if (!copyData(ctx, display, in.get(), out.get(), static_cast<std::size_t>(bufferSize),
                         total)) {
        return false;
    }

    // The word is stored while the file is still writable by its owner; the permission bits
    // (without set-id bits that a copy made by root must not gain) follow in one change.
    platform::storeNewFileAttributes(out.get(), attributes & kLowWord);
    // A file system without Unix permissions (a share through GVfs) keeps its own.
    if (::fchmod(out.get(), platform::modeWithAttributes(source.mode & 0777, attributes)) != 0 &&
        errno != ENOTSUP) {
        return fail(ctx, errno);
    }
    platform::setLastWriteTime(out.get(), source.lastWrite);
    if (const int error = out.close(); error != 0) {
        return fail(ctx, error);
    }
    return true;
}

}  // namespace

int CopyBufferSize(const RunState& state, long long sourceSize) {
    if (state.FixedBufferEnabled) {
        return state.FixedBufferSize;
    }
    // The low 32 bits as a signed number: sizes of 2 GiB to 4 GiB read as negative.
    const auto low = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<unsigned long long>(sourceSize) & 0xFFFFFFFFull));
    if (low >= 1 && low <= 1024) {
        return 1024;
    }
    if (low >= 1025 && low <= 2048) {
        return 2048;
    }
    if (low >= 2049 && low <= 4096) {
        return 4096;
    }
    return 8192;
}

bool CopyOneFile(EngineContext& ctx, const std::string& src, const std::string& dst) {
    ctx.state.LastCopyError = 0;
    // A dry run changes nothing; its caller records the copy.
    if (ctx.dryRun != nullptr) {
        return true;
    }

    CopyDisplay display(ctx.host);
    const std::string srcLocal = platform::entrySystemPath(src);
    SourceFile source;
    const int sourceError = inspectSource(srcLocal, source);
    const int bufferSize = CopyBufferSize(ctx.state, static_cast<long long>(source.size));
    if (!ctx.state.FixedBufferEnabled) {
        ctx.host.setDestinationCaption(std::string(kCaptionAtRest) + " " +
                                       ctx.style.fileNamePart(src) + " 処理中...");
    }

    // A folder entry is never a file to copy onto.
    if (ctx.style.endsWithSeparator(dst)) {
        return fail(ctx, EISDIR);
    }
    if (sourceError != 0) {
        return fail(ctx, sourceError);
    }
    if (S_ISDIR(source.mode)) {
        return fail(ctx, EISDIR);
    }
    // FIFOs, sockets and devices hold no file to back up, and opening one can block or act.
    if (isSpecial(source.mode)) {
        return fail(ctx, ENOTSUP);
    }

    const std::string tempPath = temporaryPathFor(ctx.style, dst);
    const std::string tempLocal = platform::entrySystemPath(tempPath);
    std::optional<TemporaryFile> temp;
    if (S_ISLNK(source.mode)) {
        if (!copyLink(ctx, srcLocal, tempLocal)) {
            return false;
        }
        temp.emplace(tempLocal);
        platform::setLastWriteTime(tempPath, source.lastWrite);
    } else if (!copyRegular(ctx, display, srcLocal, source, tempLocal, temp, bufferSize)) {
        return false;
    }
    display.rest();
    ctx.host.pumpEvents();

    if (const int error = platform::replaceFile(tempPath, dst); error != 0) {
        return fail(ctx, error);
    }
    temp->keep();
    return true;
}

void CopyFileTimes(const std::string& src, const std::string& dst) {
    if (const auto source = platform::readFileTimes(src)) {
        platform::setLastWriteTime(dst, source->lastWrite);
    }
}

void SetCompressionState(const std::string& src, const std::string& dst, CompressionMode mode) {
    switch (mode) {
        case CompressionMode::CompressFile:
        case CompressionMode::CompressFolder:
            platform::setCompressed(dst, true);
            return;
        case CompressionMode::MirrorFile:
        case CompressionMode::MirrorFolder: {
            const auto source = platform::readAttributes(src);
            const auto target = platform::readAttributes(dst);
            if (!source || !target) {
                return;
            }
            const bool sourceCompressed = (*source & platform::kAttrCompressed) != 0;
            const bool targetCompressed = (*target & platform::kAttrCompressed) != 0;
            if (sourceCompressed != targetCompressed) {
                platform::setCompressed(dst, !targetCompressed);
            }
            return;
        }
    }
}

}  // namespace kasaneru
