#include "engine/destination_paths.h"

namespace kasaneru {

std::string DestinationRoot(const platform::PathStyle& style, const std::string& destination) {
    // Destinations are stored without a trailing separator, except a root, which has one.
    return style.isRoot(destination) ? destination : style.withTrailingSeparator(destination);
}

std::string MapBelowRoot(const platform::PathStyle& style, const std::string& root,
                         const std::string& path) {
    return root + style.withoutRootPrefix(path);
}

std::string DestinationDir(const platform::PathStyle& style, bool keepSourceFolderName,
                           const std::string& destinationRoot, const std::string& levelSource,
                           const std::string& levelBase) {
    if (!keepSourceFolderName) {
        return levelBase;
    }
    // The folder part of a folder level (ending in the separator) is the level itself; of a
    // single-file source, the folder holding it.
    return MapBelowRoot(style, destinationRoot, style.folderPart(levelSource));
}

}  // namespace kasaneru
