#pragma once

#include <string>

#include "platform/path_style.h"

namespace kasaneru {

// The destination path with a separator appended unless it is a root.
std::string DestinationRoot(const platform::PathStyle& style, const std::string& destination);

// `root` + `path` without its root prefix: the whole path below the drive (or below the two
// leading separators of a network path) recreated under `root`.
std::string MapBelowRoot(const platform::PathStyle& style, const std::string& root,
                         const std::string& path);

// The folder that receives the entries of one walk level: with the source folder name kept,
// the level's folder part mapped below the root; otherwise the level's base destination.
std::string DestinationDir(const platform::PathStyle& style, bool keepSourceFolderName,
                           const std::string& destinationRoot, const std::string& levelSource,
                           const std::string& levelBase);

}  // namespace kasaneru
