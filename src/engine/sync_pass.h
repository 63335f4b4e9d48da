#pragma once

#include <string>
#include <vector>

#include "engine/engine_context.h"
#include "engine/mirror_candidates.h"

namespace kasaneru {

// The listing step before the walk: fills the candidates from the destination (mapped source
// folder with the folder name kept; the whole destination once per pattern otherwise) and sets
// SourceDrivePrefix.
void ListMirrorCandidates(EngineContext& ctx, const std::string& sourcePath,
                          const std::string& destinationRoot, MirrorCandidates& candidates);

// Appends a folder's files and subfolders at all depths (dot-folders skipped).
void ListDestinationTree(EngineContext& ctx, MirrorCandidates& candidates, const std::string& folder);

// The file pass (delete or move what the source no longer has, with the deletion question) and
// then the empty-folder pass. Returns false when cancellation or an abort ended it.
bool RunSyncPass(EngineContext& ctx, const std::string& destinationRoot,
                 const MirrorCandidates& candidates);

}  // namespace kasaneru
