#include "platform/network_mount.h"

#include "platform/gvfs_folder_name.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "platform/network_paths.h"

extern char** environ;

namespace kasaneru::platform {
namespace {

// `gio mount -u` waits for the daemon; a hung daemon must not hang the run.
constexpr std::chrono::seconds kUnmountTimeLimit{30};
// How long the FUSE folder of a share that was just unmounted may go on showing it.
constexpr std::chrono::seconds kFolderSettleTime{3};

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// Everything but the unreserved characters is escaped, so a name never reads as URI syntax.
std::string uriEscaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

// A share's GVfs folder with the keys of its name.
struct GvfsMount : GvfsFolderName {
    std::string folder;  // the full path of the FUSE folder
};

// The location GVfs knows the mount by, user and domain included.
std::string smbUriOf(const GvfsMount& mount) {
    std::string uri = "smb://";
    if (!mount.user.empty()) {
        if (!mount.domain.empty()) {
            uri += uriEscaped(mount.domain) + ";";
        }
        uri += uriEscaped(mount.user) + "@";
    }
    uri += uriEscaped(mount.server);
    if (!mount.port.empty()) {
        uri += ":" + uriEscaped(mount.port);
    }
    return uri + "/" + uriEscaped(mount.share);
}

std::string runtimeDir() {
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return "/run/user/" + std::to_string(::getuid());
}

// Every GVfs mount of the share: one per user name it was mounted with.
std::vector<GvfsMount> gvfsMountsOf(const NetworkPath& target) {
    std::vector<GvfsMount> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(runtimeDir() + "/gvfs", error), end;
         !error && it != end; it.increment(error)) {
        const auto name = parseGvfsFolderName(it->path().filename().string());
        if (name && equalsIgnoringCase(name->server, target.server) &&
            equalsIgnoringCase(name->share, target.share)) {
            found.push_back(GvfsMount{*name, it->path().string()});
        }
    }
    return found;
}

// Runs `gio mount -u -f URI` (forced, as open files must not keep the share connected) with
// its output discarded; 0 or an errno value.
int runGioUnmount(const std::string& uri) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "gio";
    std::string command = "mount";
    std::string unmount = "-u";
    std::string force = "-f";
    std::string location = uri;
    char* argv[] = {program.data(), command.data(),  unmount.data(),
                    force.data(),   location.data(), nullptr};
    pid_t child = 0;
    const int spawnError = posix_spawnp(&child, "gio", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        return spawnError;
    }

    const auto deadline = std::chrono::steady_clock::now() + kUnmountTimeLimit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return ECHILD;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return ETIMEDOUT;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? 0 : EIO;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// GVfs's FUSE helper lists an unmounted share a moment longer, and the kernel goes on answering
// for its folder and the folders below it for about a second. A connection made again in that
// time would find the old share's folders and miss the new one's files.
void waitUntilGone(const NetworkPath& target, const std::vector<GvfsMount>& unmounted) {
    const auto stillThere = [&] {
        return !gvfsMountsOf(target).empty() ||
               std::any_of(unmounted.begin(), unmounted.end(),
                           [](const GvfsMount& mount) { return exists(mount.folder); });
    };
    const auto deadline = std::chrono::steady_clock::now() + kFolderSettleTime;
    while (stillThere() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

int unmountNetworkShare(const std::string& networkPath) {
    const std::optional<NetworkPath> target = splitNetworkPath(networkPath);
    if (!target) {
        return EINVAL;
    }
    const std::vector<GvfsMount> mounts = gvfsMountsOf(*target);
    if (mounts.empty()) {
        return ENOENT;
    }
    int result = 0;
    for (const GvfsMount& mount : mounts) {
        if (const int error = runGioUnmount(smbUriOf(mount)); error != 0) {
            result = error;
        }
    }
    if (result == 0) {
        waitUntilGone(*target, mounts);
    }
    return result;
}

}  // namespace kasaneru::platform
