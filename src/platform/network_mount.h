#pragma once

#include <string>

namespace kasaneru::platform {

// Unmounts the desktop's (GVfs) mount of //server/share, the kind of mount the program makes.
// Kernel (cifs) mounts belong to the system and are left alone. Returns 0 when unmounted, else an
// errno value (ENOENT when nothing of the kind is mounted or the tool is missing).
int unmountNetworkShare(const std::string& networkPath);

}  // namespace kasaneru::platform
