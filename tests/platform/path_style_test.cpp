/*
 * Tests the two path styles, Linux with / and Windows with \, through one PathStyle interface. It
 * covers classifying roots and network paths, splitting a path into folder and file name, adding
 * or removing a trailing separator, and finding the drive part. A local helper combines
 * folderPart, fileNamePart, withTrailingSeparator and withoutRootPrefix to place source files
 * under a destination, and a table checks it in both styles. The native style is the Linux one.
 * The Linux drive part of a local path is its mount point, found on the live file system.
 */
#include "platform/path_style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/mount_point.h"
#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

// Any letter other than 'W' picks the Linux style.
const PathStyle& styleNamed(char name) {
    return name == 'W' ? windowsPathStyle() : linuxPathStyle();
}

// prefix is the length of the root: 1 for "/", 2 for the leading pair of separators of a network
// path, and 3 for a Windows drive. The drive prefix counts 3 even when its separator is missing,
// as in "E:". A network path needs a server after exactly two separators, so "///tmp/x" and "//"
// are local. Only a bare root is a root; a share such as //server/share is not. The source drive
// prefix is the letter and colon for a Windows drive, one separator for a network path, and empty
// for a local Linux path.
TEST(PathStyle, ClassifiesPathsInBothStyles) {
    struct Case {
        char style;
        std::string path;
        bool network;
        std::size_t prefix;
        bool root;
        std::string sourceDrivePrefix;
    };
    const std::vector<Case> cases = {
        {'L', "/home/u/Data/", false, 1, false, ""},
        {'L', "/", false, 1, true, ""},
        {'L', "//server/share/dir", true, 2, false, "/"},
        {'L', "//server/share", true, 2, false, "/"},
        {'L', "///tmp/x", false, 1, false, ""},
        {'L', "//", false, 1, false, ""},
        {'W', "C:\\Data\\", false, 3, false, "C:"},
        {'W', "E:\\", false, 3, true, "E:"},
        {'W', "E:", false, 3, false, "E:"},
        {'W', "\\\\server\\share\\dir", true, 2, false, "\\"},
        {'W', "\\\\server\\share", true, 2, false, "\\"},
        {'W', "/", false, 3, false, "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.style) + " " + c.path);
        const PathStyle& style = styleNamed(c.style);
        EXPECT_EQ(style.isNetworkPath(c.path), c.network);
        EXPECT_EQ(style.rootPrefixLength(c.path), c.prefix);
        EXPECT_EQ(style.isRoot(c.path), c.root);
        EXPECT_EQ(style.sourceDrivePrefix(c.path), c.sourceDrivePrefix);
    }
    EXPECT_EQ(linuxPathStyle().separator(), '/');
    EXPECT_EQ(windowsPathStyle().separator(), '\\');
    EXPECT_EQ(&nativePathStyle(), &linuxPathStyle());
}

// endsWithSeparator is expected exactly when the path is nonempty and adding a separator leaves it
// unchanged. Removing the separator leaves roots such as "/" and "E:\\" as they are. In every
// case, the folder part followed by the file name gives the path back. In Windows style "/" is not
// a separator, so "C:/x" has no folder part and is all file name, yet withoutRootPrefix still
// strips its first three characters.
TEST(PathStyle, SplitsAndJoinsPathParts) {
    struct Case {
        char style;
        std::string path;
        std::string withTrailing;
        std::string withoutTrailing;
        std::string folder;
        std::string fileName;
        std::string withoutRoot;
    };
    const std::vector<Case> cases = {
        {'L', "/home/u/a.txt", "/home/u/a.txt/", "/home/u/a.txt", "/home/u/", "a.txt",
         "home/u/a.txt"},
        {'L', "/home/u/", "/home/u/", "/home/u", "/home/u/", "", "home/u/"},
        {'L', "/", "/", "/", "/", "", ""},
        {'L', "//srv/sh/", "//srv/sh/", "//srv/sh", "//srv/sh/", "", "srv/sh/"},
        {'L', "", "", "", "", "", ""},
        {'W', "C:\\A\\b.txt", "C:\\A\\b.txt\\", "C:\\A\\b.txt", "C:\\A\\", "b.txt", "A\\b.txt"},
        {'W', "E:\\Bk\\", "E:\\Bk\\", "E:\\Bk", "E:\\Bk\\", "", "Bk\\"},
        {'W', "E:\\", "E:\\", "E:\\", "E:\\", "", ""},
        {'W', "\\\\srv\\sh\\", "\\\\srv\\sh\\", "\\\\srv\\sh", "\\\\srv\\sh\\", "", "srv\\sh\\"},
        {'W', "C:/x", "C:/x\\", "C:/x", "", "C:/x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.style) + " " + c.path);
        const PathStyle& style = styleNamed(c.style);
        EXPECT_EQ(style.endsWithSeparator(c.path), c.withTrailing == c.path && !c.path.empty());
        EXPECT_EQ(style.withTrailingSeparator(c.path), c.withTrailing);
        EXPECT_EQ(style.withoutTrailingSeparator(c.path), c.withoutTrailing);
        EXPECT_EQ(style.folderPart(c.path), c.folder);
        EXPECT_EQ(style.fileNamePart(c.path), c.fileName);
        EXPECT_EQ(style.withoutRootPrefix(c.path), c.withoutRoot);
    }
}

// Where a source file lands in the destination: the destination gains a separator unless it is
// a root; with the source folder name kept, the file's folder is recreated below it without its
// root prefix, otherwise only the part below the source item is.
std::string mappedTarget(const PathStyle& style, const std::string& sourceItem,
                         const std::string& destination, bool keepSourceFolderName,
                         const std::string& file) {
    // Adding a separator to a root such as "E:\\" or "/" leaves it unchanged, so no doubled
    // separator appears.
    const std::string root = style.withTrailingSeparator(destination);
    const std::string level = style.folderPart(file);
    const std::string below = keepSourceFolderName
                                  ? style.withoutRootPrefix(level)
                                  : level.substr(style.folderPart(sourceItem).size());
    return root + below + style.fileNamePart(file);
}

// The source item is either a folder with a trailing separator or a single file. For a file, its
// folder part is its parent, so C:\\A\\x.txt without the kept name lands straight in E:\\Bk. With
// "/" as the destination and the name kept, /A/x.txt maps to itself.
TEST(PathStyle, MapsSourceFilesBelowTheDestination) {
    struct Case {
        char style;
        std::string sourceItem;
        std::string destination;
        bool keep;
        std::string file;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {'W', "C:\\A\\B\\", "E:\\Bk", true, "C:\\A\\B\\x.txt", "E:\\Bk\\A\\B\\x.txt"},
        {'W', "C:\\A\\B\\", "E:\\Bk", false, "C:\\A\\B\\x.txt", "E:\\Bk\\x.txt"},
        {'W', "C:\\A\\B\\", "E:\\Bk", false, "C:\\A\\B\\Sub\\y.txt", "E:\\Bk\\Sub\\y.txt"},
        {'W', "C:\\A\\B\\", "E:\\Bk", true, "C:\\A\\B\\Sub\\y.txt", "E:\\Bk\\A\\B\\Sub\\y.txt"},
        {'W', "C:\\Data\\Docs\\", "E:\\Backup", true, "C:\\Data\\Docs\\d.doc",
         "E:\\Backup\\Data\\Docs\\d.doc"},
        {'W', "\\\\server\\share\\Docs\\", "E:\\Backup", true, "\\\\server\\share\\Docs\\d.doc",
         "E:\\Backup\\server\\share\\Docs\\d.doc"},
        {'W', "C:\\A\\", "E:\\", true, "C:\\A\\x.txt", "E:\\A\\x.txt"},
        {'W', "C:\\A\\", "E:\\", false, "C:\\A\\x.txt", "E:\\x.txt"},
        {'W', "C:\\A\\x.txt", "E:\\Bk", true, "C:\\A\\x.txt", "E:\\Bk\\A\\x.txt"},
        {'W', "C:\\A\\x.txt", "E:\\Bk", false, "C:\\A\\x.txt", "E:\\Bk\\x.txt"},
        {'W', "C:\\A\\", "\\\\nas\\bk", true, "C:\\A\\x.txt", "\\\\nas\\bk\\A\\x.txt"},
        {'L', "/A/B/", "/media/u/Bk", true, "/A/B/x.txt", "/media/u/Bk/A/B/x.txt"},
        {'L', "/A/B/", "/media/u/Bk", false, "/A/B/x.txt", "/media/u/Bk/x.txt"},
        {'L', "/A/B/", "/media/u/Bk", false, "/A/B/Sub/y.txt", "/media/u/Bk/Sub/y.txt"},
        {'L', "/A/B/", "/media/u/Bk", true, "/A/B/Sub/y.txt", "/media/u/Bk/A/B/Sub/y.txt"},
        {'L', "/home/u/Docs/", "/media/u/Backup", true, "/home/u/Docs/d.odt",
         "/media/u/Backup/home/u/Docs/d.odt"},
        {'L', "//server/share/Docs/", "/media/u/Backup", true, "//server/share/Docs/d.odt",
         "/media/u/Backup/server/share/Docs/d.odt"},
        {'L', "/A/", "/", true, "/A/x.txt", "/A/x.txt"},
        {'L', "/A/", "/", false, "/A/x.txt", "/x.txt"},
        {'L', "/A/x.txt", "/media/u/Bk", true, "/A/x.txt", "/media/u/Bk/A/x.txt"},
        {'L', "/A/x.txt", "/media/u/Bk", false, "/A/x.txt", "/media/u/Bk/x.txt"},
        {'L', "/A/", "//nas/bk", true, "/A/x.txt", "//nas/bk/A/x.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " -> " + c.destination);
        EXPECT_EQ(mappedTarget(styleNamed(c.style), c.sourceItem, c.destination, c.keep, c.file),
                  c.expected);
    }
}

// In Windows style a local drive part is the letter and colon. In either style a network path's
// drive part is the //server/share part, and driveRoot adds one separator.
TEST(PathStyle, NetworkAndWindowsDriveParts) {
    struct Case {
        char style;
        std::string path;
        std::string drivePart;
        std::string driveRoot;
    };
    const std::vector<Case> cases = {
        {'W', "E:\\backup\\", "E:", "E:\\"},
        {'W', "E:\\", "E:", "E:\\"},
        {'W', "\\\\server\\share\\backup\\", "\\\\server\\share", "\\\\server\\share\\"},
        {'W', "\\\\server\\share", "\\\\server\\share", "\\\\server\\share\\"},
        {'L', "//server/share/backup/", "//server/share", "//server/share/"},
        {'L', "//server/share", "//server/share", "//server/share/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(styleNamed(c.style).drivePart(c.path), c.drivePart);
        EXPECT_EQ(styleNamed(c.style).driveRoot(c.path), c.driveRoot);
    }
}

// This test uses a real temporary folder, whose drive part must be the highest folder on the same
// device as found by the helper. The part "not-yet/file.txt" does not exist, yet the path still
// gives the mount point of the folders above it.
TEST(PathStyle, LinuxLocalDrivePartIsTheMountPoint) {
    test::TempDir dir;
    const std::string mountPoint = test::highestFolderOnSameDevice(dir.path());
    const std::string inside = dir.path() + "not-yet/file.txt";
    EXPECT_EQ(linuxPathStyle().drivePart(inside), mountPoint);
    EXPECT_EQ(linuxPathStyle().driveRoot(inside),
              linuxPathStyle().withTrailingSeparator(mountPoint));

    EXPECT_EQ(linuxPathStyle().drivePart("/"), "/");
    EXPECT_EQ(linuxPathStyle().driveRoot("/"), "/");

    // A medium that is not plugged in has no drive at all.
    const std::string unplugged = "/media/kasaneru-test-nobody/NO-SUCH-STICK/Backup";
    EXPECT_EQ(linuxPathStyle().drivePart(unplugged), "");
    EXPECT_EQ(linuxPathStyle().driveRoot(unplugged), "");
}

}  // namespace
}  // namespace kasaneru::platform
