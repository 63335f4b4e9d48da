// Runs that back up to a network destination.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "network/network_run_fixture.h"

namespace kasaneru {
namespace {

namespace fs = std::filesystem;

using DestinationRunTest = test::NetworkRunTest;

// The password is refused at login, so the run ends as Refused with a single pane line carrying
// EACCES's text. No after-run call is made, the share stays empty and nothing stays mounted.
TEST_F(DestinationRunTest, AWrongPasswordEndsTheRunBeforeAnythingIsWritten) {
    work.writeFile("src/a.txt", "alpha");
    loadPattern({{work / "src/", {}}}, networkPath("share", "/bk"),
                {true, true, test::SambaServer::kAccount, "not the password"});
    // Logging is on, so a missing log file shows the run stopped before logging started.
    settings.write(settings::logflg, true);

    EXPECT_EQ(run().end, RunEnd::Refused);
    EXPECT_EQ(host.pane, std::vector<std::string>{"Network resource connection Error: " +
                                                  std::string(std::strerror(EACCES))});
    EXPECT_TRUE(host.afterRunCalls.empty());
    EXPECT_FALSE(state.RunInProgress);
    EXPECT_TRUE(fs::is_empty(server->shareFolder("share")));
    EXPECT_FALSE(fs::exists(work / "logs/KSLite.log"));
    EXPECT_FALSE(isMounted("share"));
}

TEST_F(DestinationRunTest, MirroringCopiesAndDeletesOnTheServer) {
    server->seedFile("share", "bk/keep.txt", "stale");
    server->seedFile("share", "bk/old.txt", "gone soon");
    server->seedFile("share", "bk/sub/gone.txt", "gone soon");
    const std::string staleCopy = server->shareFolder("share") + "bk/keep.txt";
    // Gives the server copy an old time, so it is older than the source and gets replaced by
    // "fresh".
    const utimbuf longAgo{1000000000, 1000000000};
    ASSERT_EQ(::utime(staleCopy.c_str(), &longAgo), 0);
    work.writeFile("src/keep.txt", "fresh");
    work.writeFile("src/new.txt", "new");
    work.writeFile("src/sub/deep.txt", "deep");
    OptionSet options;
    options.MirrorSource = true;
    loadPattern({{work / "src/", {}}}, networkPath("share", "/bk"), account(true), options);
    // One YesToAll answer covers both deletions, old.txt and sub/gone.txt, with no further prompt.
    host.answers = {DeleteAnswer::YesToAll};

    EXPECT_EQ(run().end, RunEnd::Normal);
    EXPECT_EQ(filesUnder(server->shareFolder("share") + "bk"),
              (std::vector<std::string>{"keep.txt=fresh", "new.txt=new", "sub/deep.txt=deep"}))
        << ::testing::PrintToString(host.pane);
    EXPECT_EQ(state.ErrorCount, 0) << ::testing::PrintToString(host.pane);
    // paneIndexOf gives -1 for a missing line, so a missing connect line fails the `>= 0` part.
    // The check requires connect, then delete, then disconnect.
    const long connected = paneIndexOf("Network resource connection: //127.0.0.1/share");
    const long deleted = paneIndexOf("ファイル削除  //127.0.0.1/share/bk/old.txt");
    const long disconnected = paneIndexOf("Network resource disconnect: //127.0.0.1/share");
    EXPECT_TRUE(connected >= 0 && connected < deleted && deleted < disconnected)
        << ::testing::PrintToString(host.pane);
    EXPECT_FALSE(isMounted("share"));
}

TEST_F(DestinationRunTest, AfterTheRunTheDestinationRowShowsTheFreeSpaceOfTheShare) {
    work.writeFile("src/a.txt", "alpha");
    loadPattern({{work / "src/", {}}}, networkPath("share", "/bk"), account(false));
    // With FreeDisk set, the run writes the share's free space into the destination row's
    // FreeSpaceText cell.
    settings.write(settings::FreeDisk, 1);

    EXPECT_EQ(run().end, RunEnd::Normal);
    EXPECT_EQ(test::readFile(server->shareFolder("share") + "bk/a.txt"), "alpha");
    ASSERT_TRUE(isMounted("share"));  // no logoff: the share stays connected
    const auto& cells = pattern.Destination()->Cells;
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(server->shareFolder("share").c_str(), &disk), 0);
    // Removes every non-digit, so separators and units go; what remains is compared as bytes with
    // the share's available blocks times their size.
    std::string digits = cells[DestinationItem::FreeSpaceText];
    digits.erase(
        std::remove_if(digits.begin(), digits.end(), [](char c) { return c < '0' || c > '9'; }),
        digits.end());
    ASSERT_FALSE(digits.empty()) << cells[DestinationItem::FreeSpaceText];
    // Other programs write to the same disk meanwhile: close, not equal.
    EXPECT_NEAR(std::stod(digits),
                static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize),
                512.0 * 1024 * 1024);
}

// The share is mounted by gio before the run. With Login false and Logoff true, no "Network
// resource" line appears at all and the mount survives the run.
TEST_F(DestinationRunTest, AShareMountedBeforehandServesWithoutALogin) {
    ASSERT_TRUE(mountWithGio("share", test::SambaServer::kAccount, kPassword));
    work.writeFile("src/a.txt", "alpha");
    // Logoff without Login: the program made no connection, so it ends none.
    loadPattern({{work / "src/", {}}}, networkPath("share", "/bk"), {false, true, "", ""});

    EXPECT_EQ(run().end, RunEnd::Normal);
    EXPECT_EQ(test::readFile(server->shareFolder("share") + "bk/a.txt"), "alpha");
    EXPECT_EQ(paneIndexOf("Network resource"), -1) << ::testing::PrintToString(host.pane);
    EXPECT_TRUE(isMounted("share"));
}

}  // namespace
}  // namespace kasaneru
