#pragma once

#include <memory>
#include <string>

#include "network/child_process.h"

namespace kasaneru::test {

// Set in the test process once it runs inside its own D-Bus session.
inline constexpr const char* kSessionMarker = "KASANERU_NETWORK_SESSION";
// Why the network tests cannot run here; every test skips with it.
inline constexpr const char* kSkipReason = "KASANERU_NETWORK_SKIP";

// Why this machine cannot run the loopback stack (Samba, D-Bus, GVfs with FUSE); "" when it can.
std::string stackUnavailableReason();

// Re-executes the test program inside a private D-Bus session (dbus-run-session), where
// possible in a network and mount namespace of its own, so that its server on 127.0.0.1:445
// and its GVfs folder are seen by no one else. Returns only when that failed, with the reason.
std::string reenterInPrivateSession(int argc, char** argv);

// The desktop's GVfs daemon for this session, with its FUSE folder in a private runtime folder
// ($XDG_RUNTIME_DIR is set to it for the test process and the daemon).
class GvfsSession {
public:
    GvfsSession() = default;
    ~GvfsSession();
    GvfsSession(const GvfsSession&) = delete;
    GvfsSession& operator=(const GvfsSession&) = delete;

    // "" when the daemon runs and its FUSE folder is mounted, else why not.
    std::string start();
    void stop();

private:
    std::string runtimeDir_;
    std::unique_ptr<ChildProcess> gvfsd_;
};

}  // namespace kasaneru::test
