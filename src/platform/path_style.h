#pragma once

#include <string>
#include <string_view>

namespace kasaneru::platform {

// How one operating system spells paths: separator, root prefixes, network paths, drive parts.
// The engine and the run never spell a separator or a prefix length themselves; they ask here.
//
// Linux: "/home/u/Data/" is a local path with a one-character root prefix; "//server/share/dir" is
// a network path with a two-character prefix. Windows: "C:\Data\" has the three-character prefix
// "C:\"; "\\server\share\dir" the two-character prefix "\\".
class PathStyle {
public:
    virtual ~PathStyle() = default;

    virtual char separator() const = 0;

    // True for a network path ("//server/share/..." or "\\server\share\...").
    virtual bool isNetworkPath(std::string_view path) const = 0;

    // Characters dropped when a path is mapped below another folder: 2 for a network path,
    // otherwise 1 on Linux ("/") and 3 on Windows ("C:\").
    virtual std::size_t rootPrefixLength(std::string_view path) const = 0;

    // True for a root that keeps its trailing separator when stored ("/" ; "E:\"). The drive
    // part of a network path ("//server/share") is not one: it is stored without a separator.
    virtual bool isRoot(std::string_view path) const = 0;

    // The prefix that turns a path relative to the root back into a full one when a
    // listing is compared with the source: "" for a local Linux path, "/" for a network one;
    // "C:" or "\" on Windows.
    virtual std::string sourceDrivePrefix(std::string_view path) const = 0;

    // The drive part of a path: "//server/share" for a network path; the volume root (mount point)
    // of a local Linux path without a trailing separator except "/" ("" when it has none);
    // "E:" on Windows.
    virtual std::string drivePart(std::string_view path) const = 0;

    // The root that free space, labels, drive types and the write test are asked of: the volume
    // root on Linux (empty when the path has none), the first three characters on Windows, and
    // the drive part plus a separator for network paths.
    virtual std::string driveRoot(std::string_view path) const = 0;

    bool endsWithSeparator(std::string_view path) const;
    // Appends the separator unless the path already ends in one (an empty path stays empty, so
    // a missing destination never turns into the root).
    std::string withTrailingSeparator(std::string_view path) const;
    // Removes one trailing separator unless the path is a root.
    std::string withoutTrailingSeparator(std::string_view path) const;
    // Up to and including the last separator ("" when there is none).
    std::string folderPart(std::string_view path) const;
    // After the last separator.
    std::string fileNamePart(std::string_view path) const;
    // The path with its root prefix dropped (rootPrefixLength characters).
    std::string withoutRootPrefix(std::string_view path) const;
};

const PathStyle& linuxPathStyle();
const PathStyle& windowsPathStyle();
// The style of the system the program runs on.
const PathStyle& nativePathStyle();

}  // namespace kasaneru::platform
