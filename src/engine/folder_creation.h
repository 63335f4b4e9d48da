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
// equal to LastMetadataFolder, or processed before during this source item, counts as done; the
// source folder itself is processed only when its parent counted as done or had its times
// written.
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

// The same for a destination folder, remembered for the rest of the source item: once found or
// made, a folder is not looked at again for the next files in it.
bool DestinationFolderExists(EngineContext& ctx, const std::string& folder);

// A source item's memo of its destination folders: which exist and which had their metadata
// applied. Forget it at the start of each source item, since folders may be made or removed
// between two of them; a new destination root starts a new memo by itself.
void ForgetDestinationFolders(RunState& state);

// Files copied into a folder after its metadata was applied move its last write time. At the end
// of a source item this writes the folder times again, by the same rule, to every folder the
// item gave metadata to, and forgets the memo.
void FinishFolderMetadata(EngineContext& ctx);

}  // namespace kasaneru
