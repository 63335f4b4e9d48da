/*
 * Maps SMB network paths of the form "//server/share/rest" to the local folder that reaches them,
 * and maps local paths back to that form. splitNetworkPath does the parsing. resolveNetworkPath
 * first looks for the cifs/smb3 mount-table entry whose source is the longest component prefix of
 * the path. Failing that, it looks for a directory listed under the session's GVfs folder.
 * universalNameOf goes the other way: it uses the SMB mount holding the path, or parses the name
 * of the GVfs folder the path lies in. The one-argument overloads read the live mount table and
 * runtime folder, while the three-argument ones take them as inputs.
 */
#include "platform/network_paths.h"

#include "platform/gvfs_folder_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kasaneru::platform {
namespace {

// Server and share names are compared the way the SMB server does: without regard to ASCII case.
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Builds the folder name GVfs would list for a share without a login name; the names in it are
// compared exactly with the listed names, so they are lowered first.
std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = asciiLower(c);
    }
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// Only these two kernel filesystem types count as SMB mounts; every other entry, including FUSE
// ones, is passed over.
bool isSmbMount(const MountEntry& mount) {
    return mount.fsType == "cifs" || mount.fsType == "smb3";
}

// Length of `prefix` when it leads `path` up to a component boundary, 0 otherwise.
std::size_t componentPrefixLength(std::string_view path, std::string_view prefix, bool ignoreCase) {
    // Trailing separators are dropped but a lone "/" is kept, so a root mount point still matches
    // every absolute path.
    while (prefix.size() > 1 && prefix.back() == '/') {
        prefix.remove_suffix(1);
    }
    if (prefix.empty() || path.size() < prefix.size()) {
        return 0;
    }
    const std::string_view head = path.substr(0, prefix.size());
    if (ignoreCase ? !equalsIgnoringCase(head, prefix) : head != prefix) {
        return 0;
    }
    // The match must end on a component boundary: "//srv/share/a" against "//SRV/share" gives 11
    // (path[11] is '/'), but "//srv/shares" against "//srv/share" gives 0.
    if (path.size() == prefix.size() || prefix.back() == '/' || path[prefix.size()] == '/') {
        return prefix.size();
    }
    return 0;
}

// `base` followed by the rest of a path ("" or starting with "/").
std::string joinRest(std::string_view base, std::string_view rest) {
    // For base "/" the rest is returned alone, so "/" + "/a" gives "/a" and not "//a", which would
    // read as a network path.
    while (base.size() > 1 && base.back() == '/') {
        base.remove_suffix(1);
    }
    if (base == "/") {
        return rest.empty() ? std::string("/") : std::string(rest);
    }
    return std::string(base) + std::string(rest);
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string gvfsFolderOf(const std::string& runtimeDir) {
    std::string folder = runtimeDir;
    // Adds a separator only when needed, so "/run/user/1000" and "/run/user/1000/" both give
    // "/run/user/1000/gvfs".
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder + "gvfs";
}

std::optional<std::string> gvfsFolderFor(const NetworkPath& target, const std::string& runtimeDir) {
    // An empty runtime folder (see defaultRuntimeDir) means there is no GVfs view to search.
    if (runtimeDir.empty()) {
        return std::nullopt;
    }
    // Only what the folder lists counts: the kernel keeps a looked-up name alive for a while
    // after GVfs unmounted it, so testing a guessed name would find a share that is gone.
    const std::string gvfs = gvfsFolderOf(runtimeDir);
    const std::string plain =
        "smb-share:server=" + asciiLower(target.server) + ",share=" + asciiLower(target.share);
    std::optional<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(gvfs, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::optional<GvfsFolderName> share = parseGvfsFolderName(name);
        // Entries that do not parse as share folders, that name another server or share (ASCII
        // case ignored), or that are not directories are passed over.
        if (!share || !equalsIgnoringCase(share->server, target.server) ||
            !equalsIgnoringCase(share->share, target.share) || !isDirectory(it->path().string())) {
            continue;
        }
        // Of several mounts of the share (one per login name), the one without a name is taken
        // first.
        if (name == plain) {
            return it->path().string();
        }
        // Otherwise the first match in directory order is kept, in case no plain one turns up
        // later.
        if (!found) {
            found = it->path().string();
        }
    }
    return found;
}

// The runtime folder of the user's session, where GVfs keeps its FUSE view.
std::string defaultRuntimeDir() {
    // The fallback is used only when it is an existing directory; otherwise the empty result makes
    // the GVfs lookups give nullopt.
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    const std::string fallback = "/run/user/" + std::to_string(::getuid());
    return isDirectory(fallback) ? fallback : std::string();
}

}  // namespace

std::optional<NetworkPath> splitNetworkPath(const std::string& path) {
    // Needs two leading slashes and a non-slash third character, so the server name is never empty
    // and "///x" stays a local path.
    if (path.size() < 3 || path[0] != '/' || path[1] != '/' || path[2] == '/') {
        return std::nullopt;
    }
    const std::size_t serverEnd = path.find('/', 2);
    if (serverEnd == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t shareStart = serverEnd + 1;
    const std::size_t shareEnd = path.find('/', shareStart);
    NetworkPath result;
    result.server = path.substr(2, serverEnd - 2);
    result.share = path.substr(
        shareStart, shareEnd == std::string::npos ? std::string::npos : shareEnd - shareStart);
    if (result.share.empty()) {
        return std::nullopt;
    }
    // Leading slashes of the rest are skipped: "//srv/share//a/b" gives rest "a/b", and
    // "//srv/share/" gives an empty rest; "//srv" and "//srv/" give nullopt.
    if (shareEnd != std::string::npos) {
        const std::size_t restStart = path.find_first_not_of('/', shareEnd);
        if (restStart != std::string::npos) {
            result.rest = path.substr(restStart);
        }
    }
    return result;
}

std::optional<std::string> resolveNetworkPath(const std::string& path, const MountTable& mounts,
                                              const std::string& runtimeDir) {
    const std::optional<NetworkPath> parts = splitNetworkPath(path);
    if (!parts) {
        return std::nullopt;
    }
    // The mount of the deepest share folder wins (a cifs mount may start below the share); of
    // several mounts on the same source the last one made is the visible one.
    const MountEntry* best = nullptr;
    std::size_t bestLength = 0;
    for (const MountEntry& mount : mounts) {
        // A mount counts only when its own source is a network path.
        if (!isSmbMount(mount) || !splitNetworkPath(mount.source)) {
            continue;
        }
        const std::size_t length = componentPrefixLength(path, mount.source, true);
        // With ">=", an entry of equal length later in the table replaces an earlier one.
        if (length > 0 && length >= bestLength) {
            best = &mount;
            bestLength = length;
        }
    }
    if (best != nullptr) {
        // The remainder starts at '/' or is empty because the prefix ends on a boundary:
        // "//srv/share/a" with source "//srv/share" mounted at "/mnt/s" gives "/mnt/s/a".
        return joinRest(best->mountPoint, std::string_view(path).substr(bestLength));
    }

    const std::optional<std::string> gvfs = gvfsFolderFor(*parts, runtimeDir);
    if (!gvfs) {
        return std::nullopt;
    }
    // Server and share are substrings of the path as spelled, so this root has exactly the length
    // of the path's prefix and the substring below is "" or starts with '/'.
    const std::string shareRoot = "//" + parts->server + "/" + parts->share;
    return joinRest(*gvfs, std::string_view(path).substr(shareRoot.size()));
}

std::optional<std::string> resolveNetworkPath(const std::string& path) {
    // Checked first so a path that is not a network path never causes the mount table to be read.
    if (!splitNetworkPath(path)) {
        return std::nullopt;
    }
    return resolveNetworkPath(path, readMountTable(), defaultRuntimeDir());
}

std::string localPathOf(const std::string& path) {
    // Only paths starting with "//" are looked up; any other path is returned as it stands, and so
    // is a network path that does not resolve.
    if (path.size() < 2 || path[0] != '/' || path[1] != '/') {
        return path;
    }
    std::optional<std::string> local = resolveNetworkPath(path);
    return local ? *local : path;
}

std::optional<std::string> universalNameOf(const std::string& path, const MountTable& mounts,
                                           const std::string& runtimeDir) {
    // Only absolute local paths qualify; a network path has no universal name of its own.
    if (path.empty() || path[0] != '/' || splitNetworkPath(path)) {
        return std::nullopt;
    }
    if (const MountEntry* mount = mountHolding(mounts, path);
        mount != nullptr && isSmbMount(*mount) && splitNetworkPath(mount->source)) {
        // Mount points are matched exactly, unlike network sources, which are matched ignoring
        // case.
        const std::size_t length = componentPrefixLength(path, mount->mountPoint, false);
        std::string_view rest = std::string_view(path).substr(length);
        // Under a root mount the prefix length is 1, so the rest loses its slash; one is put back,
        // so "/a" on a root mount of "//srv/share" gives "//srv/share/a".
        if (mount->mountPoint == "/" && !rest.empty() && rest[0] != '/') {
            return joinRest(mount->source, "/" + std::string(rest));
        }
        return joinRest(mount->source, rest);
    }

    if (runtimeDir.empty()) {
        return std::nullopt;
    }
    const std::string gvfs = gvfsFolderOf(runtimeDir);
    // The path must lie below "<runtime>/gvfs/" with at least one character after that separator;
    // the folder itself and "gvfs/" alone give nullopt.
    if (componentPrefixLength(path, gvfs, false) == 0 || path.size() <= gvfs.size() + 1) {
        return std::nullopt;
    }
    const std::string_view inside = std::string_view(path).substr(gvfs.size() + 1);
    const std::size_t slash = inside.find('/');
    const std::optional<GvfsFolderName> share = parseGvfsFolderName(inside.substr(0, slash));
    if (!share) {
        return std::nullopt;
    }
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : inside.substr(slash);
    // The share root is rebuilt from the parsed folder name, and the part below that folder ("" or
    // "/x...") is appended.
    return joinRest("//" + share->server + "/" + share->share, rest);
}

std::optional<std::string> universalNameOf(const std::string& path) {
    // Reads the live mount table and the session's runtime folder on every call.
    return universalNameOf(path, readMountTable(), defaultRuntimeDir());
}

}  // namespace kasaneru::platform
