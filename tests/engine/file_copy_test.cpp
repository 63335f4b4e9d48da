/*
 * Tests CopyOneFile and its helpers against real files in a temporary folder, driven through an
 * EngineFixture whose recording host counts event pumps and records captions and per-file progress
 * values. CopyOneFile returns whether the copy was made and leaves its error code in the state's
 * LastCopyError. The tests check content, times, attributes, permission bits, the names left in
 * the destination folder and that no temporary copy remains. The host's onPump hook runs at each
 * pump, so a test can cancel, truncate the source or throw in the middle of a copy. Because the
 * engine pumps events before every read, pump counts show how many reads a copy took.
 */
#include "engine/file_copy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "support/file_checks.h"
#include "support/leftover_copies.h"
#include "support/recording_engine_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using platform::kAttrArchive;
using platform::kAttrHidden;
using platform::kAttrReadOnly;
using platform::kAttrSystem;
using test::attributesOf;
using test::EngineFixture;
using test::hasTemporaryFile;
using test::namesIn;
using test::readFile;
using test::storedText;
using test::TempDir;
using ::testing::ElementsAre;

// The caption shown after every copy, whether it succeeded, failed or was cancelled. While a file
// is copied with an automatic buffer, the caption is this text followed by the file name.
constexpr const char* kAtRest = "バックアップ先";

// 2005-06-07 08:09:10 UTC in 100 ns units since 1601.
constexpr std::int64_t kOldWrite = 127'626'581'500'000'000;

// lstat, so a link's own mode is read, not its target's. A path that cannot be read fails the
// test.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

// A 23-letter cycle does not line up with the power-of-two block sizes, so a block written at the
// wrong offset changes the content and the comparison catches it.
std::string bytes(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>('a' + i % 23);
    }
    return text;
}

// Larger than the size up to which files are copied in small blocks.
constexpr std::size_t kLarge = 12u << 20;

// Each test gets a fresh temporary folder and a context with the log file open.
class FileCopyTest : public ::testing::Test {
protected:
    TempDir dir;
    EngineFixture fx;
    EngineContext ctx = fx.context();
};

// Automatically, the low 32 bits of the size are read as a signed number. Zero or negative gives
// 8192, up to 1024 gives 1024, up to 2048 gives 2048, up to 4096 gives 4096, and anything larger
// gives 8192. So 4 GiB + 1500 has low bits 1500 and gets 2048.
TEST(CopyBufferSizeTest, FollowsTheLow32BitsOfTheSizeUnlessFixed) {
    constexpr long long k4GiB = 4'294'967'296LL;
    const struct {
        long long size;
        int buffer;
    } cases[] = {
        {0, 8192},
        {1, 1024},
        {1024, 1024},
        {1025, 2048},
        {2048, 2048},
        {2049, 4096},
        {4096, 4096},
        {4097, 8192},
        {1'000'000, 8192},
        {2'147'483'647LL, 8192},
        {2'147'483'648LL, 8192},  // negative as a signed 32-bit number
        {k4GiB - 1, 8192},        // -1
        {k4GiB, 8192},            // low bits 0
        {k4GiB + 1, 1024},        // only the low 32 bits count
        {k4GiB + 1500, 2048},
    };
    RunState automatic;
    for (const auto& c : cases) {
        EXPECT_EQ(CopyBufferSize(automatic, c.size), c.buffer) << c.size;
    }
    // A fixed buffer wins for every size, zero included.
    RunState fixed;
    fixed.FixedBufferEnabled = true;
    fixed.FixedBufferSize = 2048;
    for (const auto& c : cases) {
        EXPECT_EQ(CopyBufferSize(fixed, c.size), 2048) << c.size;
    }
}

// A read that fills the buffer needs one more, empty read to find the end; a short read ends the
// copy. So 1024 bytes in a 1024 buffer take 2 reads, 1025 bytes in 2048 take 1, 20000 in 8192 take
// 8192+8192+3616 = 3, and 5000 fixed at 2048 take 2048+2048+904 = 3.
TEST_F(FileCopyTest, ReadsInBlocksOfTheChosenSizeAndShowsTheCaptionOnlyWhenAutomatic) {
    // One event pump before every read and one after the copy: reads = pumps - 1.
    const struct {
        std::size_t size;
        bool fixed;
        int reads;
    } cases[] = {
        {0, false, 1},    {1, false, 1},    {1024, false, 2}, {1025, false, 1},
        {4096, false, 2}, {4097, false, 1}, {8192, false, 2}, {20000, false, 3},
        {5000, true, 3},  {4096, true, 3},  {0, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.fixed ? " fixed" : " automatic"));
        // The fixture is shared by all cases, so its counters are reset per case.
        fx.host.pumps = 0;
        fx.host.captions.clear();
        fx.state.FixedBufferEnabled = c.fixed;
        fx.state.FixedBufferSize = 2048;
        const std::string content = bytes(c.size);
        const std::string src = dir.writeFile("src/f" + std::to_string(c.size) + ".bin", content);
        const std::string dst = dir / ("dst/f" + std::to_string(c.size) + ".bin");
        dir.makeDir("dst");

        ASSERT_TRUE(CopyOneFile(ctx, src, dst));
        EXPECT_EQ(fx.state.LastCopyError, 0);
        EXPECT_EQ(readFile(dst), content);
        EXPECT_EQ(fx.host.pumps, c.reads + 1);
        // With a fixed buffer no per-file caption is shown, only the resting one.
        if (c.fixed) {
            EXPECT_THAT(fx.host.captions, ElementsAre(kAtRest));
        } else {
            EXPECT_THAT(fx.host.captions,
                        ElementsAre("バックアップ先 f" + std::to_string(c.size) + ".bin 処理中...",
                                    kAtRest));
        }
    }
}

// Each 8192-byte block of 65536 bytes is 12.5%. Rounding half to even gives 12, 38, 62 and 88 at
// the odd eighths. The first value is 0 before any read and the last 0 after the copy.
TEST_F(FileCopyTest, FileProgressRoundsHalvesToEvenAndReturnsToZero) {
    // 8192-byte blocks of a 65536-byte file are 12.5%, 25%, 37.5% … of it.
    const std::string src = dir.writeFile("src/a.bin", bytes(65536));
    dir.makeDir("dst");
    ASSERT_TRUE(CopyOneFile(ctx, src, dir / "dst/a.bin"));
    EXPECT_THAT(fx.host.fileProgress, ElementsAre(0, 12, 25, 38, 50, 62, 75, 88, 100, 0));
}

// Even with no bytes to copy, the copy takes the source's last write time and attributes, and the
// temporary copy is gone afterwards.
TEST_F(FileCopyTest, EmptyFileGetsTheSourceTimesAndAttributes) {
    const std::string src = dir.writeFile("src/empty.txt");
    ASSERT_EQ(platform::writeAttributes(src, kAttrHidden | kAttrArchive), 0);
    ASSERT_EQ(platform::setFileTimes(src, kOldWrite, kOldWrite), 0);
    const std::string dst = dir / "dst/empty.txt";
    dir.makeDir("dst");

    ASSERT_TRUE(CopyOneFile(ctx, src, dst));
    EXPECT_EQ(readFile(dst), "");
    EXPECT_EQ(platform::readFileTimes(dst)->lastWrite, kOldWrite);
    EXPECT_EQ(attributesOf(dst), kAttrHidden | kAttrArchive);
    EXPECT_FALSE(hasTemporaryFile(dir / "dst"));
}

// Mode 04750 becomes 0550: the set-user-id bit is dropped, and the read-only attribute takes the
// owner's write bit away. The existing "old" file is replaced, leaving only a.txt.
TEST_F(FileCopyTest, CarriesTimesAttributesAndPermissionsButNoSetIdBits) {
    const std::string src = dir.writeFile("src/a.txt", "new content");
    ASSERT_EQ(chmod(src.c_str(), 04750), 0);
    ASSERT_EQ(platform::writeAttributes(src, kAttrReadOnly | kAttrSystem | kAttrArchive), 0);
    ASSERT_EQ(platform::setFileTimes(src, kOldWrite, kOldWrite + 12'345'678), 0);
    const std::string dst = dir.writeFile("dst/a.txt", "old");

    ASSERT_TRUE(CopyOneFile(ctx, src, dst));
    EXPECT_EQ(readFile(dst), "new content");
    EXPECT_EQ(platform::readFileTimes(dst)->lastWrite, kOldWrite + 12'345'678);
    // The last access is the copy's own, not the source's.
    EXPECT_NE(platform::readFileTimes(dst)->lastAccess, kOldWrite);
    EXPECT_EQ(attributesOf(dst), kAttrReadOnly | kAttrSystem | kAttrArchive);
    EXPECT_EQ(modeOf(dst) & 07777, 0550u);
    EXPECT_THAT(namesIn(dir / "dst"), ElementsAre("a.txt"));
}

// storedText is the attribute word kept with the copy. "plain" and "readonly" store nothing, while
// the others store the word in hex. A stored "0x0" reads back as kAttrNormal.
TEST_F(FileCopyTest, TheCopyGetsTheSourceWordAndStoresItOnlyWhenNotTheDefault) {
    const struct {
        const char* name;
        mode_t mode;
        std::uint32_t attributes;  // written to the source after its mode
        mode_t copyMode;
        std::uint32_t copyAttributes;
        std::optional<std::string> stored;
    } cases[] = {
        {"plain", 0644, kAttrArchive, 0644, kAttrArchive, std::nullopt},
        {"normal", 0640, 0, 0640, platform::kAttrNormal, "0x0"},
        {"hidden", 0600, kAttrHidden | kAttrArchive, 0600, kAttrHidden | kAttrArchive, "0x22"},
        // Read-only takes every write bit away, as it does on the source.
        {"readonly", 0664, kAttrReadOnly | kAttrArchive, 0444, kAttrReadOnly | kAttrArchive,
         std::nullopt},
        {"all", 0640, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive, 0440,
         kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive, "0x27"},
    };
    dir.makeDir("dst");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string src = dir.writeFile(std::string("src/") + c.name, c.name);
        ASSERT_EQ(chmod(src.c_str(), c.mode), 0);
        ASSERT_EQ(platform::writeAttributes(src, c.attributes), 0);
        const std::string dst = dir / (std::string("dst/") + c.name);

        ASSERT_TRUE(CopyOneFile(ctx, src, dst));
        EXPECT_EQ(readFile(dst), c.name);
        EXPECT_EQ(modeOf(dst) & 07777, c.copyMode);
        EXPECT_EQ(attributesOf(dst), c.copyAttributes);
        EXPECT_EQ(storedText(dst), c.stored);
    }
}

// The first two pumps precede reads. The third sets CancelRequested, and the copy stops without
// reading again.
TEST_F(FileCopyTest, CancellingMidFileKeepsThePreviousCopyAndLeavesNoTemporaryFile) {
    // Small blocks, and the large chunks of a large file.
    for (const std::size_t size : {std::size_t{100'000}, kLarge}) {
        SCOPED_TRACE(size);
        const std::string src = dir.writeFile("src/big.bin", bytes(size));
        const std::string dst = dir.writeFile("dst/big.bin", "previous backup");
        const std::string fresh = dir / "dst/fresh.bin";
        // Both an existing backup that must survive and a new name that must never appear.
        for (const std::string& target : {dst, fresh}) {
            SCOPED_TRACE(target);
            fx.state.CancelRequested = false;
            int pumps = 0;
            fx.host.onPump = [&] {
                if (++pumps == 3) {
                    fx.state.CancelRequested = true;
                }
            };
            EXPECT_FALSE(CopyOneFile(ctx, src, target));
            EXPECT_EQ(pumps, 3);  // no block after the cancelled one
            // Cancelling is not an error: LastCopyError stays 0, and progress and caption go back
            // to rest.
            EXPECT_EQ(fx.state.LastCopyError, 0);
            EXPECT_EQ(fx.host.fileProgress.back(), 0);
            EXPECT_EQ(fx.host.captions.back(), kAtRest);
        }
        EXPECT_EQ(readFile(dst), "previous backup");
        // Only the original name is left, so neither fresh.bin nor a temporary copy remains.
        EXPECT_THAT(namesIn(dir / "dst"), ElementsAre("big.bin"));
    }
}

// 3 MiB. Automatically, chunks of at least 1 MiB need 3 to 5 pumps. Fixed at 2048 bytes it takes
// 1536 reads, one empty read and one pump after the copy, 1538 in all.
TEST_F(FileCopyTest, LargeFilesGoInLargeChunksUnlessTheBufferIsFixed) {
    const std::size_t size = 3u << 20;
    const std::string content = bytes(size);
    const std::string src = dir.writeFile("src/large.bin", content);
    dir.makeDir("dst");
    const struct {
        bool fixed;
        int minPumps;
        int maxPumps;
    } cases[] = {
        // A pump per chunk, one for the end of the source and one after the copy.
        {false, 3, 2 + static_cast<int>(size / (1u << 20))},
        // Every 2048-byte block, the empty read at the end and the pump after the copy.
        {true, static_cast<int>(size / 2048) + 2, static_cast<int>(size / 2048) + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixed ? "fixed" : "automatic");
        fx.host.pumps = 0;
        fx.host.fileProgress.clear();
        fx.state.FixedBufferEnabled = c.fixed;
        fx.state.FixedBufferSize = 2048;
        const std::string dst = dir / (c.fixed ? "dst/fixed.bin" : "dst/automatic.bin");

        ASSERT_TRUE(CopyOneFile(ctx, src, dst));
        EXPECT_EQ(readFile(dst), content);
        EXPECT_GE(fx.host.pumps, c.minPumps);
        EXPECT_LE(fx.host.pumps, c.maxPumps);
        ASSERT_GE(fx.host.fileProgress.size(), 3u);
        // Progress never falls until the last value, which is the reset to 0 after 100.
        EXPECT_TRUE(std::is_sorted(fx.host.fileProgress.begin(), fx.host.fileProgress.end() - 1));
        EXPECT_EQ(fx.host.fileProgress.end()[-2], 100);
        EXPECT_EQ(fx.host.fileProgress.back(), 0);
    }
}

// /dev/shm counts only if it is a separate, writable device; otherwise the test is skipped.
TEST_F(FileCopyTest, ALargeFileCrossesFileSystemsThroughThePlainLoop) {
    struct stat here {};
    struct stat shm {};
    if (stat(dir.path().c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev || access("/dev/shm", W_OK) != 0) {
        GTEST_SKIP() << "no second file system to copy to";
    }
    // TMPDIR points the second TempDir at /dev/shm, so source and destination lie on different
    // file systems.
    test::ScopedEnv tmpdir("TMPDIR", "/dev/shm");
    const TempDir other;
    const std::string content = bytes(kLarge + 12345);
    const std::string src = dir.writeFile("src/large.bin", content);
    const std::string dst = other / "large.bin";

    ASSERT_TRUE(CopyOneFile(ctx, src, dst));
    EXPECT_EQ(readFile(dst), content);
    EXPECT_EQ(fx.host.fileProgress.end()[-2], 100);
    EXPECT_THAT(namesIn(other.path()), ElementsAre("large.bin"));
}

// Expected errors: a vanished source gives ENOENT, a FIFO is refused with ENOTSUP, a file in place
// of the destination folder gives ENOTDIR, and a folder as destination gives EISDIR. folderDst is
// makeDir's path with its trailing separator.
TEST_F(FileCopyTest, AFailingCopyKeepsThePreviousCopyAndReportsItsError) {
    const std::string fifo = dir / "src/pipe";
    dir.makeDir("src");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string blocker = dir.writeFile("dst/blocker", "a file, not a folder");
    const std::string good = dir.writeFile("src/good.txt", "good");
    const std::string folderDst = dir.makeDir("dst/folder");

    const struct {
        const char* what;
        std::string src;
        std::string dst;
        bool previous;  // a previous backup copy to keep
        int error;
    } cases[] = {
        {"source vanished", dir / "src/gone.txt", dir / "dst/gone.txt", true, ENOENT},
        {"source is a FIFO", fifo, dir / "dst/pipe", true, ENOTSUP},
        {"destination folder is a file", good, blocker + "/good.txt", false, ENOTDIR},
        {"destination is a folder", good, dir / "dst/folder", false, EISDIR},
        {"destination is a folder entry", good, folderDst, false, EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.previous) {
            // writeFile takes a path relative to the temporary folder, so the folder's own prefix
            // is cut off.
            dir.writeFile(c.dst.substr(dir.path().size()), "previous backup");
        }
        EXPECT_FALSE(CopyOneFile(ctx, c.src, c.dst));
        EXPECT_EQ(fx.state.LastCopyError, c.error);
        if (c.previous) {
            EXPECT_EQ(readFile(c.dst), "previous backup");
        }
        EXPECT_EQ(fx.host.captions.back(), kAtRest);
    }
    EXPECT_FALSE(hasTemporaryFile(dir / "dst"));
    EXPECT_FALSE(hasTemporaryFile(folderDst));
    EXPECT_EQ(readFile(blocker), "a file, not a folder");
}

// The source is cut to 10000 bytes after the first read, so fewer bytes arrive than its size
// promised. The copy fails with EIO for both small blocks and large chunks.
TEST_F(FileCopyTest, ASourceCutShortDuringTheCopyFailsAndKeepsThePreviousCopy) {
    for (const std::size_t size : {std::size_t{50'000}, kLarge}) {
        SCOPED_TRACE(size);
        const std::string src = dir.writeFile("src/log.txt", bytes(size));
        const std::string dst = dir.writeFile("dst/log.txt", "previous backup");
        int pumps = 0;
        fx.host.onPump = [&] {
            if (++pumps == 2) {
                ASSERT_EQ(truncate(src.c_str(), 10'000), 0);
            }
        };
        EXPECT_FALSE(CopyOneFile(ctx, src, dst));
        EXPECT_EQ(fx.state.LastCopyError, EIO);
        EXPECT_EQ(readFile(dst), "previous backup");
        EXPECT_THAT(namesIn(dir / "dst"), ElementsAre("log.txt"));
    }
}

// A destination marked read-only, hidden or system is refused with EACCES, and its content and
// attributes stay as they were.
TEST_F(FileCopyTest, AProtectedDestinationIsRefusedAndKept) {
    const std::string src = dir.writeFile("src/a.txt", "new");
    for (const std::uint32_t protection : {kAttrReadOnly, kAttrHidden, kAttrSystem}) {
        SCOPED_TRACE(protection);
        const std::string dst = dir.writeFile("dst/a" + std::to_string(protection), "old");
        ASSERT_EQ(platform::writeAttributes(dst, protection | kAttrArchive), 0);

        EXPECT_FALSE(CopyOneFile(ctx, src, dst));
        EXPECT_EQ(fx.state.LastCopyError, EACCES);
        EXPECT_EQ(readFile(dst), "old");
        EXPECT_EQ(attributesOf(dst), protection | kAttrArchive);
    }
    EXPECT_FALSE(hasTemporaryFile(dir / "dst"));
}

TEST_F(FileCopyTest, SymbolicLinksAreCopiedAsLinksAndNeverFollowed) {
    dir.makeDir("src");
    const std::string link = dir / "src/link";
    // The target need not exist: the link is copied, not followed.
    ASSERT_EQ(symlink("../elsewhere/target.txt", link.c_str()), 0);
    const std::string dst = dir.writeFile("dst/link", "previous regular file");

    ASSERT_TRUE(CopyOneFile(ctx, link, dst));
    EXPECT_TRUE(S_ISLNK(modeOf(dst)));
    // readlink does not add a terminating zero. The zeroed buffer and the size minus one keep the
    // text terminated.
    char target[64] = {};
    ASSERT_GT(readlink(dst.c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "../elsewhere/target.txt");

    // A destination that is a link is replaced, not written through.
    const std::string victim = dir.writeFile("victim.txt", "must stay");
    const std::string linkedDst = dir / "dst/through";
    ASSERT_EQ(symlink(victim.c_str(), linkedDst.c_str()), 0);
    const std::string src = dir.writeFile("src/through", "new");
    ASSERT_TRUE(CopyOneFile(ctx, src, linkedDst));
    EXPECT_FALSE(S_ISLNK(modeOf(linkedDst)));
    EXPECT_EQ(readFile(linkedDst), "new");
    EXPECT_EQ(readFile(victim), "must stay");
    EXPECT_FALSE(hasTemporaryFile(dir / "dst"));
}

// A temporary copy left behind, whether a read-only file or a link to an outside file, is cleared
// out of the way. The copy still succeeds, the link's target is untouched and no leftover remains.
TEST_F(FileCopyTest, ALeftoverTemporaryFileDoesNotStopTheCopy) {
    const std::string victim = dir.writeFile("victim.txt", "must stay");
    const std::string file = dir.writeFile("src/a.txt", "new");
    const std::string link = dir / "src/link";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    const struct {
        const char* what;
        std::string src;
        bool leftoverIsLink;  // to the victim, else a read-only file
    } cases[] = {
        {"file over a read-only leftover", file, false},
        {"file over a leftover link", file, true},
        {"link over a read-only leftover", link, false},
        {"link over a leftover link", link, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dst = dir / "dst/a.txt";
        const std::string leftover = dst + kTempCopySuffix;
        // Removes the previous case's copy. On the first case there is nothing to remove, and the
        // failure is ignored.
        unlink(dst.c_str());
        if (c.leftoverIsLink) {
            // The link case writes no file through writeFile, so the folder is made first.
            dir.makeDir("dst");
            ASSERT_EQ(symlink(victim.c_str(), leftover.c_str()), 0);
        } else {
            dir.writeFile("dst/a.txt" + std::string(kTempCopySuffix), "junk");
            ASSERT_EQ(platform::writeAttributes(leftover, kAttrReadOnly | kAttrArchive), 0);
        }

        ASSERT_TRUE(CopyOneFile(ctx, c.src, dst));
        EXPECT_EQ(readFile(dst), "new");
        // The copy is a link exactly when the source is. readFile follows it to the file holding
        // "new".
        EXPECT_EQ(S_ISLNK(modeOf(dst)), c.src == link);
        EXPECT_THAT(namesIn(dir / "dst"), ElementsAre("a.txt"));
        EXPECT_EQ(readFile(victim), "must stay");
    }
}

// 250 bytes plus the temporary suffix can pass the usual 255-byte name limit, yet the copy is made
// under the full name.
TEST_F(FileCopyTest, ANameTooLongForTheSuffixStillCopies) {
    const std::string name(250, 'n');
    const std::string src = dir.writeFile("src/" + name, "long");
    dir.makeDir("dst");
    ASSERT_TRUE(CopyOneFile(ctx, src, dir / ("dst/" + name)));
    EXPECT_EQ(readFile(dir / ("dst/" + name)), "long");
    EXPECT_THAT(namesIn(dir / "dst"), ElementsAre(name));
}

// An exception from the event handler ends the copy with false and a nonzero error, and the
// previous copy is kept.
TEST_F(FileCopyTest, AnEventHandlerThatThrowsEndsTheCopyAsAFailure) {
    const std::string src = dir.writeFile("src/a.bin", bytes(50'000));
    const std::string dst = dir.writeFile("dst/a.bin", "previous");
    fx.host.onPump = [] { throw std::runtime_error("handler failed"); };
    EXPECT_FALSE(CopyOneFile(ctx, src, dst));
    EXPECT_NE(fx.state.LastCopyError, 0);
    EXPECT_EQ(readFile(dst), "previous");
    EXPECT_THAT(namesIn(dir / "dst"), ElementsAre("a.bin"));
}

// With a dry-run record the copy reports success but touches nothing.
TEST_F(FileCopyTest, ADryRunWritesNothing) {
    DryRunRecord record;
    ctx.dryRun = &record;
    const std::string src = dir.writeFile("src/a.txt", "new");
    const std::string dst = dir.writeFile("dst/a.txt", "old");
    EXPECT_TRUE(CopyOneFile(ctx, src, dst));
    EXPECT_EQ(readFile(dst), "old");
    EXPECT_THAT(namesIn(dir / "dst"), ElementsAre("a.txt"));
}

TEST_F(FileCopyTest, CopyFileTimesSetsTheLastWriteAndKeepsTheLastAccess) {
    const std::string src = dir.writeFile("a", "x");
    const std::string dst = dir.writeFile("b", "y");
    // setFileTimes takes the last access first and the last write second, as the checks below
    // show.
    ASSERT_EQ(platform::setFileTimes(src, kOldWrite, kOldWrite + 10'000'000), 0);
    ASSERT_EQ(platform::setFileTimes(dst, kOldWrite + 70'000'000, kOldWrite + 90'000'000), 0);
    CopyFileTimes(src, dst);
    const auto times = platform::readFileTimes(dst);
    EXPECT_EQ(times->lastWrite, kOldWrite + 10'000'000);
    EXPECT_EQ(times->lastAccess, kOldWrite + 70'000'000);

    // A source that cannot be read leaves the destination's times as they were.
    CopyFileTimes(dir / "missing", dst);  // silent
    EXPECT_EQ(platform::readFileTimes(dst)->lastWrite, kOldWrite + 10'000'000);
}

// Skipped where the file system keeps no compression flag.
TEST_F(FileCopyTest, CompressionFollowsTheSourceOrTheConvertedSet) {
    const std::string probe = dir.writeFile("probe");
    if (platform::setCompressed(probe, true) != 0) {
        GTEST_SKIP() << "the file system keeps no compression flag";
    }
    const struct {
        const char* what;
        bool sourceCompressed;
        // Shows that the copy's flag is set from the source or the set, not inherited from the
        // folder.
        bool folderCompressed;  // new files in the folder inherit the flag
        bool convert;
        bool setCompressed;
        bool expected;
    } cases[] = {
        {"compressed source", true, false, false, false, true},
        {"plain source into a compressing folder", false, true, false, false, false},
        {"converted set with compression", false, false, true, true, true},
        {"converted set without compression", true, true, true, false, false},
    };
    // Each case gets its own numbered source and destination folders.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = std::to_string(++n);
        const std::string src = dir.writeFile("src" + tag + "/a.bin", bytes(3000));
        ASSERT_EQ(platform::setCompressed(src, c.sourceCompressed), 0);
        const std::string folder = dir.makeDir("dst" + tag);
        ASSERT_EQ(platform::setCompressed(folder, c.folderCompressed), 0);
        fx.live.ConvertAttributes = c.convert;
        fx.live.SetCompressed = c.setCompressed;

        // makeDir returns the folder with its trailing separator, so the name is appended
        // directly.
        ASSERT_TRUE(CopyOneFile(ctx, src, folder + "a.bin"));
        EXPECT_EQ((attributesOf(folder + "a.bin") & platform::kAttrCompressed) != 0, c.expected);
    }
}

}  // namespace
}  // namespace kasaneru
