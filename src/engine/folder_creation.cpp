#include "engine/folder_creation.h"

#include <sys/stat.h>
#include <cstdint>
#include <unordered_set>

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

// Whether a destination folder (without its trailing separator) exists; a folder found once
// is taken as there for the rest of the source item, so its next files need no look.
bool exists(EngineContext& ctx, const std::string& folder) {
    std::unordered_set<std::string>& known = ctx.state.DestinationFolders.existing;
    if (known.count(folder) != 0) {
        return true;
    }
    struct stat st {};
    if (::stat(platform::entrySystemPath(folder).c_str(), &st) != 0) {
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        known.insert(folder);
    }
    return true;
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
    // A folder already processed for an earlier file of this source item counts as done too:
    // the walk up alternates between a folder and its parent, and would process both per file.
    DestinationFolderMemo& memo = ctx.state.DestinationFolders;
    if (!memo.metadataApplied.insert(style.withoutTrailingSeparator(mapped)).second) {
        return true;
    }
    ctx.state.LastMetadataFolder = mapped;
    memo.applications.emplace_back(sourceFolder, mapped);
    return SetFolderMetadata(sourceFolder, mapped);
}

// The time part of the folder metadata: the source folder's times when the rule says so.
bool copyFolderTimes(const std::string& source, const std::string& target) {
    const auto sourceTimes = platform::readFileTimes(source);
    const auto targetTimes = platform::readFileTimes(target);
    if (sourceTimes && targetTimes && FolderTimesDiffer(*sourceTimes, *targetTimes)) {
        return platform::setFileTimes(target, sourceTimes->lastAccess, sourceTimes->lastWrite) == 0;
    }
    return false;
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

bool DestinationFolderExists(EngineContext& ctx, const std::string& folder) {
    const std::string key = ctx.style.withoutTrailingSeparator(folder);
    std::unordered_set<std::string>& known = ctx.state.DestinationFolders.existing;
    if (known.count(key) != 0) {
        return true;
    }
    if (!FolderExists(key)) {
        return false;
    }
    known.insert(key);
    return true;
}

void ForgetDestinationFolders(RunState& state) {
    state.DestinationFolders = DestinationFolderMemo{};
}

void FinishFolderMetadata(EngineContext& ctx) {
    // Deepest first, although on this system a folder's times do not move when its subfolders'
    // times are set.
    const platform::PathStyle& style = ctx.style;
    const auto& applications = ctx.state.DestinationFolders.applications;
    for (auto it = applications.rbegin(); it != applications.rend(); ++it) {
        copyFolderTimes(style.withTrailingSeparator(it->first),
                        style.withTrailingSeparator(it->second));
    }
    ForgetDestinationFolders(ctx.state);
}

void EnsureDestinationFolders(EngineContext& ctx, const std::string& destinationRoot,
                              const std::string& dst, const std::string& src) {
    if (ctx.dryRun != nullptr) {
        return;
    }
    if (ctx.state.DestinationFolders.root != destinationRoot) {
        FinishFolderMetadata(ctx);
        ctx.state.DestinationFolders.root = destinationRoot;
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
    if (isWalkTop(style, folder) || exists(ctx, folder)) {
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
        ctx.state.DestinationFolders.existing.insert(
            style.withoutTrailingSeparator(destinationFolder));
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
    const bool written = copyFolderTimes(source, target);
    if (const auto attributes = platform::readAttributes(source)) {
        platform::writeAttributes(target, folderAttributeWord(source, *attributes));
    }
    SetCompressionState(source, target, CompressionMode::MirrorFolder);
    return written;
}

}  // namespace kasaneru
