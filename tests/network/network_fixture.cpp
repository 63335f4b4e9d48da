#include "network/network_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "network/child_process.h"
#include "network/loopback_session.h"

namespace kasaneru::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kGioLimit = std::chrono::seconds(40);

std::string gvfsFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return std::string(runtime != nullptr ? runtime : "") + "/gvfs";
}

// "smb-share:server=127.0.0.1,share=NAME[,user=…]" names a mount of the share on our server.
bool showsShare(const std::string& folderName, const std::string& share) {
    const std::string keys = folderName + ",";
    return folderName.rfind("smb-share:", 0) == 0 &&
           keys.find(std::string("server=") + SambaServer::kServer + ",") != std::string::npos &&
           keys.find("share=" + share + ",") != std::string::npos;
}

}  // namespace

void NetworkTest::SetUp() {
    if (const char* reason = std::getenv(kSkipReason); reason != nullptr && *reason != '\0') {
        GTEST_SKIP() << "No loopback SMB server with GVfs here: " << reason;
    }
    server = std::make_unique<SambaServer>(serverRoot.path());
    std::string reason;
    switch (server->start(kPassword, reason)) {
        case SambaServer::Start::Running:
            break;
        case SambaServer::Start::PortTaken:
            GTEST_SKIP() << "No loopback SMB server here: " << reason;
        case SambaServer::Start::Failed:
            FAIL() << "The loopback SMB server did not start: " << reason;
    }
}

void NetworkTest::TearDown() {
    // Unmounted while the server still answers, so that GVfs lets go cleanly.
    if (server) {
        unmountEverything();
        server.reset();
    }
}

std::string NetworkTest::networkPath(const std::string& share, const std::string& rest) {
    return std::string("//") + SambaServer::kServer + "/" + share + rest;
}

std::vector<std::string> NetworkTest::gvfsFoldersOf(const std::string& share) {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator it(gvfsFolder(), error), end; !error && it != end;
         it.increment(error)) {
        if (showsShare(it->path().filename().string(), share)) {
            found.push_back(it->path().string());
        }
    }
    return found;
}

bool NetworkTest::mountWithGio(const std::string& share, const std::string& user,
                               const std::string& password) {
    const std::string location = std::string("smb://") + SambaServer::kServer + "/" + share;
    // The answers go to gio's prompts on its stdin: user, domain, password.
    const auto finished =
        user.empty() ? runBounded({findProgram("gio"), "mount", "-a", location}, "", kGioLimit)
                     : runBounded({findProgram("gio"), "mount", location},
                                  user + "\nWORKGROUP\n" + password + "\n", kGioLimit);
    if (!finished || finished->exitStatus != 0) {
        return false;
    }
    // Listed first, reachable by name a moment later (the kernel may still remember the name of
    // an earlier mount as missing).
    const auto deadline = std::chrono::steady_clock::now() + kGioLimit;
    for (;;) {
        const std::vector<std::string> folders = gvfsFoldersOf(share);
        std::error_code error;
        if (!folders.empty() && fs::is_directory(folders.front(), error)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void NetworkTest::unmountEverything() {
    std::vector<std::string> folders;
    std::error_code error;
    for (fs::directory_iterator it(gvfsFolder(), error), end; !error && it != end;
         it.increment(error)) {
        folders.push_back(it->path().string());
    }
    for (const std::string& folder : folders) {
        runBounded({findProgram("gio"), "mount", "-u", folder}, "", kGioLimit);
    }
    // The next test must not meet a share on its way out: GVfs lists it a moment longer, and the
    // kernel answers for its folders for about a second.
    const auto gone = [&] {
        std::error_code ignored;
        return fs::directory_iterator(gvfsFolder(), ignored) == fs::directory_iterator() &&
               std::none_of(folders.begin(), folders.end(),
                            [&](const std::string& folder) { return fs::exists(folder, ignored); });
    };
    const auto deadline = std::chrono::steady_clock::now() + kGioLimit;
    while (!gone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace kasaneru::test
