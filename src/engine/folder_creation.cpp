#include "engine/folder_creation.h"

#include <sys/stat.h>
#include <cstdint>

#include "engine/destination_paths.h"
#include "engine/engine_lines.h"
#include "engine/file_copy.h"
#include "engine/mirror_candidates.h"
#include "platform/dir_search.h"
#include "platform/file_attributes.h"
#include "platform/file_times.h"

namespace kasaneru {

namespace {

// The folder of an entry: everything before its last separator.
std::string folderOf(const platform::PathStyle& style, const std::string& entry) {
    std::string folder = style.folderPart(entry);
    if (!folder.empty()) {
        folder.pop_back();
    }
    return folder;
}

// The walk up a destination folder stops at a root: no more than the root prefix, or a path
// that is its own folder part.
bool isWalkTop(const platform::PathStyle& style, const std::string& folder) {
    return folder.size() <= style.rootPrefixLength(folder) || style.folderPart(folder) == folder;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(platform::entrySystemPath(path).c_str(), &st) == 0;
}

bool containsIgnoringCase(const std::string& text, const std::string& part) {
    return FoldCase(text).find(FoldCase(part)) != std::string::npos;
}

std::uint32_t low32(std::int64_t value) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFull);
}
std::uint32_t high32(std::int64_t value) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32);
}
bool differInBothHalves(std::int64_t a, std::int64_t b) {
    return low32(a) != low32(b) && high32(a) != high32(b);
}

// The attribute word a destination folder gets from its source folder.
std::uint32_t folderAttributeWord(const std::string& sourceFolder, std::uint32_t attributes) {
    // The recycle bin's own folder keeps no attributes in a backup.
    if (containsIgnoringCase(sourceFolder, "RECYCLER") &&
        !containsIgnoringCase(sourceFolder, "System Volume Information")) {
        return 0;
    }
    std::uint32_t word = attributes & (platform::kAttrReadOnly | platform::kAttrHidden |
                                       platform::kAttrArchive | platform::kAttrSystem);
    const std::uint32_t hiddenSystem = platform::kAttrHidden | platform::kAttrSystem;
    if ((word & hiddenSystem) == hiddenSystem) {
        word &= ~platform::kAttrHidden;
    }
    return word;
}

// One level of the metadata walk and the levels above it, top down. Returns whether the level
// counted as done or had its times written, which lets the level below it be processed.
bool applyLevel(EngineContext& ctx, const std::string& destinationRoot,
                const std::string& destinationFolder, const std::string& sourceFolder) {
    const platform::PathStyle& style = ctx.style;
    const std::string level = style.withoutTrailingSeparator(destinationFolder);
    if (isWalkTop(style, level)) {
        return true;
    }
    if (!applyLevel(ctx, destinationRoot, style.folderPart(level),
                    style.folderPart(sourceFolder))) {
        return false;
    }
    const std::string mapped = MapBelowRoot(style, destinationRoot, sourceFolder);
    if (mapped == ctx.state.LastMetadataFolder) {
        return true;
    }
    ctx.state.LastMetadataFolder = mapped;
    return SetFolderMetadata(sourceFolder, mapped);
}

}  // namespace

bool FolderTimesDiffer(const platform::FileTimes& source, const platform::FileTimes& target) {
    return differInBothHalves(source.creation, target.creation) &&
           differInBothHalves(source.lastWrite, target.lastWrite);
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return ::stat(platform::entrySystemPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void EnsureDestinationFolders(EngineContext& ctx, const std::string& destinationRoot,
                              const std::string& dst, const std::string& src) {
    if (ctx.dryRun != nullptr) {
        return;
    }
    const std::string destinationFolder = folderOf(ctx.style, dst);
    const std::string sourceFolder = folderOf(ctx.style, src);
    CreateFolderChain(ctx, destinationFolder, sourceFolder);
    ApplyFolderMetadata(ctx, destinationRoot, destinationFolder, sourceFolder);
}

bool CreateFolderChain(EngineContext& ctx, const std::string& destinationFolder,
                       const std::string& sourceFolder) {
    const platform::PathStyle& style = ctx.style;
    const std::string folder = style.withoutTrailingSeparator(destinationFolder);
    if (isWalkTop(style, folder) || exists(folder)) {
        return true;
    }
    // Top-down: a folder is made only once its parent exists, and the first failure ends it.
    if (!CreateFolderChain(ctx, style.folderPart(folder), style.folderPart(sourceFolder))) {
        return false;
    }
    return CreateOneFolder(ctx, folder, sourceFolder);
}

bool CreateOneFolder(EngineContext& ctx, const std::string& destinationFolder,
                     const std::string& sourceFolder) {
    if (ctx.dryRun != nullptr) {
        return false;
    }
    const platform::PathStyle& style = ctx.style;
    const bool created = ::mkdir(platform::entrySystemPath(destinationFolder).c_str(), 0777) == 0;
    if (created) {
        LineFolderCreated(ctx, destinationFolder);
    }
    SetCompressionState(style.withTrailingSeparator(sourceFolder),
                        style.withTrailingSeparator(destinationFolder),
                        CompressionMode::MirrorFolder);
    return created;
}

void ApplyFolderMetadata(EngineContext& ctx, const std::string& destinationRoot,
                         const std::string& destinationFolder, const std::string& sourceFolder) {
    if (ctx.dryRun != nullptr) {
        return;
    }
    applyLevel(ctx, destinationRoot, destinationFolder, sourceFolder);
}

bool SetFolderMetadata(const std::string& sourceFolder, const std::string& destinationFolder) {
    const platform::PathStyle& style = platform::nativePathStyle();
    const std::string source = style.withTrailingSeparator(sourceFolder);
    const std::string target = style.withTrailingSeparator(destinationFolder);

    // The owner may set the times of a read-only folder here, so the attributes are written
    // once, after the times, rather than cleared first.
    const auto sourceTimes = platform::readFileTimes(source);
    const auto targetTimes = platform::readFileTimes(target);
    bool written = false;
    if (sourceTimes && targetTimes && FolderTimesDiffer(*sourceTimes, *targetTimes)) {
        written =
            platform::setFileTimes(target, sourceTimes->lastAccess, sourceTimes->lastWrite) == 0;
    }
    if (const auto attributes = platform::readAttributes(source)) {
        platform::writeAttributes(target, folderAttributeWord(source, *attributes));
    }
    SetCompressionState(source, target, CompressionMode::MirrorFolder);
    return written;
}

}  // namespace kasaneru
