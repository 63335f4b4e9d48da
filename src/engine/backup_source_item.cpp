#include "engine/backup_source_item.h"

#include "engine/copy_phase.h"
#include "engine/destination_paths.h"
#include "engine/due_files.h"
#include "engine/folder_creation.h"
#include "engine/mirror_candidates.h"
#include "engine/progress.h"
#include "engine/sync_pass.h"

namespace kasaneru {

namespace {

// The listing, the walk, the copy phase and the mirror; returns early on a cancel.
void backUp(EngineContext& ctx, const std::string& sourcePath, const std::string& root,
            const OptionSnapshot& snapshot) {
    CopyLists lists;
    MirrorCandidates candidates;

    if (ctx.live.MirrorSource) {
        ListMirrorCandidates(ctx, sourcePath, root, candidates);
    }

    ReportStatus(ctx, sourcePath, Phase::Walk);
    bool sourceUnreadable = false;
    CollectDueFiles(ctx, snapshot, root, WalkLevel{sourcePath, root}, lists, candidates,
                    sourceUnreadable);
    if (ctx.state.CancelRequested) {
        return;
    }

    ReportStatus(ctx, sourcePath, Phase::Copy);
    if (!RunCopyPhase(ctx, snapshot, root, lists)) {
        return;
    }

    // A source that could not be read completely claimed too little: mirroring it would delete
    // backups of files that still exist.
    if (!ctx.state.DeletionAborted && !candidates.empty() && !sourceUnreadable) {
        RunSyncPass(ctx, root, candidates);
    }
}

}  // namespace

void BackupSourceItem(EngineContext& ctx, const std::string& sourcePath,
                      const std::string& destinationPath, const OptionSnapshot& snapshot,
                      int /*rowIndex: the phase lines read the path directly*/,
                      const EncryptSettings& /*encrypt: files are copied byte for byte*/) {
    // What this item learnt about its destination folders starts fresh: they may have changed
    // since the last run.
    ForgetDestinationFolders(ctx.state);
    backUp(ctx, sourcePath, DestinationRoot(ctx.style, destinationPath), snapshot);
    // Copying into a folder changes its time after the folder got its source's; put them back.
    FinishFolderMetadata(ctx);
}

}  // namespace kasaneru
