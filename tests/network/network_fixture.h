#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "network/samba_server.h"
#include "support/temp_dir.h"

namespace kasaneru::test {

// Base of the tests against the loopback server: every test gets a fresh server with the
// throwaway account, and no GVfs mount outlives it. Skips with the reason where the stack
// cannot run.
class NetworkTest : public ::testing::Test {
protected:
    static constexpr const char* kPassword = "Kasa-pw-7310";

    void SetUp() override;
    void TearDown() override;

    // "//127.0.0.1/<share>" followed by `rest`.
    static std::string networkPath(const std::string& share, const std::string& rest = "");

    // The GVfs FUSE folders (full paths) that show the share now; empty when it is not mounted.
    static std::vector<std::string> gvfsFoldersOf(const std::string& share);
    static bool isMounted(const std::string& share) { return !gvfsFoldersOf(share).empty(); }

    // Mounts a share with the gio tool, as a user would beforehand: with the account's login,
    // or anonymously when `user` is empty. True when it worked.
    static bool mountWithGio(const std::string& share, const std::string& user,
                             const std::string& password);
    // Unmounts every GVfs mount of the loopback server.
    static void unmountEverything();

    TempDir work;  // local sources, destinations, logs
    TempDir serverRoot;
    std::unique_ptr<SambaServer> server;
};

}  // namespace kasaneru::test
