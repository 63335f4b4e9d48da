/*
 * Prepares the setting in which the network tests mount SMB shares through GVfs.
 * stackUnavailableReason names the first missing piece as text, or gives "" when all are present.
 * reenterInPrivateSession moves the process into its own network and mount namespaces where
 * allowed. It then replaces the process with dbus-run-session running the same program and
 * arguments, with kSessionMarker set, and returns only on failure. Inside that session,
 * GvfsSession starts gvfsd in a private runtime folder and waits for its FUSE mount. When
 * stopping, it waits for that mount to go before removing the folder.
 */
#include "network/loopback_session.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "network/samba_server.h"
#include "platform/volumes.h"

namespace kasaneru::test {
namespace {

namespace fs = std::filesystem;

// Used both as the program checked for in stackUnavailableReason and as the command GvfsSession
// starts.
constexpr const char* kGvfsd = "/usr/libexec/gvfsd";
// How long start() waits for the FUSE folder to appear, and below, how long stop() waits for it to
// go.
constexpr auto kFuseLimit = std::chrono::seconds(20);
constexpr auto kUnmountLimit = std::chrono::seconds(10);

// Usable means /dev/fuse opens read-write; it is closed again at once.
bool fuseUsable() {
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// Matches only an exact mount point whose type is GVfs's FUSE type, so another file system mounted
// on the same folder does not count.
bool isFuseMount(const std::string& folder) {
    for (const platform::MountEntry& mount : platform::readMountTable()) {
        if (mount.mountPoint == folder && mount.fsType == "fuse.gvfsd-fuse") {
            return true;
        }
    }
    return false;
}

// A fresh network namespace has its loopback interface down.
bool bringLoopbackUp() {
    // Any datagram socket serves as the handle for interface flag ioctls.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // Reads the current flags first so that only UP and RUNNING are added; if the read fails, no
    // write is tried.
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return up;
}

// Network and mount namespaces of our own where the system allows them (root usually may): the
// server's port and the FUSE mount then stay invisible to every other program, and vanish with
// the test. Without them the tests still run, on the machine's own loopback.
void enterPrivateNamespaces() {
    // Without the needed privilege unshare fails and nothing else changes; the tests then use the
    // shared loopback.
    if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0) {
        return;
    }
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    bringLoopbackUp();
}

// The running executable's path, or "" when /proc/self/exe cannot be read.
std::string selfPath() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

}  // namespace

std::string stackUnavailableReason() {
    // Checks run in a fixed order and the first missing piece is reported: Samba, then
    // dbus-run-session, the three GVfs programs, gio, then FUSE.
    if (std::string reason = SambaServer::unavailableReason(); !reason.empty()) {
        return reason;
    }
    if (findProgram("dbus-run-session").empty()) {
        return "D-Bus (dbus-run-session) is not installed";
    }
    for (const char* program : {kGvfsd, "/usr/libexec/gvfsd-smb", "/usr/libexec/gvfsd-fuse"}) {
        if (findProgram(program).empty()) {
            return std::string("GVfs is not installed (") + program + ")";
        }
    }
    if (findProgram("gio").empty()) {
        return "the gio tool is not installed";
    }
    if (!fuseUsable()) {
        return "FUSE is not usable here (/dev/fuse cannot be opened)";
    }
    return {};
}

// On success execv replaces the process and this never returns; the namespaces are entered before
// it, so the new session inherits them.
std::string reenterInPrivateSession(int argc, char** argv) {
    const std::string self = selfPath();
    const std::string dbus = findProgram("dbus-run-session");
    if (self.empty() || dbus.empty()) {
        return "cannot start the test program in a D-Bus session";
    }
    enterPrivateNamespaces();
    // "--" ends dbus-run-session's own options, so the test's arguments reach the test program
    // unchanged.
    std::vector<std::string> args = {dbus, "--", self};
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    std::vector<char*> pointers;
    for (std::string& arg : args) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    ::setenv(kSessionMarker, "1", 1);
    ::execv(dbus.c_str(), pointers.data());
    ::unsetenv(kSessionMarker);
    // Reached only when execv failed; the marker was removed first, so the process does not take
    // itself for one inside a session.
    return std::string("dbus-run-session could not be started: ") + std::strerror(errno);
}

GvfsSession::~GvfsSession() {
    stop();
}

// XDG_RUNTIME_DIR is set for the whole process before gvfsd starts, so the daemon, which inherits
// environ, puts its FUSE folder in the private folder. A failed start leaves runtimeDir_ set, so
// the destructor's stop() still cleans it up.
std::string GvfsSession::start() {
    std::string pattern = (fs::temp_directory_path() / "kasaneru-gvfs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return "no private runtime folder";
    }
    runtimeDir_ = pattern;
    ::setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);

    gvfsd_ = std::make_unique<ChildProcess>(std::vector<std::string>{kGvfsd},
                                            runtimeDir_ + "/gvfsd.log");
    const std::string fuseFolder = runtimeDir_ + "/gvfs";
    const auto deadline = std::chrono::steady_clock::now() + kFuseLimit;
    // Polls every 50 ms: a gvfsd that has ended is reported at once, and a mounted FUSE folder
    // means success.
    while (std::chrono::steady_clock::now() < deadline) {
        if (!gvfsd_->running()) {
            return "gvfsd ended at start";
        }
        if (isFuseMount(fuseFolder)) {
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "GVfs's FUSE folder did not appear in " + fuseFolder;
}

// Calling it again does nothing more, since gvfsd_ is reset and runtimeDir_ cleared.
void GvfsSession::stop() {
    if (gvfsd_) {
        gvfsd_->stop();
        gvfsd_.reset();
    }
    if (runtimeDir_.empty()) {
        return;
    }
    // The FUSE helper belongs to the daemon and leaves with it; its folder must be empty before
    // the runtime folder is removed, or the removal would reach into whatever it still shows.
    const std::string fuseFolder = runtimeDir_ + "/gvfs";
    const auto deadline = std::chrono::steady_clock::now() + kUnmountLimit;
    while (isFuseMount(fuseFolder) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Still mounted after the limit: a lazy detach takes it out of the tree.
    if (isFuseMount(fuseFolder)) {
        ::umount2(fuseFolder.c_str(), MNT_DETACH);
    }
    // The folder is removed only once nothing is mounted on it; otherwise it is left in place, and
    // runtimeDir_ is cleared either way.
    if (!isFuseMount(fuseFolder)) {
        std::error_code ignored;
        fs::remove_all(runtimeDir_, ignored);
    }
    runtimeDir_.clear();
}

}  // namespace kasaneru::test
