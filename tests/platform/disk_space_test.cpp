/*
 * Checks that diskSpace reports a positive total and a free amount within it for an existing
 * folder, gives the same total for a file in that folder, and reports nothing for a path below a
 * missing folder.
 */
#include "platform/disk_space.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using test::TempDir;

TEST(DiskSpace, ReportsFreeSpaceWithinTheTotal) {
    TempDir dir;
    const auto space = diskSpace(dir.path());
    ASSERT_TRUE(space);
    EXPECT_GT(space->totalBytes, 0.0);
    EXPECT_GE(space->freeBytes, 0.0);
    EXPECT_LE(space->freeBytes, space->totalBytes);
    // A file on the same volume answers for the volume.
    const auto viaFile = diskSpace(dir.writeFile("f"));
    ASSERT_TRUE(viaFile);
    EXPECT_EQ(viaFile->totalBytes, space->totalBytes);
}

TEST(DiskSpace, MissingPathHasNone) {
    TempDir dir;
    EXPECT_FALSE(diskSpace(dir / "missing/below"));
}

}  // namespace
}  // namespace kasaneru::platform
