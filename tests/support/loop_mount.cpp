#include "support/loop_mount.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace kasaneru::test {
namespace {

// Runs a program found on PATH with its output discarded; true when it exits with 0. The
// arguments go to it as they are, so paths and labels need no quoting.
bool runQuietly(std::vector<std::string> argv) {
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

LoopMount::~LoopMount() {
    if (mounted_) {
        // Detached even while busy; the loop device goes with the last user.
        umount2(mountPoint_.c_str(), MNT_DETACH);
    }
}

std::optional<std::string> LoopMount::mount(const std::string& label) {
    if (geteuid() != 0) {
        return "loop mounting needs root";
    }
    const std::string image = dir_ / "image.ext4";
    mountPoint_ = dir_.makeDir("mnt");
    std::ofstream(image, std::ios::binary).close();
    std::error_code error;
    std::filesystem::resize_file(image, 4u << 20, error);
    std::vector<std::string> mkfs = {"mkfs.ext4", "-q"};
    if (!label.empty()) {
        mkfs.insert(mkfs.end(), {"-L", label});
    }
    mkfs.push_back(image);
    if (error || !runQuietly(mkfs) || !runQuietly({"mount", "-o", "loop", image, mountPoint_})) {
        return "cannot make or mount an ext4 image";
    }
    mounted_ = true;
    return std::nullopt;
}

bool LoopMount::unmount() {
    if (runQuietly({"umount", mountPoint_})) {
        mounted_ = false;
    }
    return !mounted_;
}

}  // namespace kasaneru::test
