/*
 * Gives the Linux and Windows path spellings as two implementations of PathStyle, each held in a
 * function-local static and handed out by reference. The shared base-class helpers work only
 * through the virtual separator, isRoot and rootPrefixLength, so they behave correctly for either
 * style. Network paths split at the separator after the share name in both styles. Local Linux
 * drive parts come from volumeRootOf, while local Windows ones are simply the leading drive-letter
 * characters. nativePathStyle always returns the Linux style.
 */
#include "platform/path_style.h"

#include <optional>

#include "platform/volumes.h"

namespace kasaneru::platform {
namespace {

// The end of the share name in a network path that starts with two separators: the position of
// the separator after the share, or the path's length.
std::size_t networkDriveEnd(std::string_view path, char separator) {
    // The search starts at 2 to skip the two leading separators: "//srv/share/dir" gives serverEnd
    // 5 and result 11, so the drive part is "//srv/share"; "//srv" gives its whole length.
    const std::size_t serverEnd = path.find(separator, 2);
    if (serverEnd == std::string_view::npos) {
        return path.size();
    }
    const std::size_t shareEnd = path.find(separator, serverEnd + 1);
    return shareEnd == std::string_view::npos ? path.size() : shareEnd;
}

class LinuxPathStyle final : public PathStyle {
public:
    char separator() const override { return '/'; }

    bool isNetworkPath(std::string_view path) const override {
        // "///x" is an ordinary absolute path to the system, not a network one.
        return path.size() > 2 && path[0] == '/' && path[1] == '/' && path[2] != '/';
    }

    std::size_t rootPrefixLength(std::string_view path) const override {
        // Two characters for "//" of a network path, otherwise the single leading "/".
        return isNetworkPath(path) ? 2 : 1;
    }

    bool isRoot(std::string_view path) const override { return path == "/"; }

    std::string sourceDrivePrefix(std::string_view path) const override {
        return isNetworkPath(path) ? "/" : "";
    }

    std::string drivePart(std::string_view path) const override {
        if (isNetworkPath(path)) {
            return std::string(path.substr(0, networkDriveEnd(path, '/')));
        }
        // A path with no volume root gives "", and a root of "/" stays "/" because isRoot keeps
        // its separator.
        std::string root = volumeRootOf(std::string(path)).value_or(std::string());
        return withoutTrailingSeparator(root);
    }

    std::string driveRoot(std::string_view path) const override {
        if (isNetworkPath(path)) {
            // A network drive root is the share plus a separator, e.g. "//srv/share/".
            return withTrailingSeparator(drivePart(path));
        }
        return volumeRootOf(std::string(path)).value_or(std::string());
    }
};

class WindowsPathStyle final : public PathStyle {
public:
    char separator() const override { return '\\'; }

    bool isNetworkPath(std::string_view path) const override {
        // Unlike the Linux test, a third separator is not ruled out.
        return path.size() > 1 && path[0] == '\\' && path[1] == '\\';
    }

    std::size_t rootPrefixLength(std::string_view path) const override {
        return isNetworkPath(path) ? 2 : 3;
    }

    bool isRoot(std::string_view path) const override {
        // Any character is accepted as the drive letter; only the length, ':' and '\' are checked.
        return path.size() == 3 && path[1] == ':' && path[2] == '\\';
    }

    std::string sourceDrivePrefix(std::string_view path) const override {
        // A local Windows path is assumed to begin with a drive letter and colon, and those two
        // characters are returned ("C:").
        return isNetworkPath(path) ? "\\" : std::string(path.substr(0, 2));
    }

    std::string drivePart(std::string_view path) const override {
        if (isNetworkPath(path)) {
            return std::string(path.substr(0, networkDriveEnd(path, '\\')));
        }
        // substr clamps, so a path shorter than two characters comes back whole.
        return std::string(path.substr(0, 2));
    }

    std::string driveRoot(std::string_view path) const override {
        if (isNetworkPath(path)) {
            return withTrailingSeparator(drivePart(path));
        }
        // Gives "E:\" for "E:\Data"; like drivePart, it assumes a drive-letter path.
        return std::string(path.substr(0, 3));
    }
};

}  // namespace

bool PathStyle::endsWithSeparator(std::string_view path) const {
    return !path.empty() && path.back() == separator();
}

std::string PathStyle::withTrailingSeparator(std::string_view path) const {
    std::string out(path);
    // An empty path stays empty, and a separator is never doubled.
    if (!out.empty() && !endsWithSeparator(out)) {
        out += separator();
    }
    return out;
}

std::string PathStyle::withoutTrailingSeparator(std::string_view path) const {
    // Only one separator is removed ("a//" becomes "a/"), and a root such as "/" or "E:\" is left
    // whole so it does not become empty.
    if (endsWithSeparator(path) && !isRoot(path)) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::string PathStyle::folderPart(std::string_view path) const {
    const std::size_t last = path.rfind(separator());
    // The separator is kept: "/a/b.txt" gives "/a/", and "b.txt" gives "".
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string PathStyle::fileNamePart(std::string_view path) const {
    const std::size_t last = path.rfind(separator());
    // A path ending in a separator gives "", e.g. "/a/" gives "".
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string PathStyle::withoutRootPrefix(std::string_view path) const {
    const std::size_t prefix = rootPrefixLength(path);
    // A path no longer than its prefix gives "": "/" and "C:\" both give "", while "/home/u" gives
    // "home/u".
    return prefix >= path.size() ? std::string() : std::string(path.substr(prefix));
}

const PathStyle& linuxPathStyle() {
    // Constructed once on the first call; C++ makes that initialization safe when threads race to
    // it.
    static const LinuxPathStyle style;
    return style;
}

const PathStyle& windowsPathStyle() {
    static const WindowsPathStyle style;
    return style;
}

const PathStyle& nativePathStyle() {
    // The program runs on Linux, so the native style is the Linux one.
    return linuxPathStyle();
}

}  // namespace kasaneru::platform
