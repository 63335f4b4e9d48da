/*
 * Tests the destination path helpers with tables of Linux and Windows cases. DestinationRoot makes
 * a destination end in one separator. DestinationDir picks the target folder of a walk level,
 * depending on whether the source folder name is kept. MapBelowRoot re-roots a path after dropping
 * its root prefix. Each row carries its own PathStyle, so a single loop per test covers both
 * separator styles.
 */
#include "engine/destination_paths.h"

#include <gtest/gtest.h>

namespace kasaneru {
namespace {

using platform::linuxPathStyle;
using platform::windowsPathStyle;

// A root such as "/" or "E:\\" already ends in its separator and comes back unchanged. Every other
// destination, a network share included, gets exactly one separator appended.
TEST(DestinationRoot, AppendsTheSeparatorUnlessTheDestinationIsARoot) {
    const struct {
        const platform::PathStyle& style;
        const char* destination;
        const char* root;
    } cases[] = {
        {linuxPathStyle(), "/", "/"},
        {linuxPathStyle(), "/mnt/bk", "/mnt/bk/"},
        {linuxPathStyle(), "//server/share/bk", "//server/share/bk/"},
        {windowsPathStyle(), "E:\\", "E:\\"},
        {windowsPathStyle(), "E:\\Bk", "E:\\Bk\\"},
        {windowsPathStyle(), "\\\\server\\share", "\\\\server\\share\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DestinationRoot(c.style, c.destination), c.root) << c.destination;
    }
}

// When the name is kept, the source's path below its root is appended to the destination root.
// That root is a drive letter, a leading "/", or the two leading separators of a share. So
// "C:\\A\\B\\" under "E:\\Bk\\" gives "E:\\Bk\\A\\B\\". When the name is not kept, the base is
// returned as given.
TEST(DestinationDir, MapsTheLevelBelowTheRootOnlyWhenTheFolderNameIsKept) {
    const struct {
        const platform::PathStyle& style;
        bool keep;
        const char* root;
        const char* source;
        const char* base;
        const char* dir;
    } cases[] = {
        // Drive and network paths: everything below the drive (or the two leading separators).
        {windowsPathStyle(), true, "E:\\Bk\\", "C:\\A\\B\\", "E:\\Bk\\", "E:\\Bk\\A\\B\\"},
        {windowsPathStyle(), true, "E:\\Bk\\", "\\\\server\\share\\Docs\\", "E:\\Bk\\",
         "E:\\Bk\\server\\share\\Docs\\"},
        {windowsPathStyle(), true, "E:\\", "C:\\A\\B\\x.txt", "E:\\", "E:\\A\\B\\"},
        {linuxPathStyle(), true, "/mnt/bk/", "/A/B/", "/mnt/bk/", "/mnt/bk/A/B/"},
        {linuxPathStyle(), true, "/mnt/bk/", "/A/B/Sub/", "/mnt/bk/", "/mnt/bk/A/B/Sub/"},
        {linuxPathStyle(), true, "/mnt/bk/", "//server/share/Docs/", "/mnt/bk/",
         "/mnt/bk/server/share/Docs/"},
        {linuxPathStyle(), true, "/", "/home/u/Data/", "/", "/home/u/Data/"},
        // A single-file source: the folder holding the file.
        {linuxPathStyle(), true, "/mnt/bk/", "/A/B/x.txt", "/mnt/bk/", "/mnt/bk/A/B/"},
        // Without the folder name the contents land in the level's base.
        {windowsPathStyle(), false, "E:\\Bk\\", "C:\\A\\B\\", "E:\\Bk\\", "E:\\Bk\\"},
        {linuxPathStyle(), false, "/mnt/bk/", "/A/B/Sub/", "/mnt/bk/Sub/", "/mnt/bk/Sub/"},
        {linuxPathStyle(), false, "/mnt/bk/", "/A/B/x.txt", "/mnt/bk/", "/mnt/bk/"},
    };
    // The keep flag is added to the failure message because some rows differ only in that flag.
    for (const auto& c : cases) {
        EXPECT_EQ(DestinationDir(c.style, c.keep, c.root, c.source, c.base), c.dir)
            << c.source << (c.keep ? " kept" : " not kept");
    }
}

// Only the root is dropped: "E:\\" goes, so "Bk\\Data\\old.txt" lands under the trash folder. A
// leading "//" is dropped as a whole, leaving "srv/share/a".
TEST(MapBelowRoot, DropsOnlyTheRootPrefixOfThePath) {
    EXPECT_EQ(MapBelowRoot(linuxPathStyle(), "/trash/", "/mnt/bk/Data/old.txt"),
              "/trash/mnt/bk/Data/old.txt");
    EXPECT_EQ(MapBelowRoot(windowsPathStyle(), "D:\\Trash\\", "E:\\Bk\\Data\\old.txt"),
              "D:\\Trash\\Bk\\Data\\old.txt");
    EXPECT_EQ(MapBelowRoot(linuxPathStyle(), "/trash/", "//srv/share/a"), "/trash/srv/share/a");
}

}  // namespace
}  // namespace kasaneru
