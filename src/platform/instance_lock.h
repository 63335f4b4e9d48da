#pragma once

#include <string>

namespace kasaneru::platform {

// The one-copy rule: an exclusive flock on a lock file of the user's. The kernel releases it when
// the process ends in any way, so a crashed copy never blocks the next start.
class InstanceLock {
public:
    // "$XDG_RUNTIME_DIR/Kasaneru Lite.lock", or "/tmp/Kasaneru Lite-<uid>.lock" without a usable
    // runtime folder.
    InstanceLock();
    explicit InstanceLock(const std::string& lockPath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // This process holds the lock.
    bool acquired() const { return acquired_; }
    // Another process (or another lock object) holds it: a copy of the program is running.
    // False with acquired() false means the lock file could not be opened at all.
    bool heldElsewhere() const { return heldElsewhere_; }

private:
    int fd_ = -1;
    bool acquired_ = false;
    bool heldElsewhere_ = false;
};

// The lock file InstanceLock() uses.
std::string instanceLockPath();

}  // namespace kasaneru::platform
