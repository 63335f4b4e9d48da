// Login_Network of the real libkasa.so against the loopback server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "network/child_process.h"
#include "network/network_fixture.h"
#include "platform/network_paths.h"
#include "run/companion_library.h"

namespace kasaneru {
namespace {

using test::NetworkTest;
using test::readFile;
using test::SambaServer;
using ::testing::AnyOf;
using ::testing::Eq;

namespace fs = std::filesystem;

// The library's return value and the errno read right after the call.
struct Outcome {
    int result;
    int error;
};

class LoginNetworkTest : public NetworkTest {
protected:
    // errno is cleared first, so a value left over from earlier calls is never reported as the
    // library's.
    Outcome login(const std::string& path, const std::string& user, const std::string& password) {
        errno = 0;
        const int result = library.loginNetwork(path, user, password);
        return {result, errno};
    }

    // Loads the real library from the folder set at build time.
    CompanionLibrary library{KASANERU_KASA_DIR};
};

// Tries both the plain account and the "WORKGROUP\" form. Each pass unmounts again, so the second
// login must mount afresh and return 0.
TEST_F(LoginNetworkTest, MountsTheShareWithTheLoginAndShowsItsFiles) {
    server->seedFile("share", "photos/a.jpg", "jpeg bytes");
    for (const std::string& user :
         {std::string(SambaServer::kAccount), std::string("WORKGROUP\\") + SambaServer::kAccount}) {
        SCOPED_TRACE(user);
        const Outcome outcome = login(networkPath("share", "/photos/"), user, kPassword);
        EXPECT_EQ(outcome.result, 0) << std::strerror(outcome.error);
        // Maps the network path to the local folder under the GVfs mount, where the seeded file
        // must be readable.
        const auto local = platform::resolveNetworkPath(networkPath("share", "/photos/a.jpg"));
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(readFile(*local), "jpeg bytes");
        unmountEverything();
        EXPECT_FALSE(isMounted("share"));
    }
}

// 0 means mounted now; 1 means the share was already reachable. Exactly one GVfs folder for the
// share must exist afterwards.
TEST_F(LoginNetworkTest, AShareAlreadyMountedIsReportedReachable) {
    ASSERT_EQ(login(networkPath("share"), SambaServer::kAccount, kPassword).result, 0);
    // Any path in the share, any letter case of its names, any login: no second mount.
    EXPECT_EQ(
        login(networkPath("share", "/deeper/folder/"), SambaServer::kAccount, kPassword).result, 1);
    EXPECT_EQ(login("//127.0.0.1/SHARE/x", "", "").result, 1);
    EXPECT_EQ(gvfsFoldersOf("share").size(), 1u);
}

TEST_F(LoginNetworkTest, AShareMountedBeforehandIsReportedReachable) {
    ASSERT_TRUE(mountWithGio("share", SambaServer::kAccount, kPassword));
    EXPECT_EQ(login(networkPath("share", "/bk"), SambaServer::kAccount, kPassword).result, 1);
}

// 2 means failure, with errno saying why; here EACCES, and no mount is left behind.
TEST_F(LoginNetworkTest, AWrongPasswordIsRefusedAndMountsNothing) {
    const Outcome outcome = login(networkPath("share", "/bk"), SambaServer::kAccount, "wrong");
    EXPECT_EQ(outcome.result, 2);
    EXPECT_EQ(outcome.error, EACCES) << std::strerror(outcome.error);
    EXPECT_FALSE(isMounted("share"));
}

TEST_F(LoginNetworkTest, AnUnknownUserIsRefused) {
    const Outcome outcome = login(networkPath("share"), "no-such-user", kPassword);
    EXPECT_EQ(outcome.result, 2);
    EXPECT_EQ(outcome.error, EACCES) << std::strerror(outcome.error);
}

// The "public" share admits guests, so empty login and password mount it.
TEST_F(LoginNetworkTest, WithoutALoginNameTheShareIsMountedAnonymouslyWhereGuestsMayEnter) {
    server->seedFile("public", "readme.txt", "open to all");
    const Outcome outcome = login(networkPath("public", "/"), "", "");
    EXPECT_EQ(outcome.result, 0) << std::strerror(outcome.error);
    const auto local = platform::resolveNetworkPath(networkPath("public", "/readme.txt"));
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(readFile(*local), "open to all");
}

TEST_F(LoginNetworkTest, WithoutALoginNameAShareForAccountsIsRefused) {
    const Outcome outcome = login(networkPath("share"), "", "");
    EXPECT_EQ(outcome.result, 2);
    EXPECT_EQ(outcome.error, EACCES) << std::strerror(outcome.error);
    EXPECT_FALSE(isMounted("share"));
}

// The server answers but has no such share: ENOENT.
TEST_F(LoginNetworkTest, AShareTheServerDoesNotHaveFails) {
    const Outcome outcome = login(networkPath("nosuchshare"), SambaServer::kAccount, kPassword);
    EXPECT_EQ(outcome.result, 2);
    EXPECT_EQ(outcome.error, ENOENT) << std::strerror(outcome.error);
}

// With the server stopped, either refusal or unreachability is accepted as errno.
TEST_F(LoginNetworkTest, NoServerFails) {
    server->stop();
    const Outcome outcome = login(networkPath("share"), SambaServer::kAccount, kPassword);
    EXPECT_EQ(outcome.result, 2);
    EXPECT_THAT(outcome.error, AnyOf(Eq(ECONNREFUSED), Eq(EHOSTUNREACH)))
        << std::strerror(outcome.error);
}

TEST_F(LoginNetworkTest, AServerThatNeverAnswersEndsTheWaitWithAnError) {
    // The server accepts connections but is frozen: only the library's own deadline ends it.
    ASSERT_EQ(::kill(server->pid(), SIGSTOP), 0);
    const Outcome outcome = login(networkPath("share"), SambaServer::kAccount, kPassword);
    ::kill(server->pid(), SIGCONT);
    EXPECT_EQ(outcome.result, 2);
    EXPECT_EQ(outcome.error, ETIMEDOUT) << std::strerror(outcome.error);
}

// Runs the login in a separate helper process, since GIO_USE_VFS must be set before GIO starts.
// The helper prints "<result> <errno>". nullopt would mean it could not start or took longer than
// 60 s.
TEST_F(LoginNetworkTest, WithoutGvfsTheLoginFailsAsNotSupported) {
    // A session without the GVfs daemon's client side: GIO falls back to local files only.
    std::vector<std::string> environment = {"GIO_USE_VFS=local", "PATH=/usr/bin:/bin"};
    const auto finished = test::runBounded(
        {KASANERU_LOGIN_ONCE, networkPath("share"), SambaServer::kAccount, kPassword}, "",
        std::chrono::seconds(60), environment);
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->output, "2 " + std::to_string(ENOTSUP) + "\n");
}

// The password reaches the server through the mount operation only: no process started for
// the mount carries it on its command line or in its environment.
TEST_F(LoginNetworkTest, ThePasswordIsInNoProcessCommandLineOrEnvironment) {
    // Walks every numeric /proc entry and reads its cmdline and environ. Entries that cannot be
    // read give empty text and pass, and an error while iterating ends the walk quietly.
    ASSERT_EQ(login(networkPath("share"), SambaServer::kAccount, kPassword).result, 0);
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        for (const char* part : {"cmdline", "environ"}) {
            std::ifstream in(it->path() / part, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str().find(kPassword), std::string::npos) << name << " " << part;
        }
    }
}

}  // namespace
}  // namespace kasaneru
