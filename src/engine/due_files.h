#pragma once

#include <cstdint>
#include <string>

#include "engine/copy_lists.h"
#include "engine/engine_context.h"
#include "engine/mirror_candidates.h"
#include "engine/option_snapshot.h"
#include "platform/dir_search.h"

namespace kasaneru {

// Whether a source file is due for an existing destination entry (`destination` is nullptr when
// the destination's search failed). Times are packed local stamps compared as signed numbers.
bool IsDue(const platform::DirEntry& source, const platform::DirEntry* destination, Compare mode,
           const OptionSet& live);

// The file name in the chosen case (ASCII letters only; other characters keep theirs).
std::string ConvertNameCase(Case nameCase, const std::string& name);

// One level of the walk and everything below it.
struct WalkLevel {
    std::string source;  // a folder path with its separator, or a single file
    std::string base;    // the level's base destination
};
void CollectDueFiles(EngineContext& ctx, const OptionSnapshot& snapshot,
                     const std::string& destinationRoot, const WalkLevel& level, CopyLists& lists,
                     MirrorCandidates& candidates, bool& sourceUnreadable);

}  // namespace kasaneru
