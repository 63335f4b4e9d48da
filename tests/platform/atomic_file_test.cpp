/*
 * Tests writeFileAtomically and readWholeFile. New files take the requested mode whatever the
 * umask, existing files are replaced without gaining permissions, and a link is written through.
 * Each test works in its own TempDir, and counting the names left in it after a write shows that
 * no temporary sibling remained, including after a failure. PlainUserFileAccess makes the
 * permission test meaningful when run as root by switching only the file-system identity, and it
 * restores root in its destructor, so it must stay scoped around just the call under test.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "support/file_checks.h"
#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using test::namesIn;
using test::permissionsOf;
using test::readFile;
using test::TempDir;

// Root passes every permission check; taking a plain user's file-system identity makes the
// folder's mode count, as it does for the people who run the program.
class PlainUserFileAccess {
public:
    // When the process is not root, nothing changes and active_ stays false, so the destructor and
    // effective() both treat the guard as a no-op.
    PlainUserFileAccess() {
        if (geteuid() != 0) {
            return;
        }
        // Both the group and the user file-system identities change, so neither root's owner nor
        // its group checks apply to the write.
        setfsgid(kNobody);
        setfsuid(kNobody);
        active_ = true;
    }
    ~PlainUserFileAccess() {
        if (active_) {
            // Undone in the reverse order of the constructor.
            setfsuid(0);
            setfsgid(0);
        }
    }
    PlainUserFileAccess(const PlainUserFileAccess&) = delete;
    PlainUserFileAccess& operator=(const PlainUserFileAccess&) = delete;

    // setfsuid reports the current identity when given an invalid one.
    bool effective() const { return !active_ || setfsuid(static_cast<uid_t>(-1)) == kNobody; }

private:
    // The uid and gid taken while active; effective() compares the current fsuid against it.
    static constexpr uid_t kNobody = 65534;
    bool active_ = false;
};

class AtomicFileTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(AtomicFileTest, CreatesANewFileWithTheGivenModeWhateverTheUmask) {
    // A 0077 umask would strip group and other bits from a plain create, so the 0644 result below
    // shows the requested mode survives it; the first write passes no mode and expects 0600.
    const mode_t oldMask = umask(0077);
    const std::string secret = dir / "settings.reg";
    const std::string open = dir / "list.txt";
    // The embedded NUL checks that all three bytes are written, not a C string cut short.
    EXPECT_EQ(writeFileAtomically(secret, std::string_view("a\0b", 3)), 0);
    EXPECT_EQ(writeFileAtomically(open, "list", 0644), 0);
    // Restored right after the writes, before the checks, so later tests run with the old umask.
    umask(oldMask);
    EXPECT_EQ(readFile(secret), std::string("a\0b", 3));
    EXPECT_EQ(permissionsOf(secret), 0600u);
    EXPECT_EQ(permissionsOf(open), 0644u);
    EXPECT_EQ(namesIn(dir.path()).size(), 2u);  // no temporary file left behind
}

TEST_F(AtomicFileTest, ReplacesAnExistingFileWithoutWideningItsPermissions) {
    // Each case is the file's mode before the write, the requested mode and the expected mode; in
    // all three the result equals existing & requested, e.g. 0640 & 0644 = 0640.
    const struct {
        mode_t existing;
        mode_t requested;
        mode_t result;
    } cases[] = {
        {0644, 0600, 0600},
        {0640, 0644, 0640},
        {0600, 0600, 0600},
    };
    for (const auto& c : cases) {
        // The old contents are longer than "new", so a stale tail would show if the file were
        // rewritten in place without truncation.
        const std::string path = dir.writeFile("f", "old contents that are longer");
        ASSERT_EQ(chmod(path.c_str(), c.existing), 0);
        EXPECT_EQ(writeFileAtomically(path, "new", c.requested), 0);
        EXPECT_EQ(readFile(path), "new");
        EXPECT_EQ(permissionsOf(path), c.result) << std::oct << c.existing << " " << c.requested;
    }
    // An empty write also succeeds and leaves an empty file, and the single remaining name shows
    // the replacements left no temporaries behind.
    EXPECT_EQ(writeFileAtomically(dir / "f", ""), 0);
    EXPECT_EQ(readFile(dir / "f"), "");
    EXPECT_EQ(namesIn(dir.path()).size(), 1u);
}

TEST_F(AtomicFileTest, FailureOnADirectoryTargetLeavesNoTemporaryFile) {
    const std::string target = dir.makeDir("settings.reg");
    // The folder's path without its trailing slash, so the write aims at the directory entry
    // itself.
    const std::string targetNoSlash = target.substr(0, target.size() - 1);
    EXPECT_NE(writeFileAtomically(targetNoSlash, "new"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"settings.reg"});
}

TEST_F(AtomicFileTest, UnwritableFolderKeepsTheOldFile) {
    const std::string folder = dir.makeDir("locked");
    const std::string path = dir.writeFile("locked/settings.reg", "old");
    // The parent is 0755 so the plain identity can still reach the folder, and the folder is 0555
    // so nothing can be created in it.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    int rc = 0;
    {
        PlainUserFileAccess plain;
        // If the identity switch did not take, root's checks would let the write succeed and the
        // test would prove nothing, so it skips.
        if (!plain.effective()) {
            GTEST_SKIP() << "cannot take a plain user's file access";
        }
        // The result is captured inside the scope and checked after it, so the checks and file
        // reads run with root's identity restored.
        rc = writeFileAtomically(path, "new");
    }
    EXPECT_EQ(rc, EACCES);
    EXPECT_EQ(readFile(path), "old");
    // Only the original name remains, so the failed attempt left no temporary file in the folder.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"settings.reg"});
}

TEST_F(AtomicFileTest, WritesThroughALinkAndKeepsTheLink) {
    const std::string real = dir.writeFile("dotfiles/settings.reg", "old");
    const std::string link = dir / "settings.reg";
    // A relative target, resolved from the link's own folder.
    ASSERT_EQ(symlink("dotfiles/settings.reg", link.c_str()), 0);
    EXPECT_EQ(writeFileAtomically(link, "new"), 0);
    // The link is still a link, so the new contents reached dotfiles/settings.reg instead of a
    // regular file replacing the link.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(real), "new");
}

TEST_F(AtomicFileTest, ReadsWholeFilesAndReportsFailures) {
    // 200000 bytes in a pattern that includes NUL bytes, so a reader that stopped early or at a
    // NUL would not match.
    std::string big(200'000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7);
    }
    const std::string path = dir.writeFile("big.bin", big);
    // Starts non-empty to show that a read replaces the output rather than appending to it.
    std::string bytes = "stale";
    EXPECT_EQ(readWholeFile(path, bytes), 0);
    EXPECT_EQ(bytes, big);

    EXPECT_EQ(readWholeFile(dir.writeFile("empty"), bytes), 0);
    EXPECT_EQ(bytes, "");

    // On failure the output is left alone, which the last check confirms after both the ENOENT and
    // EISDIR cases.
    bytes = "kept";
    EXPECT_EQ(readWholeFile(dir / "missing", bytes), ENOENT);
    EXPECT_EQ(readWholeFile(dir.path(), bytes), EISDIR);
    EXPECT_EQ(bytes, "kept");
}

}  // namespace
}  // namespace kasaneru::platform
