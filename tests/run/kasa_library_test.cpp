// The real libkasa.so, exercised only where no server and no session are involved: its
// Exit_Win32 is never called here.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "run/companion_library.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(KasaLibrary, LoadsFromBesideTheExecutableAndReportsTheProjectVersion) {
    // The test programs are built into the same folder as the library.
    CompanionLibrary library;
    ASSERT_TRUE(library.loaded());
    EXPECT_EQ(library.version(), KASANERU_PROJECT_VERSION);
    EXPECT_EQ(CheckCompanionLibrary(KASANERU_KASA_DIR), "");
}

TEST(KasaLibrary, ShareAlreadyReachableThroughGvfsNeedsNoConnection) {
    TempDir runtime;
    runtime.makeDir("gvfs/smb-share:server=nas,share=data");
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
    CompanionLibrary library(KASANERU_KASA_DIR);
    for (const std::string path : {"//nas/data", "//NAS/Data/backup/today/", "//nas/data/"}) {
        for (const std::string loginName : {"", "bob"}) {
            SCOPED_TRACE(path + " as '" + loginName + "'");
            EXPECT_EQ(library.loginNetwork(path, loginName, "pw"), 1);
        }
    }
}

TEST(KasaLibrary, PathsThatAreNotNetworkPathsAreRefused) {
    CompanionLibrary library(KASANERU_KASA_DIR);
    for (const std::string path : {"/home/u/data", "//nas", "//nas/", ""}) {
        SCOPED_TRACE(path);
        errno = 0;
        EXPECT_EQ(library.loginNetwork(path, "bob", "pw"), 2);
        EXPECT_EQ(errno, EINVAL);
    }
}

TEST(KasaLibrary, UnreachableServerFailsWithAReason) {
    // Which reason depends on the machine: without GVfs nothing can mount smb:// at all;
    // with it, the name does not resolve, nothing answers, or the wait runs out.
    const std::set<int> reasons = {ENOTSUP, ENOENT, EHOSTUNREACH, ECONNREFUSED, ETIMEDOUT, EIO};
    CompanionLibrary library(KASANERU_KASA_DIR);
    struct Case {
        std::string path;
        std::string loginName;
    };
    const std::vector<Case> cases = {
        {"//no-such-server.invalid/none", ""},
        {"//no-such-server.invalid/none/deeper/", "WORK\\bob"},
        {"//127.0.0.1/none", "bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        errno = 0;
        EXPECT_EQ(library.loginNetwork(c.path, c.loginName, "pw"), 2);
        const int reason = errno;
        EXPECT_TRUE(reasons.count(reason) == 1) << reason << " " << std::strerror(reason);
    }
}

}  // namespace
}  // namespace kasaneru
