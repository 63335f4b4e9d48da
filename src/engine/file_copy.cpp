#include "engine/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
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
    if (::symlink(target.c_str(), tempLocal.c_str()) != 0) {
        return fail(ctx, errno);
    }
    return true;
}

// The data of a regular file, block by block, with the per-file bar and cancellation. Returns
// false when the copy ends early (LastCopyError says why; 0 when cancelled).
bool copyData(EngineContext& ctx, CopyDisplay& display, int in, int out, std::size_t bufferSize,
              std::uint64_t total) {
    const auto buffer = std::make_unique<char[]>(bufferSize);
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

// A regular file's data into a new temporary file, with the source's permission bits and the
// wanted compression. `temp` owns the temporary file from its creation on.
bool copyRegular(EngineContext& ctx, CopyDisplay& display, const std::string& srcLocal,
                 const std::string& tempLocal, std::optional<TemporaryFile>& temp, int bufferSize,
                 std::uint32_t sourceAttributes) {
    // Never follow a link that appeared meanwhile, and never block on a FIFO.
    Descriptor in(::open(srcLocal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid()) {
        return fail(ctx, errno);
    }
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) {
        return fail(ctx, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(ctx, S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP);
    }

    // Private until the source's permissions are applied at the end.
    Descriptor out(::open(tempLocal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR));
    if (!out.valid()) {
        return fail(ctx, errno);
    }
    temp.emplace(tempLocal);
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    // Compression is a per-file flag that only applies to data written after it is set.
    platform::setCompressed(tempLocal, wantsCompression(ctx.live, sourceAttributes));

    display.showBar();
    const auto total = static_cast<std::uint64_t>(st.st_size);
    if (!copyData(ctx, display, in.get(), out.get(), static_cast<std::size_t>(bufferSize), total)) {
        return false;
    }
    // The source's permission bits, without set-id bits that a copy made by root must not gain.
    if (::fchmod(out.get(), st.st_mode & 0777) != 0) {
        return fail(ctx, errno);
    }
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
    const std::optional<platform::DirEntry> entry = platform::findEntry(src);
    const int bufferSize =
        CopyBufferSize(ctx.state, entry ? static_cast<long long>(entry->size) : 0);
    if (!ctx.state.FixedBufferEnabled) {
        ctx.host.setDestinationCaption(std::string(kCaptionAtRest) + " " +
                                       ctx.style.fileNamePart(src) + " 処理中...");
    }

    // A folder entry is never a file to copy onto.
    if (ctx.style.endsWithSeparator(dst)) {
        return fail(ctx, EISDIR);
    }
    if (entry && entry->kind == platform::EntryKind::Directory) {
        return fail(ctx, EISDIR);
    }
    // FIFOs, sockets and devices hold no file to back up, and opening one can block or act.
    if (entry && entry->kind == platform::EntryKind::Special) {
        return fail(ctx, ENOTSUP);
    }

    const std::string tempPath = temporaryPathFor(ctx.style, dst);
    const std::string tempLocal = platform::entrySystemPath(tempPath);
    // A leftover of an interrupted copy must not stand in the way (or be a planted link).
    ::unlink(tempLocal.c_str());

    const std::string srcLocal = platform::entrySystemPath(src);
    const bool isLink = entry && entry->kind == platform::EntryKind::Symlink;
    std::optional<TemporaryFile> temp;
    if (isLink) {
        if (!copyLink(ctx, srcLocal, tempLocal)) {
            return false;
        }
        temp.emplace(tempLocal);
    } else {
        const std::uint32_t attributes = entry ? entry->attributes : 0;
        if (!copyRegular(ctx, display, srcLocal, tempLocal, temp, bufferSize, attributes)) {
            return false;
        }
    }
    display.rest();
    ctx.host.pumpEvents();

    CopyFileTimes(src, tempPath);
    if (!isLink) {
        platform::writeAttributes(tempPath, (entry ? entry->attributes : 0) & kLowWord);
    }
    if (const int error = platform::replaceFile(tempPath, dst); error != 0) {
        return fail(ctx, error);
    }
    temp->keep();
    return true;
}

void CopyFileTimes(const std::string& src, const std::string& dst) {
    const auto source = platform::readFileTimes(src);
    if (!source) {
        return;
    }
    const auto target = platform::readFileTimes(dst);
    if (!target) {
        return;
    }
    platform::setFileTimes(dst, target->lastAccess, source->lastWrite);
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
