/*
 * Tests a single-instance lock held on a file. A second holder of the same path is refused and
 * told the lock is held elsewhere, and the lock frees once its holder is destroyed or its process
 * is killed. The lock file is created with mode 0600, and a symbolic link at the path is not
 * followed. The default path comes from XDG_RUNTIME_DIR or falls back to a /tmp name carrying the
 * user id. acquired() and heldElsewhere() are separate answers, so a failure not caused by another
 * holder reports false for both.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using test::ScopedEnv;
using test::TempDir;

// first is held in a unique_ptr so it can be destroyed mid-test with reset, which must leave the
// lock free for third.
TEST(InstanceLock, SecondLockOnTheSameFileIsRefusedUntilTheFirstIsGone) {
    TempDir dir;
    const std::string path = dir / "Kasaneru Lite.lock";
    auto first = std::make_unique<InstanceLock>(path);
    ASSERT_TRUE(first->acquired());
    EXPECT_FALSE(first->heldElsewhere());

    // A lock of its own opens the file again, so the two conflict even in one process.
    {
        InstanceLock second(path);
        EXPECT_FALSE(second.acquired());
        EXPECT_TRUE(second.heldElsewhere());
    }

    first.reset();
    InstanceLock third(path);
    EXPECT_TRUE(third.acquired());
}

TEST(InstanceLock, LockFileIsPrivateToTheUser) {
    TempDir dir;
    const std::string path = dir / "lock";
    InstanceLock lock(path);
    ASSERT_TRUE(lock.acquired());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A link at the lock path makes the lock fail without counting as held elsewhere, so a caller can
// tell the two cases apart.
TEST(InstanceLock, PlantedLinkIsNotFollowed) {
    TempDir dir;
    const std::string target = dir.writeFile("elsewhere");
    const std::string path = dir / "lock";
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    InstanceLock lock(path);
    EXPECT_FALSE(lock.acquired());
    EXPECT_FALSE(lock.heldElsewhere());
}

// The child takes the lock, reports through the pipe and then sleeps until SIGKILL. No destructor
// runs, so the release must come from the death of the process alone.
TEST(InstanceLock, KilledHolderReleasesTheLock) {
    TempDir dir;
    const std::string path = dir / "lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        InstanceLock held(path);
        const char answer = held.acquired() ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) {
            ::_exit(2);
        }
        ::pause();  // killed by the parent, never unwinds
        ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 0;
    // Blocking on this read makes sure the child already holds the lock before the parent probes
    // it.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');

    // A temporary lock is taken and dropped at once, serving only as a probe.
    EXPECT_TRUE(InstanceLock(path).heldElsewhere());

    ::kill(child, SIGKILL);
    int status = 0;
    // Reaping the child first ensures its descriptors are closed before the lock is tried again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(InstanceLock(path).acquired());
}

// A trailing slash in XDG_RUNTIME_DIR is not doubled. An empty or relative value is ignored in
// favour of the /tmp name, whose user id keeps users from sharing one lock.
TEST(InstanceLockPath, RuntimeFolderOrTmpWithTheUserId) {
    const std::string fallback = "/tmp/Kasaneru Lite-" + std::to_string(::getuid()) + ".lock";
    struct Case {
        const char* runtime;
        std::string expected;
    };
    const Case cases[] = {
        {"/run/user/1000", "/run/user/1000/Kasaneru Lite.lock"},
        {"/run/user/1000/", "/run/user/1000/Kasaneru Lite.lock"},
        {"", fallback},
        {"relative/dir", fallback},
    };
    for (const auto& c : cases) {
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(instanceLockPath(), c.expected) << c.runtime;
    }
}

// The default-constructed lock must use the same file as an explicit lock on the runtime folder
// path, so the second of the two is refused.
TEST(InstanceLockPath, DefaultLockUsesIt) {
    TempDir dir;
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
    InstanceLock lock;
    EXPECT_TRUE(lock.acquired());
    EXPECT_FALSE(InstanceLock(dir / "Kasaneru Lite.lock").acquired());
}

}  // namespace
}  // namespace kasaneru::platform
