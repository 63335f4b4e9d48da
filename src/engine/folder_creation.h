#pragma once

#include <string>

#include "engine/engine_context.h"
#include "platform/file_times.h"

namespace kasaneru {

// Creates the missing folders of dst's folder top-down (paired with src's folders) and applies
// the source folders' metadata to them. Does nothing during a dry run.
void EnsureDestinationFolders(EngineContext& ctx, const std::string& destinationRoot,
                              const std::string& dst, const std::string& src);

// Creates the missing folders of a destination folder from the top down and stops at the first
// that cannot be made. The deepest folder is paired with `sourceFolder`, every one above it with
// that folder's parent (for the compression state). True when the folder exists at the end.
bool CreateFolderChain(EngineContext& ctx, const std::string& destinationFolder,
                       const std::string& sourceFolder);
// Makes one folder and writes the "フォルダ作成...　" line when it was made; mirrors the source
// folder's compression either way. Silent on failure; true when made.
bool CreateOneFolder(EngineContext& ctx, const std::string& destinationFolder,
                     const std::string& sourceFolder);

// Carries the metadata of the source folder and its parent to their folders mapped below the
// destination root, parent first, one call per level of the destination folder. A mapped folder
// equal to LastMetadataFolder counts as done; the source folder itself is processed only when
// its parent counted as done or had its times written.
void ApplyFolderMetadata(EngineContext& ctx, const std::string& destinationRoot,
                         const std::string& destinationFolder, const std::string& sourceFolder);
// Attributes (hidden and system together become system; a recycle-bin folder gets none),
// times when FolderTimesDiffer, compression. Silent on failure; true when times were written.
bool SetFolderMetadata(const std::string& sourceFolder, const std::string& destinationFolder);

// Whether a destination folder's times are replaced: both 32-bit halves of the creation times
// and both halves of the last write times differ.
bool FolderTimesDiffer(const platform::FileTimes& source, const platform::FileTimes& target);

// Whether a path is an existing folder (a link to one counts).
bool FolderExists(const std::string& path);

}  // namespace kasaneru
