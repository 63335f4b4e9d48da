// How the program reaches a mounted share: path resolution, the network test of a destination,
// its disconnection and the destination row's free space.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/destination_row.h"
#include "core/display_texts.h"
#include "network/network_fixture.h"
#include "platform/network_paths.h"
#include "run/destination_checks.h"
#include "support/recording_run_host.h"

namespace kasaneru {
namespace {

using test::readFile;
using test::SambaServer;
using ::testing::ElementsAre;
using ::testing::StartsWith;

using NetworkLocationTest = test::NetworkTest;

// The runtime folder the private session set for the test process; its "gvfs" subfolder holds the
// FUSE mounts, but the folder itself lies on no share.
std::string runtimeDir() {
    return std::getenv("XDG_RUNTIME_DIR");
}

// Mounts with the account's login, then checks both directions between the network form and the
// FUSE folder: resolution, reading and writing through the folder, and the network name of a
// folder path.
TEST_F(NetworkLocationTest, AMountedShareIsReachedThroughItsGvfsFolder) {
    server->seedFile("share", "dir/a.txt", "alpha");
    ASSERT_TRUE(mountWithGio("share", SambaServer::kAccount, kPassword));
    // mountWithGio returns true only once the first listed folder is a directory, so front() has
    // an entry here.
    const std::string folder = gvfsFoldersOf("share").front();

    EXPECT_EQ(platform::resolveNetworkPath(networkPath("share", "/dir/a.txt")),
              folder + "/dir/a.txt");
    // The share name matches without regard to case: "SHARE" resolves to the folder of the share
    // mounted as "share", and with no rest the result is the folder itself.
    EXPECT_EQ(platform::resolveNetworkPath("//127.0.0.1/SHARE"), folder);
    EXPECT_EQ(readFile(platform::localPathOf(networkPath("share", "/dir/a.txt"))), "alpha");
    // Written through the folder, the file is on the server.
    std::ofstream(platform::localPathOf(networkPath("share", "/dir/b.txt"))) << "beta";
    // shareFolder ends with "/", so the relative path joins without a separator; reading the
    // server's own folder shows the write went over SMB and not into a local copy.
    EXPECT_EQ(readFile(server->shareFolder("share") + "dir/b.txt"), "beta");
    // And back: a path in the folder has its network form.
    EXPECT_EQ(platform::universalNameOf(folder + "/dir/a.txt"), networkPath("share", "/dir/a.txt"));
}

TEST_F(NetworkLocationTest, AShareThatIsNotMountedIsNotReached) {
    ASSERT_TRUE(mountWithGio("public", "", ""));
    EXPECT_EQ(platform::resolveNetworkPath(networkPath("share", "/dir")), std::nullopt);
    // When nothing resolves, localPathOf hands back the network path unchanged.
    EXPECT_EQ(platform::localPathOf(networkPath("share", "/dir")), networkPath("share", "/dir"));
}

TEST_F(NetworkLocationTest, NetworkPathsAndPathsOnAShareAreNetworkDestinations) {
    // A path in network form counts as a network destination even before its share is mounted.
    EXPECT_TRUE(IsNetworkDestination(networkPath("share", "/bk")));  // mounted or not
    ASSERT_TRUE(mountWithGio("share", SambaServer::kAccount, kPassword));
    EXPECT_TRUE(IsNetworkDestination(gvfsFoldersOf("share").front() + "/bk"));
    EXPECT_FALSE(IsNetworkDestination(work / "bk"));
    // The runtime folder is the parent of the gvfs folder; lying above the mounts does not make it
    // a network destination.
    EXPECT_FALSE(IsNetworkDestination(runtimeDir()));
}

TEST_F(NetworkLocationTest, DisconnectingUnmountsTheShareAndSaysSo) {
    server->seedFile("share", "bk/a.txt", "alpha");
    ASSERT_TRUE(mountWithGio("share", SambaServer::kAccount, kPassword));
    test::RecordingRunHost host;

    // Given a path below the share, the pane line names only server and share, and the file on the
    // server is still there afterwards.
    DisconnectResource(host, networkPath("share", "/bk"));
    EXPECT_THAT(host.pane, ElementsAre("Network resource disconnect: //127.0.0.1/share"));
    EXPECT_FALSE(isMounted("share"));
    EXPECT_EQ(platform::resolveNetworkPath(networkPath("share", "/bk")), std::nullopt);
    EXPECT_EQ(readFile(server->shareFolder("share") + "bk/a.txt"), "alpha");
}

TEST_F(NetworkLocationTest, EveryMountOfTheShareIsDisconnectedAndOthersAreLeftAlone) {
    ASSERT_TRUE(mountWithGio("share", SambaServer::kAccount, kPassword));
    ASSERT_TRUE(mountWithGio("public", "", ""));
    test::RecordingRunHost host;

    // The share is spelled "Share" with a trailing "bk/"; the pane line keeps that spelling but
    // drops the rest, and only the mounts of that share go while "public" stays mounted.
    DisconnectResource(host, "//127.0.0.1/Share/bk/");
    EXPECT_THAT(host.pane, ElementsAre("Network resource disconnect: //127.0.0.1/Share"));
    EXPECT_FALSE(isMounted("share"));
    EXPECT_TRUE(isMounted("public"));
}

// Nothing is mounted, so the disconnect fails and its error line carries the text of ENOENT.
TEST_F(NetworkLocationTest, DisconnectingAShareThatIsNotMountedWritesTheErrorLine) {
    test::RecordingRunHost host;
    DisconnectResource(host, networkPath("share", "/bk"));
    EXPECT_THAT(host.pane, ElementsAre("Network resource disconnect Error: " +
                                       std::string(std::strerror(ENOENT))));
}

// The free space a destination row shows, in bytes ("1,234 バイト" read as 1234).
double shownBytes(const std::string& text) {
    // Keeps only the digits, so "1,234 バイト" becomes "1234"; a text without digits gives -1, which
    // no real byte count can be near.
    std::string digits = text;
    digits.erase(
        std::remove_if(digits.begin(), digits.end(), [](char c) { return c < '0' || c > '9'; }),
        digits.end());
    return digits.empty() ? -1 : std::stod(digits);
}

// With the share mounted, the row is refreshed with 1 and then 2 as the second argument; the first
// gives an exact count ending in " バイト", the second a text beginning with "約 ".
TEST_F(NetworkLocationTest, TheDestinationRowShowsTheFreeSpaceOfTheServersDisk) {
    ASSERT_TRUE(mountWithGio("share", SambaServer::kAccount, kPassword));
    BackupPattern pattern;
    pattern.DestinationRows.push_back({networkPath("share", "/bk"), {}, 0});
    pattern.DestinationLogin = {"True", "False", SambaServer::kAccount, kPassword};

    RefreshDestinationRow(pattern, 1);
    // A reference into the row, so the second refresh further down changes what these cells show.
    const auto& cells = pattern.Destination()->Cells;
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(server->shareFolder("share").c_str(), &disk), 0);
    // Free bytes open to unprivileged users: f_bavail blocks times f_frsize bytes each, e.g. 1,000
    // blocks of 4,096 bytes give 4,096,000.
    const double serverFree =
        static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
    EXPECT_THAT(cells[DestinationItem::FreeSpaceText], ::testing::EndsWith(" バイト"));
    // Other programs write to the same disk meanwhile: close, not equal.
    EXPECT_NEAR(shownBytes(cells[DestinationItem::FreeSpaceText]), serverFree, 512.0 * 1024 * 1024);
    // The type reported is the GVfs FUSE mount, not SMB.
    EXPECT_EQ(cells[DestinationItem::FileSystemText], "fuse.gvfsd-fuse");
    EXPECT_EQ(cells[DestinationItem::Login], "True");
    EXPECT_EQ(cells[DestinationItem::Logoff], "False");
    EXPECT_EQ(cells[DestinationItem::LoginName], SambaServer::kAccount);
    EXPECT_EQ(cells[DestinationItem::Password], kPassword);

    RefreshDestinationRow(pattern, 2);
    EXPECT_THAT(cells[DestinationItem::FreeSpaceText], StartsWith("約 "));
}

// With no mount, both the space and the file system cells show kNotAvailable, while the login
// cells still come from DestinationLogin.
TEST_F(NetworkLocationTest, TheDestinationRowOfAShareThatIsNotMountedShowsNotAvailable) {
    BackupPattern pattern;
    pattern.DestinationRows.push_back({networkPath("share", "/bk"), {}, 0});
    pattern.DestinationLogin = {"True", "True", SambaServer::kAccount, kPassword};

    RefreshDestinationRow(pattern, 1);
    const auto& cells = pattern.Destination()->Cells;
    EXPECT_EQ(cells[DestinationItem::FreeSpaceText], kNotAvailable);
    EXPECT_EQ(cells[DestinationItem::FileSystemText], kNotAvailable);
    EXPECT_EQ(cells[DestinationItem::Logoff], "True");
    EXPECT_EQ(cells[DestinationItem::LoginName], SambaServer::kAccount);
}

}  // namespace
}  // namespace kasaneru
