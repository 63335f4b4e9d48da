// Runs that back up to a network destination.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "network/network_run_fixture.h"

namespace kasaneru {
namespace {

namespace fs = std::filesystem;

using DestinationRunTest = test::NetworkRunTest;

TEST_F(DestinationRunTest, AWrongPasswordEndsTheRunBeforeAnythingIsWritten) {
    work.writeFile("src/a.txt", "alpha");
    loadPattern({{work / "src/", {}}}, networkPath("share", "/bk"),
                {true, true, test::SambaServer::kAccount, "not the password"});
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

}  // namespace
}  // namespace kasaneru
