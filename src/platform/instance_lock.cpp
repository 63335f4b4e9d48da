#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kasaneru::platform {

std::string instanceLockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute runtime folder is trusted; anything else would put the lock somewhere
    // that depends on the working folder.
    if (runtime != nullptr && runtime[0] == '/') {
        std::string folder = runtime;
        if (folder.back() != '/') {
            folder += '/';
        }
        return folder + "Kasaneru Lite.lock";
    }
    return "/tmp/Kasaneru Lite-" + std::to_string(::getuid()) + ".lock";
}

InstanceLock::InstanceLock() : InstanceLock(instanceLockPath()) {}

InstanceLock::InstanceLock(const std::string& lockPath) {
    // O_NOFOLLOW: in a shared folder such as /tmp a planted link must not make us create or lock
    // another file.
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        acquired_ = true;
    } else if (errno == EWOULDBLOCK) {
        heldElsewhere_ = true;
    }
}

InstanceLock::~InstanceLock() {
    // Closing the descriptor releases the lock. The file stays: removing it would let a third
    // copy lock a fresh file while the second still waits on the old one.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace kasaneru::platform
