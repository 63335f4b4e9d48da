/*
 * Tests unmountNetworkShare, which matches an SMB path of the form //server/share against the GVfs
 * share folders under XDG_RUNTIME_DIR/gvfs. It runs gio once for each matching folder to unmount
 * it. A fake gio stands in for the daemon: it appends its arguments to a log and, when told to
 * succeed, deletes the share folders as GVfs would. Results are 0 on success, ENOENT when no
 * matching folder or no gio is found, EINVAL for a path that names no share, and EIO when gio
 * fails.
 */
#include "platform/network_mount.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using test::loggedLines;
using test::ScopedEnv;
using test::TempDir;

// A runtime folder with GVfs share folders, and a `gio` on PATH that records its arguments and
// exits with a chosen status instead of talking to a daemon. Like GVfs, it takes the share
// folders away when it succeeds.
class UnmountNetworkShare : public ::testing::Test {
protected:
    // The script logs "$*" as one line per call. The removal step is added only for a zero status,
    // so a failing call leaves the folders in place.
    void installGio(int exitStatus) {
        const std::string removal =
            exitStatus == 0 ? "/bin/rm -rf '" + runtime_.path() + "gvfs/'smb-share:*\n" : "";
        const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + callLog() + "'\n" +
                                   removal + "exit " + std::to_string(exitStatus) + "\n";
        const std::string gio = tools_.writeFile("gio", script);
        ::chmod(gio.c_str(), 0755);
    }

    void mountFolder(const std::string& name) const { runtime_.makeDir("gvfs/" + name); }

    std::string callLog() const { return tools_ / "calls.log"; }

    std::vector<std::string> gioCalls() const { return loggedLines(callLog()); }

    TempDir runtime_;
    TempDir tools_;
    // Members are built in declaration order, so both temporary folders exist before the
    // environment variables point at them. PATH holds only the tools folder, so no real gio can be
    // found.
    ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
    ScopedEnv pathEnv_{"PATH", tools_.path()};
};

TEST_F(UnmountNetworkShare, NothingOfTheShareMountedRunsNothing) {
    installGio(0);
    // ENOENT comes both with no gvfs folder at all and with only folders for other servers, shares
    // or protocols. EINVAL needs a path with at least a server and a share.
    EXPECT_EQ(unmountNetworkShare("//nas/data"), ENOENT) << "no gvfs folder at all";
    mountFolder("smb-share:server=nas,share=other");
    mountFolder("smb-share:server=other,share=data");
    mountFolder("sftp:host=nas");
    EXPECT_EQ(unmountNetworkShare("//nas/data/photos"), ENOENT) << "only other mounts";
    EXPECT_EQ(unmountNetworkShare("/home/u/data"), EINVAL);
    EXPECT_EQ(unmountNetworkShare("//nas"), EINVAL);
    EXPECT_TRUE(gioCalls().empty());
}

// The folder's key=value parts become the smb URL. user gives user@, domain gives DOMAIN;user@,
// port gives :port, and the share keeps its %20 escape. Case and subfolders in the path are
// ignored, so //NAS/Data/sub/ matches server=nas,share=data.
TEST_F(UnmountNetworkShare, UnmountsTheGvfsMountByItsLocation) {
    struct Case {
        std::string folder;
        std::string path;
        std::string expectedCall;
    };
    const std::vector<Case> cases = {
        {"smb-share:server=nas,share=data", "//nas/data", "mount -u -f smb://nas/data"},
        {"smb-share:server=nas,share=data", "//NAS/Data/sub/", "mount -u -f smb://nas/data"},
        {"smb-share:server=nas,share=data,user=bob", "//nas/data",
         "mount -u -f smb://bob@nas/data"},
        {"smb-share:domain=WORK,server=nas,share=data,user=bob", "//nas/data",
         "mount -u -f smb://WORK;bob@nas/data"},
        {"smb-share:port=1445,server=nas,share=data", "//nas/data",
         "mount -u -f smb://nas:1445/data"},
        {"smb-share:server=nas,share=my%20files", "//nas/my files",
         "mount -u -f smb://nas/my%20files"},
    };
    installGio(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.path);
        // Each case starts with an empty gvfs tree and an empty log, so only its own call is seen.
        std::filesystem::remove_all(runtime_ / "gvfs");
        std::filesystem::remove(callLog());
        mountFolder(c.folder);
        EXPECT_EQ(unmountNetworkShare(c.path), 0);
        EXPECT_EQ(gioCalls(), std::vector<std::string>{c.expectedCall});
    }
}

// Folders for the same share with and without a user are both unmounted. The call order is not
// fixed, so calls are sorted before comparing.
TEST_F(UnmountNetworkShare, EveryUserMountOfTheShareIsUnmounted) {
    installGio(0);
    mountFolder("smb-share:server=nas,share=data");
    mountFolder("smb-share:server=nas,share=data,user=bob");
    mountFolder("smb-share:server=nas,share=music");
    EXPECT_EQ(unmountNetworkShare("//nas/data"), 0);
    std::vector<std::string> calls = gioCalls();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"mount -u -f smb://bob@nas/data",
                                               "mount -u -f smb://nas/data"}));
}

// Before installGio, PATH holds no gio and the result is ENOENT. With exit status 2 the result is
// EIO, and exactly one call is made.
TEST_F(UnmountNetworkShare, FailingOrMissingToolIsReported) {
    mountFolder("smb-share:server=nas,share=data");
    EXPECT_EQ(unmountNetworkShare("//nas/data"), ENOENT) << "no gio on PATH";
    installGio(2);
    EXPECT_EQ(unmountNetworkShare("//nas/data"), EIO);
    EXPECT_EQ(gioCalls().size(), 1u);
}

}  // namespace
}  // namespace kasaneru::platform
