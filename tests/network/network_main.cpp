// The network tests run inside a private D-Bus session with their own GVfs daemon; the program
// re-executes itself there first. Where the stack cannot run, every test skips with the reason.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "network/loopback_session.h"

namespace {

// CTest reports the program as skipped on this line (see CMakeLists.txt).
void skipAll(const std::string& reason) {
    ::setenv(kasaneru::test::kSkipReason, reason.c_str(), 1);
    std::printf("Skipping the network tests: %s\n", reason.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kasaneru::test;
    if (std::getenv(kSessionMarker) == nullptr) {
        std::string reason = stackUnavailableReason();
        if (reason.empty()) {
            reason = reenterInPrivateSession(argc, argv);  // returns only when it failed
        }
        skipAll(reason);
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }

    // Killed with the session, so that a stopped run leaves nothing behind.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    GvfsSession gvfs;
    if (const std::string reason = gvfs.start(); !reason.empty()) {
        skipAll(reason);
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    gvfs.stop();
    return result;
}
