/*
 * Tests how SMB paths of the form //server/share/rest are split and mapped to local folders and
 * back. resolveNetworkPath first looks for a matching entry in a given mount table and then in the
 * GVfs share folders under a runtime folder. cifs and smb3 entries count as matches, while nfs4
 * entries do not. universalNameOf maps in the other direction, and localPathOf uses the session's
 * XDG_RUNTIME_DIR and hands back its input when nothing matches. Server and share match regardless
 * of case.
 */
#include "platform/network_paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using test::TempDir;

// Server and share must both be nonempty, so "//nas/" and "///data/x" fail. Extra separators after
// the share are dropped from rest, so "//nas/data//deep/" gives "deep/", while a trailing
// separator is kept.
TEST(SplitNetworkPath, SplitsServerShareAndRest) {
    struct Case {
        std::string path;
        std::optional<NetworkPath> expected;
    };
    const std::vector<Case> cases = {
        {"//nas/data/photos/2024", NetworkPath{"nas", "data", "photos/2024"}},
        {"//nas/data/", NetworkPath{"nas", "data", ""}},
        {"//nas/data", NetworkPath{"nas", "data", ""}},
        {"//nas/data//deep/", NetworkPath{"nas", "data", "deep/"}},
        {"//nas", std::nullopt},
        {"//nas/", std::nullopt},
        {"///data/x", std::nullopt},
        {"/home/u/data", std::nullopt},
        {"relative/path", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<NetworkPath> got = splitNetworkPath(c.path);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->server, c.expected->server);
            EXPECT_EQ(got->share, c.expected->share);
            EXPECT_EQ(got->rest, c.expected->rest);
        }
    }
}

// A table with an unrelated mount, a cifs mount and a later mount stacked on the same point.
MountTable sampleMounts() {
    // Entries read as mount point, type and source. Where two entries match, the later one is
    // used. So //nas/data resolves to /srv/data rather than /srv/old, and /srv/data names
    // //NAS/Data rather than //old/gone.
    return {
        {"/", "ext4", "/dev/sda2"},
        {"/srv/old", "cifs", "//NAS/Data"},
        {"/srv/data", "cifs", "//old/gone"},
        {"/srv/data", "cifs", "//NAS/Data"},
        {"/srv/sub", "smb3", "//nas/media/music/"},
        {"/srv/nfs", "nfs4", "//nas/nfs"},
    };
}

// The rest of the path is appended to the mount point, keeping any trailing separator. A mount of
// //nas/media/music/ only covers paths whose rest begins with the whole folder name music, so
// musicals does not match.
TEST(ResolveNetworkPath, UsesTheSmbMountOfTheShare) {
    const MountTable mounts = sampleMounts();
    struct Case {
        std::string path;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"//nas/data/photos/a.jpg", "/srv/data/photos/a.jpg"},
        {"//NAS/DATA/photos/", "/srv/data/photos/"},
        {"//nas/data", "/srv/data"},
        {"//nas/data/", "/srv/data/"},
        // A mount of a folder below the share reaches only that folder.
        {"//nas/media/music/x.flac", "/srv/sub/x.flac"},
        {"//nas/media/musicals/x", std::nullopt},
        {"//nas/media/video", std::nullopt},
        // Other file systems whose source looks similar are not SMB shares.
        {"//nas/nfs/x", std::nullopt},
        {"//nas/datax/y", std::nullopt},
        {"/srv/data/y", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(resolveNetworkPath(c.path, mounts, ""), c.expected);
    }
}

// The share's %20 escape matches a space in the path, and an extra user key still matches. The
// result is the folder plus the rest; with no rest, the folder comes back without its trailing
// separator. An empty runtime folder turns the GVfs fallback off.
TEST(ResolveNetworkPath, FallsBackToTheGvfsFolder) {
    TempDir runtime;
    const std::string plain = runtime.makeDir("gvfs/smb-share:server=fileserver,share=public");
    const std::string withUser =
        runtime.makeDir("gvfs/smb-share:server=nas2,share=my%20docs,user=taro");
    const MountTable mounts = {{"/", "ext4", "/dev/sda2"}};

    EXPECT_EQ(resolveNetworkPath("//FileServer/Public/a/b.txt", mounts, runtime.path()),
              plain + "a/b.txt");
    EXPECT_EQ(resolveNetworkPath("//fileserver/public", mounts, runtime.path()),
              plain.substr(0, plain.size() - 1));
    EXPECT_EQ(resolveNetworkPath("//nas2/My Docs/x", mounts, runtime.path()), withUser + "x");
    EXPECT_EQ(resolveNetworkPath("//fileserver/private/a", mounts, runtime.path()), std::nullopt);
    EXPECT_EQ(resolveNetworkPath("//fileserver/public/a", mounts, ""), std::nullopt);

    // A kernel mount of the same share is preferred to the GVfs view.
    const MountTable withCifs = {{"/", "ext4", "/dev/sda2"},
                                 {"/mnt/pub", "cifs", "//fileserver/public"}};
    EXPECT_EQ(resolveNetworkPath("//fileserver/public/a", withCifs, runtime.path()), "/mnt/pub/a");
}

TEST(LocalPathOf, ResolvesThroughTheSessionGvfsFolder) {
    TempDir runtime;
    const std::string share = runtime.makeDir("gvfs/smb-share:server=kasaneru-test-host,share=s");
    test::ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());

    EXPECT_EQ(localPathOf("//kasaneru-test-host/s/dir/f"), share + "dir/f");
    // Unreachable network paths and local paths pass through unchanged.
    EXPECT_EQ(localPathOf("//kasaneru-test-host/other/f"), "//kasaneru-test-host/other/f");
    EXPECT_EQ(localPathOf("/home/u/f"), "/home/u/f");
    EXPECT_EQ(localPathOf("rel"), "rel");
}

// The mount source is used as written, so /srv/data gives //NAS/Data in its original case.
// /srv/database does not count as lying inside /srv/data. GVfs share folders turn back into
// //server/share with %20 decoded to a space and the user key dropped. Non-SMB folders and the
// bare gvfs folder give nothing.
TEST(UniversalNameOf, ExpandsSmbMountsAndGvfsFolders) {
    TempDir runtime;
    const std::string gvfs = runtime.path() + "gvfs/";
    const MountTable mounts = sampleMounts();
    struct Case {
        std::string path;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"/srv/data/photos/a.jpg", "//NAS/Data/photos/a.jpg"},
        {"/srv/data", "//NAS/Data"},
        {"/srv/data/", "//NAS/Data/"},
        {"/srv/sub/x.flac", "//nas/media/music/x.flac"},
        {"/srv/database/x", std::nullopt},
        {"/srv/nfs/x", std::nullopt},
        {"/home/u", std::nullopt},
        {"//nas/data/x", std::nullopt},
        {gvfs + "smb-share:server=nas2,share=my%20docs,user=taro/a/b", "//nas2/my docs/a/b"},
        {gvfs + "smb-share:server=fs,share=pub", "//fs/pub"},
        {gvfs + "sftp:host=fs/a", std::nullopt},
        {gvfs, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(universalNameOf(c.path, mounts, runtime.path()), c.expected);
    }
}

}  // namespace
}  // namespace kasaneru::platform
