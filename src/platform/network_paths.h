#pragma once

#include <optional>
#include <string>

#include "platform/volumes.h"

namespace kasaneru::platform {

// "//server/share/rest" split into its parts; nullopt when the path is not a network path.
struct NetworkPath {
    std::string server;
    std::string share;
    std::string rest;  // without a leading separator; may be empty
};
std::optional<NetworkPath> splitNetworkPath(const std::string& path);

// Where a network path is reached locally: a cifs/smb3 mount whose source is //server/share
// (letter case ignored), else the GVfs folder $XDG_RUNTIME_DIR/gvfs/smb-share:server=S,share=H
// (lower case) when it exists. nullopt when neither reaches it.
std::optional<std::string> resolveNetworkPath(const std::string& path);
std::optional<std::string> resolveNetworkPath(const std::string& path, const MountTable& mounts,
                                              const std::string& runtimeDir);

// The path the system calls take: the resolved form of a network path, the path itself otherwise
// (an unreachable network path is returned unchanged and fails in the call that uses it).
std::string localPathOf(const std::string& path);

// A local path on a cifs/smb3 mount (or in a GVfs smb-share folder) expanded to its
// //server/share/rest form; nullopt for any other path.
std::optional<std::string> universalNameOf(const std::string& path);
std::optional<std::string> universalNameOf(const std::string& path, const MountTable& mounts,
                                           const std::string& runtimeDir);

}  // namespace kasaneru::platform
