#pragma once

#include <string>

#include "engine/engine_context.h"

namespace kasaneru {

// Creates the missing folders of dst's folder top-down (paired with src's folders) and applies
// the source folders' metadata to them.
void EnsureDestinationFolders(EngineContext& ctx, const std::string& destinationRoot,
                              const std::string& dst, const std::string& src);

bool CreateFolderChain(EngineContext& ctx, const std::string& destinationFolder,
                       const std::string& sourceFolder);
bool CreateOneFolder(EngineContext& ctx, const std::string& destinationFolder,
                     const std::string& sourceFolder);

void ApplyFolderMetadata(EngineContext& ctx, const std::string& destinationRoot,
                         const std::string& destinationFolder, const std::string& sourceFolder);
bool SetFolderMetadata(const std::string& sourceFolder, const std::string& destinationFolder);

}  // namespace kasaneru
