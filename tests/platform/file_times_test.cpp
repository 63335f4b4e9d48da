/*
 * Tests the conversion between timespec values and 64-bit counts of 100-nanosecond ticks since
 * 1601. It also tests reading and setting access, write and creation times on real files, folders
 * and links in a temporary folder. Conversion is checked both ways against one table, and the
 * precision lost below one tick is pinned down. The file tests set times first and then read them
 * back through readFileTimes. readFileTimes signals failure with an empty result plus an errno
 * value through its optional out parameter, while the setters return 0 or an errno value.
 */
#include "platform/file_times.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using test::TempDir;

constexpr std::int64_t kUnix1970 = 116444736000000000;  // 1970-01-01 in 100 ns units since 1601

// Each case must hold in both directions, so fromFileTime has to give back exactly the listed
// timespec. For {1, 999'999'900}, one second is 10'000'000 ticks and 999'999'900 ns is 9'999'999
// ticks, so the count is kUnix1970 + 19'999'999. For -1, the seconds since 1601 are -1, giving
// -10'000'000 ticks, and the positive nanoseconds add 9'999'999, leaving -1.
TEST(FileTimeConversion, CountsHundredNanosecondsSince1601) {
    const struct {
        std::timespec ts;
        std::int64_t fileTime;
    } cases[] = {
        {{0, 0}, kUnix1970},
        {{1, 0}, kUnix1970 + 10'000'000},
        {{0, 100}, kUnix1970 + 1},
        {{1, 999'999'900}, kUnix1970 + 19'999'999},
        {{-1, 0}, kUnix1970 - 10'000'000},
        {{-11644473600, 0}, 0},
        {{-11644473601, 999'999'900}, -1},  // before 1601 the nanoseconds stay positive
        {{1204724731, 500'000'000}, 128491983315000000},  // 2008-03-05 13:45:31.5 UTC
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toFileTime(c.ts), c.fileTime) << c.ts.tv_sec;
        const std::timespec back = fromFileTime(c.fileTime);
        EXPECT_EQ(back.tv_sec, c.ts.tv_sec) << c.fileTime;
        EXPECT_EQ(back.tv_nsec, c.ts.tv_nsec) << c.fileTime;
    }
}

// Conversion truncates rather than rounds. So 199 ns and 100 ns fall in the same tick, and
// 123'456'789 ns comes back as 123'456'700.
TEST(FileTimeConversion, DropsPrecisionBelowHundredNanoseconds) {
    EXPECT_EQ(toFileTime({5, 199}), toFileTime({5, 100}));
    EXPECT_EQ(fromFileTime(toFileTime({5, 123'456'789})).tv_nsec, 123'456'700);
}

class FileTimesTest : public ::testing::Test {
protected:
    TempDir dir;
};

// The same two times go on a regular file and on a folder. Their nanosecond parts are whole ticks,
// so the round trip can be exact. error starts at -1 to show that readFileTimes writes 0 on
// success.
TEST_F(FileTimesTest, RoundTripsAccessAndWriteTimesWithSubsecondPrecision) {
    const std::string file = dir.writeFile("f", "x");
    const std::string folder = dir.makeDir("d");
    const std::int64_t access = toFileTime({978307200, 123'456'700});  // 2001-01-01
    const std::int64_t write = toFileTime({1204724731, 987'654'300});  // 2008-03-05
    for (const std::string& path : {file, folder}) {
        ASSERT_EQ(setFileTimes(path, access, write), 0) << path;
        int error = -1;
        const auto times = readFileTimes(path, &error);
        ASSERT_TRUE(times) << path;
        EXPECT_EQ(error, 0);
        EXPECT_EQ(times->lastAccess, access) << path;
        EXPECT_EQ(times->lastWrite, write) << path;
        // Birth or change time: both are now, long after the write time just set.
        EXPECT_GT(times->creation, write) << path;
    }
}

// setFileTimes and readFileTimes act on a symbolic link itself, not on the file it names. The two
// write times differ so that mixing them up would show.
TEST_F(FileTimesTest, LinksKeepTimesOfTheirOwn) {
    const std::string target = dir.writeFile("target");
    const std::string link = dir / "link";
    ASSERT_EQ(symlink("target", link.c_str()), 0);
    const std::int64_t targetWrite = toFileTime({1'000'000'000, 0});
    const std::int64_t linkWrite = toFileTime({1'100'000'000, 0});
    ASSERT_EQ(setFileTimes(target, targetWrite, targetWrite), 0);
    ASSERT_EQ(setFileTimes(link, linkWrite, linkWrite), 0);
    EXPECT_EQ(readFileTimes(target)->lastWrite, targetWrite);
    EXPECT_EQ(readFileTimes(link)->lastWrite, linkWrite);
    // A trailing separator does not reach through the link either.
    EXPECT_EQ(readFileTimes(link + "/")->lastWrite, linkWrite);
}

// The access time is set first, then only the write time is changed. This is done once through an
// open descriptor and once through the path, and both times the earlier access time must survive.
TEST_F(FileTimesTest, SettingTheLastWriteTimeKeepsTheLastAccess) {
    const std::int64_t access = toFileTime({978307200, 123'456'700});  // 2001-01-01
    const std::int64_t write = toFileTime({1204724731, 987'654'300});  // 2008-03-05
    const std::int64_t target = toFileTime({1'000'000'000, 0});
    for (const bool throughFd : {true, false}) {
        SCOPED_TRACE(throughFd ? "open file" : "path");
        const std::string file = dir.writeFile(throughFd ? "fd" : "path", "x");
        ASSERT_EQ(setFileTimes(file, access, target), 0);
        if (throughFd) {
            const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(setLastWriteTime(fd, write), 0);
            close(fd);
        } else {
            EXPECT_EQ(setLastWriteTime(file, write), 0);
        }
        EXPECT_EQ(readFileTimes(file)->lastWrite, write);
        EXPECT_EQ(readFileTimes(file)->lastAccess, access);
    }

    // A path that is a link: the link's own time, never its target's.
    const std::string file = dir / "path";
    const std::string link = dir / "link";
    ASSERT_EQ(symlink("path", link.c_str()), 0);
    // The link points at the "path" file left by the loop, whose write time is now write. Setting
    // the link's time must therefore leave that file at write.
    EXPECT_EQ(setLastWriteTime(link, target), 0);
    EXPECT_EQ(readFileTimes(link)->lastWrite, target);
    EXPECT_EQ(readFileTimes(file)->lastWrite, write);
    // Failure comes back as the errno value itself rather than as -1.
    EXPECT_EQ(setLastWriteTime(dir / "missing", write), ENOENT);
}

// The two functions report the same missing path differently: through the out parameter for
// reading, and as the return value for setting.
TEST_F(FileTimesTest, MissingPathReportsTheError) {
    int error = 0;
    EXPECT_FALSE(readFileTimes(dir / "missing", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(setFileTimes(dir / "missing", kUnix1970, kUnix1970), ENOENT);
}

}  // namespace
}  // namespace kasaneru::platform
