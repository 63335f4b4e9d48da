// Runs that back up a network source to a local folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "network/network_run_fixture.h"
#include "platform/text_encoding.h"

namespace kasaneru {
namespace {

using test::readFile;
using ::testing::HasSubstr;
using ::testing::Not;

using SourceRunTest = test::NetworkRunTest;

// A source with logoff connects its share, and the pane order shows the connection before the
// first copy and the disconnect after it, both between the pattern's start and end lines.
TEST_F(SourceRunTest, ANetworkSourceIsConnectedBeforeItsLinesAndDisconnectedAfterThem) {
    server->seedFile("share", "photos/a.jpg", "jpeg a");
    server->seedFile("share", "photos/2024/b.jpg", "jpeg b");
    const std::string backup = work.makeDir("bk");
    // No "photos" folder appears in the backup, since loadPattern turns KeepSourceFolderName off.
    loadPattern({{networkPath("share", "/photos/"), account(true)}}, work / "bk", {});
    // With the default settings: the share is there only once connected, so it must not count
    // as a missing source, and the file count connects it before the source loop does.
    settings.write(settings::logflg, true);

    EXPECT_EQ(run().end, RunEnd::Normal);
    EXPECT_EQ(readFile(backup + "a.jpg"), "jpeg a");
    EXPECT_EQ(readFile(backup + "2024/b.jpg"), "jpeg b");

    const long start = paneIndexOf("【net】 ---- 処理開始 ---- ");
    const long connected = paneIndexOf("Network resource connection: //127.0.0.1/share");
    const long copied = paneIndexOf("//127.0.0.1/share/photos/a.jpg --> " + backup + "a.jpg");
    const long disconnected = paneIndexOf("Network resource disconnect: //127.0.0.1/share");
    const long end = paneIndexOf("【net】 ---- 処理終了 ---- ");
    // All five must be found and strictly ordered; on failure the whole pane is printed.
    EXPECT_TRUE(start >= 0 && start < connected && connected < copied && copied < disconnected &&
                disconnected < end)
        << ::testing::PrintToString(host.pane);
    EXPECT_EQ(state.ErrorCount, 0);
    // The disconnect has unmounted the share by the time the run returns.
    EXPECT_FALSE(isMounted("share"));
    // The network lines are the pane's only.
    EXPECT_THAT(platform::cp932ToUtf8(readFile(work / "logs/KSLite.log")),
                Not(HasSubstr("Network resource")));
}

// Without logoff there is no disconnect line and the share is still mounted after the run;
// TearDown unmounts it.
TEST_F(SourceRunTest, ASourceWithoutLogoffStaysConnected) {
    server->seedFile("share", "docs/a.txt", "alpha");
    loadPattern({{networkPath("share", "/docs/"), account(false)}}, work / "bk", {});
    settings.write(settings::BeforeDelChk, false);
    settings.write(settings::Progress, false);

    EXPECT_EQ(run().end, RunEnd::Normal);
    EXPECT_EQ(readFile(work / "bk/a.txt"), "alpha");
    EXPECT_NE(paneIndexOf("Network resource connection: //127.0.0.1/share"), -1);
    EXPECT_EQ(paneIndexOf("Network resource disconnect"), -1);
    EXPECT_TRUE(isMounted("share"));
}

TEST_F(SourceRunTest, ASourceWhoseLoginIsRefusedIsSkippedAndTheNextOneRuns) {
    server->seedFile("share", "docs/a.txt", "alpha");
    work.writeFile("local/b.txt", "beta");
    // The wrong password gives a connection error line with the text of EACCES, the source gets no
    // copy lines, the local source after it still runs, and the run still ends Normal.
    loadPattern({{networkPath("share", "/docs/"), {true, true, test::SambaServer::kAccount, "no"}},
                 {work / "local/", {}}},
                work / "bk", {});
    settings.write(settings::BeforeDelChk, false);
    settings.write(settings::Progress, false);

    EXPECT_EQ(run().end, RunEnd::Normal);
    EXPECT_NE(paneIndexOf("Network resource connection Error: //127.0.0.1/share " +
                          std::string(std::strerror(EACCES))),
              -1)
        << ::testing::PrintToString(host.pane);
    EXPECT_EQ(paneIndexOf("//127.0.0.1/share/docs/"), -1);  // no engine line for it
    EXPECT_EQ(readFile(work / "bk/b.txt"), "beta");
    // A refused login leaves no mount behind.
    EXPECT_FALSE(isMounted("share"));
}

}  // namespace
}  // namespace kasaneru
