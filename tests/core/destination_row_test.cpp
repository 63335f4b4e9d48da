/*
 * Tests RefreshDestinationRow, which fills a pattern's destination row with free space and file
 * system read from the volume holding its path. The second argument picks the unit: 1 for bytes, 2
 * for rounded megabytes. The call also copies the four DestinationLogin values into the row's
 * login cells. A //server/share path is resolved through a gvfs mount below XDG_RUNTIME_DIR, and
 * an unreachable destination shows 取得不可 in both cells. ChooseFreeSpaceUnit stores the unit under
 * freedisk and refreshes the row.
 */
#include "core/destination_row.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/volumes.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

BackupPattern patternWithDestination(const std::string& path) {
    BackupPattern pattern;
    pattern.DestinationRows.push_back({path, {}, 0});
    // These four values are checked cell by cell in each test, to show that they reach the row
    // unchanged.
    pattern.DestinationLogin = {"True", "False", "user", "pw"};
    return pattern;
}

void expectLoginCells(const DestinationItem& row) {
    EXPECT_EQ(row.Cells[DestinationItem::Login], "True");
    EXPECT_EQ(row.Cells[DestinationItem::Logoff], "False");
    EXPECT_EQ(row.Cells[DestinationItem::LoginName], "user");
    EXPECT_EQ(row.Cells[DestinationItem::Password], "pw");
}

TEST(DestinationRow, LocalDestinationShowsFreeSpaceAndFileSystem) {
    test::TempDir dir;
    // The expected file system is that of the volume holding dir, as volumeRootOf(dir.path())
    // gives it.
    auto pattern = patternWithDestination(dir / "backup");  // need not exist yet
    RefreshDestinationRow(pattern, 1);
    const auto& row = pattern.DestinationRows[0];
    EXPECT_TRUE(row.Cells[DestinationItem::FreeSpaceText].ends_with(" バイト"))
        << row.Cells[DestinationItem::FreeSpaceText];
    const auto root = platform::volumeRootOf(dir.path());
    ASSERT_TRUE(root);
    EXPECT_EQ(row.Cells[DestinationItem::FileSystemText], platform::fileSystemName(*root));
    EXPECT_FALSE(row.Cells[DestinationItem::FileSystemText].empty());
    expectLoginCells(row);

    RefreshDestinationRow(pattern, 2);
    // Unit 2 switches the text to the megabyte form, which starts with "約 ".
    EXPECT_TRUE(pattern.DestinationRows[0].Cells[DestinationItem::FreeSpaceText].starts_with("約 "));
}

TEST(DestinationRow, NetworkDestinationIsAskedThroughItsLocalMount) {
    test::TempDir runtime;
    // The folder is named the way gvfs names an SMB mount, with server nas and share backup. The
    // test resolves //NAS/backup/daily into it even though NAS is in capitals.
    runtime.makeDir("gvfs/smb-share:server=nas,share=backup/daily");
    // path() ends in a slash, which is cut off before the value is set.
    test::ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().substr(0, runtime.path().size() - 1));
    auto pattern = patternWithDestination("//NAS/backup/daily");
    RefreshDestinationRow(pattern, 2);
    const auto& row = pattern.DestinationRows[0];
    EXPECT_TRUE(row.Cells[DestinationItem::FreeSpaceText].starts_with("約 "))
        << row.Cells[DestinationItem::FreeSpaceText];
    EXPECT_FALSE(row.Cells[DestinationItem::FileSystemText].empty());
    // Reading through the mount gives a file-system name rather than the 取得不可 text.
    EXPECT_NE(row.Cells[DestinationItem::FileSystemText], "取得不可");
    expectLoginCells(row);
}

TEST(DestinationRow, ChosenUnitIsStoredAndShown) {
    test::TempDir dir;
    SettingsStore settings(dir / "settings.reg");
    // With nothing stored, the unit is 1 (bytes).
    EXPECT_EQ(FreeSpaceUnit(settings), 1);
    auto pattern = patternWithDestination(dir / "backup");
    ChooseFreeSpaceUnit(settings, pattern, 2);
    // A second SettingsStore reads the file again from disk, proving the choice was written.
    EXPECT_EQ(SettingsStore(dir / "settings.reg").readNumber("Settings", "freedisk", 0), 2);
    EXPECT_TRUE(pattern.DestinationRows[0].Cells[DestinationItem::FreeSpaceText].ends_with(" MB"));
}

TEST(DestinationRow, UnreachableDestinationsAreNotAvailable) {
    // An unplugged medium's folder, and a share nothing has mounted.
    const std::string mediumFolder = "/mnt/kasaneru-test-absent-" + std::to_string(getpid());
    for (const std::string& path : {mediumFolder + "/backup", std::string("//nas-absent/share/bk")}) {
        auto pattern = patternWithDestination(path);
        RefreshDestinationRow(pattern, 1);
        const auto& row = pattern.DestinationRows[0];
        EXPECT_EQ(row.Cells[DestinationItem::FreeSpaceText], "取得不可") << path;
        EXPECT_EQ(row.Cells[DestinationItem::FileSystemText], "取得不可") << path;
        expectLoginCells(row);
    }
}

}  // namespace
}  // namespace kasaneru
