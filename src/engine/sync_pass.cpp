#include "engine/sync_pass.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/destination_paths.h"
#include "engine/engine_lines.h"
#include "engine/file_copy.h"
#include "engine/progress.h"
#include "platform/dir_search.h"
#include "platform/file_attributes.h"

namespace kasaneru {
namespace {

bool IsFileLike(platform::EntryKind kind) {
    return kind == platform::EntryKind::File || kind == platform::EntryKind::Symlink;
}

bool IsExistingFolder(const std::string& path) {
    const std::optional<platform::DirEntry> entry = platform::findEntry(path, nullptr, false);
    return entry && entry->kind == platform::EntryKind::Directory;
}

// A temporary copy left behind by an interrupted run; it may carry the source's read-only bit.
void RemoveLeftoverCopy(const std::string& path) {
    if (platform::deleteFile(path) == EACCES) {
        platform::writeAttributes(path, platform::kAttrArchive);
        platform::deleteFile(path);
    }
}

// Moves a candidate below the deleted-files folder, its whole path below the drive recreated
// there. Failures are silent and leave the file where it is.
void MoveToDeletedFilesFolder(EngineContext& ctx, const std::string& entry) {
    const platform::PathStyle& style = ctx.style;
    const std::string folder = style.folderPart(ctx.live.DeletedFilesFolder + style.separator());
    const std::string target = MapBelowRoot(style, folder, entry);
    // A blank folder maps a file onto itself; "moving" it would delete the one copy there is.
    if (target == entry) {
        return;
    }
    if (ctx.dryRun != nullptr) {
        ctx.dryRun->moves.emplace_back(entry, target);
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(platform::entrySystemPath(style.folderPart(target)),
                                        ignored);
    if (!CopyOneFile(ctx, entry, target)) {
        return;
    }
    if (ctx.live.DeleteIgnoringAttributes) {
        platform::writeAttributes(entry, platform::kAttrArchive);
    }
    platform::deleteFile(entry);
}

// Deletes a candidate, asking first while the user wants to be asked. False when the user
// aborted the deletions of the pattern.
bool DeleteCandidate(EngineContext& ctx, const std::string& entry) {
    if (ctx.dryRun != nullptr) {
        ctx.dryRun->deletions.push_back(entry);
        return true;
    }
    // Archive only, so that read-only, hidden and system files can go too.
    if (ctx.live.DeleteIgnoringAttributes) {
        platform::writeAttributes(entry, platform::kAttrArchive);
    }
    if (ctx.live.ConfirmDeletions && ctx.state.AskBeforeDelete) {
        switch (ctx.host.askDeletion(entry + " を削除しますか?")) {
            case DeleteAnswer::Yes:
                break;
            case DeleteAnswer::YesToAll:
                ctx.state.AskBeforeDelete = false;
                break;
            case DeleteAnswer::No:
                return true;
            case DeleteAnswer::Abort:
                LineDeletionsAborted(ctx);
                ctx.state.DeletionAborted = true;
                return false;
        }
    }
    const int error = platform::deleteFile(entry);
    if (error == 0) {
        LineFileDeleted(ctx, entry);
    } else {
        LineDeleteFailed(ctx, error, entry);
    }
    return true;
}

// Deepest first, so that a tree whose files were just deleted goes from the bottom up. A folder
// stays when its source counterpart exists or when it still holds anything.
void RemoveEmptyFolders(EngineContext& ctx, const std::string& destinationRoot,
                        const std::vector<std::string>& folders) {
    if (!ctx.live.DeleteEmptyFolders || folders.empty() || ctx.dryRun != nullptr) {
        return;
    }
    // The part below the root starts with the separator that ends the destination root.
    const std::size_t below = destinationRoot.empty() ? 0 : destinationRoot.size() - 1;
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        const std::string& folder = *it;
        const std::string source =
            ctx.state.SourceDrivePrefix + folder.substr(std::min(below, folder.size()));
        if (IsExistingFolder(source)) {
            continue;
        }
        platform::writeAttributes(folder, platform::kAttrArchive);
        std::error_code error;
        std::filesystem::remove(platform::entrySystemPath(folder), error);
        if (!error && !IsExistingFolder(folder)) {
            LineEmptyFolderRemoved(ctx, folder);
        }
    }
}

}  // namespace

void ListMirrorCandidates(EngineContext& ctx, const std::string& sourcePath,
                          const std::string& destinationRoot, MirrorCandidates& candidates) {
    const platform::PathStyle& style = ctx.style;
    ctx.state.SourceDrivePrefix = style.sourceDrivePrefix(sourcePath);
    if (ctx.live.KeepSourceFolderName) {
        // The source's own mapped path: for a single file that is the file's copy, which has
        // nothing below it, so such an item never deletes its neighbours.
        const std::string root = MapBelowRoot(style, destinationRoot, sourcePath);
        if (!ctx.state.CancelRequested) {
            ReportStatus(ctx, sourcePath, Phase::Listing);
        }
        if (style.endsWithSeparator(root)) {
            ListDestinationTree(ctx, candidates, root);
        }
        return;
    }
    // The whole destination, once per pattern, at its first source item.
    if (ctx.state.MirrorListPending) {
        ctx.state.MirrorListPending = false;
        if (!ctx.state.CancelRequested) {
            ReportStatus(ctx, sourcePath, Phase::Listing);
        }
        ListDestinationTree(ctx, candidates, destinationRoot);
    }
}

void ListDestinationTree(EngineContext& ctx, MirrorCandidates& candidates,
                         const std::string& folder) {
    if (ctx.state.CancelRequested) {
        return;
    }
    // Collected first, so that the folder is closed again before its subfolders are listed. Only
    // names and kinds are needed: the names go back to back into one text.
    std::vector<std::pair<platform::EntryKind, std::size_t>> entries;  // kind, end of the name
    std::string names;
    platform::listNames(folder, [&](const platform::NameEntry& entry) {
        names += entry.name;
        entries.emplace_back(entry.kind, names.size());
        return true;
    });
    const char separator = ctx.style.separator();
    const std::uint32_t listed = entries.empty() ? 0 : candidates.addFolder(folder);
    std::string path = folder;
    std::size_t start = 0;
    for (const auto& [kind, end] : entries) {
        ctx.host.pumpEvents();
        const std::string_view name = std::string_view(names).substr(start, end - start);
        start = end;
        path.resize(folder.size());
        path += name;
        if (kind == platform::EntryKind::Directory) {
            if (!name.starts_with('.')) {
                candidates.append(listed, name, std::string_view(&separator, 1));
                path += separator;
                ListDestinationTree(ctx, candidates, path);
            }
        } else if (IsFileLike(kind)) {
            if (IsTempCopyName(name)) {
                if (ctx.dryRun == nullptr) {
                    RemoveLeftoverCopy(path);
                }
            } else {
                candidates.append(listed, name);
            }
        }
    }
}

bool RunSyncPass(EngineContext& ctx, const std::string& destinationRoot,
                 const MirrorCandidates& candidates) {
    if (candidates.empty() || ctx.state.DeletionAborted) {
        return true;
    }
    std::vector<std::string> emptyFolderCandidates;
    for (const std::string& entry : candidates.entries()) {
        if (ctx.state.CancelRequested) {
            return false;
        }
        // Only the kind matters here.
        const std::optional<platform::DirEntry> found = platform::findEntry(entry, nullptr, false);
        if (!found) {
            continue;
        }
        if (found->kind == platform::EntryKind::Directory) {
            if (ctx.live.DeleteEmptyFolders) {
                emptyFolderCandidates.push_back(entry);
            }
            continue;
        }
        // A listed folder is never taken for a file, whatever took its place since.
        if (!IsFileLike(found->kind) || ctx.style.endsWithSeparator(entry)) {
            continue;
        }
        if (ctx.live.MoveDeletedFiles) {
            MoveToDeletedFilesFolder(ctx, entry);
        } else if (!DeleteCandidate(ctx, entry)) {
            return false;
        }
    }
    RemoveEmptyFolders(ctx, destinationRoot, emptyFolderCandidates);
    return true;
}

}  // namespace kasaneru
