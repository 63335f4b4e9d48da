#include "engine/copy_phase.h"

#include <cstdint>

#include "engine/engine_lines.h"
#include "engine/file_copy.h"
#include "engine/folder_creation.h"
#include "engine/mirror_candidates.h"
#include "engine/progress.h"
#include "platform/dir_search.h"
#include "platform/file_attributes.h"

namespace kasaneru {

namespace {

// The attribute word the converted attribute set gives a copy.
std::uint32_t convertedAttributes(const OptionSet& live) {
    std::uint32_t word = 0;
    if (live.SetReadOnly) {
        word |= platform::kAttrReadOnly;
    }
    if (live.SetArchive) {
        word |= platform::kAttrArchive;
    }
    if (live.SetHidden) {
        word |= platform::kAttrHidden;
    }
    if (live.SetSystem) {
        word |= platform::kAttrSystem;
    }
    return word;
}

// The folder of an entry without its final separator.
std::string folderOf(const platform::PathStyle& style, const std::string& entry) {
    std::string folder = style.folderPart(entry);
    if (!folder.empty()) {
        folder.pop_back();
    }
    return folder;
}

// A folder entry gets its folder when empty folders are copied, or when the next entry lies
// inside it. `next` is a buffer for the next entry's target.
bool wantsFolder(const OptionSet& live, const CopyLists& lists, std::size_t j,
                 const std::string& dst, std::string& next) {
    if (live.CopyEmptyFolders) {
        return true;
    }
    if (j + 1 >= lists.size()) {
        return false;
    }
    lists.targetAt(j + 1, next);
    return next.find(dst) != std::string::npos;
}

// Copies one file with the attribute options and the retry over a protected destination.
bool copyWithOptions(EngineContext& ctx, const OptionSnapshot& snapshot, const std::string& src,
                     const std::string& dst) {
    const OptionSet& live = ctx.live;
    bool copied = false;
    if (live.ConvertAttributes) {
        copied = CopyOneFile(ctx, src, dst);
        if (live.SetCompressed) {
            SetCompressionState(src, dst, CompressionMode::CompressFile);
        }
        platform::writeAttributes(dst, convertedAttributes(live));
    } else {
        copied = CopyOneFile(ctx, src, dst);
    }

    // A cancelled copy leaves the previous backup copy as it was; it is not retried, so that its
    // attributes are not touched either.
    const bool cancelled = !copied && ctx.state.LastCopyError == 0;
    if (!copied && !cancelled && snapshot.OverwriteIgnoringAttributes && platform::findEntry(dst)) {
        const auto sourceAttributes = platform::readAttributes(src);
        platform::writeAttributes(dst, platform::kAttrArchive);
        copied = CopyOneFile(ctx, src, dst);
        if (sourceAttributes) {
            platform::writeAttributes(dst, *sourceAttributes);
        }
    }
    return copied;
}

}  // namespace

bool RunCopyPhase(EngineContext& ctx, const OptionSnapshot& snapshot,
                  const std::string& destinationRoot, const CopyLists& lists) {
    const platform::PathStyle& style = ctx.style;
    // Buffers reused for every pair keep the loop free of allocations.
    std::string src;
    std::string dst;
    std::string next;
    for (std::size_t j = 0; j < lists.size(); ++j) {
        if (ctx.state.CancelRequested) {
            return false;
        }
        lists.sourceAt(j, src);
        lists.targetAt(j, dst);

        if (ctx.dryRun == nullptr && !DestinationFolderExists(ctx, folderOf(style, dst)) &&
            wantsFolder(ctx.live, lists, j, dst, next)) {
            EnsureDestinationFolders(ctx, destinationRoot, dst, src);
        }
        if (style.endsWithSeparator(dst)) {
            continue;
        }
        // A destination inside its own source never gets a file copied onto itself.
        if (EqualIgnoringCase(src, dst)) {
            continue;
        }
        StepProgress(ctx);

        if (ctx.dryRun != nullptr) {
            ctx.dryRun->copies.emplace_back(src, dst);
            continue;
        }
        EnsureDestinationFolders(ctx, destinationRoot, dst, src);

        // A failed copy leaves the previous copy in place: it replaces dst only when complete.
        if (copyWithOptions(ctx, snapshot, src, dst)) {
            LineFileCopied(ctx, snapshot.Easylog, src, dst);
            if (snapshot.CopyDelay > 0) {
                ctx.host.waitMilliseconds(snapshot.CopyDelay);
            }
            LogLineFileCopied(ctx, snapshot.Easylog, src, dst);
        } else if (ctx.state.LastCopyError != 0) {
            LineCopyFailed(ctx, ctx.state.LastCopyError, src, dst);
        }
    }
    return !ctx.state.CancelRequested;
}

}  // namespace kasaneru
