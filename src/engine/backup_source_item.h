#pragma once

#include <string>

#include "engine/engine_context.h"
#include "engine/option_snapshot.h"

namespace kasaneru {

// Backs up one source item (a folder path ending in the separator, or a single file) into the
// destination: the destination listing when mirroring, the walk, the copy phase and the
// synchronisation pass. Failures become log lines; nothing is thrown but log-file errors.
void BackupSourceItem(EngineContext& ctx, const std::string& sourcePath,
                      const std::string& destinationPath, const OptionSnapshot& snapshot,
                      int rowIndex, const EncryptSettings& encrypt);

}  // namespace kasaneru
