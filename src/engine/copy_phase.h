#pragma once

#include <string>

#include "engine/due_files.h"

namespace kasaneru {

// Copies every pair of the lists; returns false when cancellation ended the phase.
bool RunCopyPhase(EngineContext& ctx, const OptionSnapshot& snapshot,
                  const std::string& destinationRoot, const CopyLists& lists);

}  // namespace kasaneru
