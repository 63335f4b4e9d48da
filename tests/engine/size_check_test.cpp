#include "engine/size_check.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::ScopedEnv;
using test::TempDir;

constexpr std::uint64_t MB = 1024 * 1024;

// Records what a size check shows, in order, and lets a test act inside the event pump.
class RecordingObserver : public SizeCheckObserver {
public:
    void pumpEvents() override {
        ++pumps;
        if (onPump) {
            onPump();
        }
    }
    void showFreeSpace(const std::string& text) override { freeSpace.push_back(text); }
    void showCurrentFolder(const std::string& text) override { folderTexts.push_back(text); }
    void showTotals(const SizeTotalsTexts& texts) override { totals.push_back(texts); }
    void showFolderCount(const std::string& text) override { folderCounts.push_back(text); }
    void showJudgement(const std::string& text) override { judgement = text; }
    void showVerdict(const std::string& text) override { verdict = text; }

    int pumps = 0;
    std::function<void()> onPump;
    std::vector<std::string> freeSpace;
    std::vector<std::string> folderTexts;
    std::vector<SizeTotalsTexts> totals;
    std::vector<std::string> folderCounts;
    std::string judgement;
    std::string verdict;
};

SourceItem row(const std::string& path, bool enabled = true) {
    SourceItem item;
    item.Path = path;
    item.Enabled = enabled;
    return item;
}

// A file of exactly `size` bytes without writing them.
std::string sparseFile(const TempDir& dir, const std::string& relative, std::uint64_t size) {
    const std::string path = dir.writeFile(relative);
    if (truncate(path.c_str(), static_cast<off_t>(size)) != 0) {
        throw std::runtime_error("truncate failed");
    }
    return path;
}

TEST(SizeJudgementText, FollowsTheLowWordOfTheMegabytes) {
    const std::string floppy = "これなら、フロッピーにもはいるかな。";
    const std::string disk = "ハードディスクに、バックアップしても安心だね";
    const std::string stillDisk = "まだまだハードディスクにいける。";
    const std::string roomy = "空き容量に余裕があればハードディスクへバックアップ";
    const std::string mo = "ＭＯ（２３０ＭＢ）があればいける！！";
    const std::string slow = "んー時間かかりますぞ。でも、備えあれば憂え成し";
    const std::string lots = "大変な量ですね。がんばって！！";
    const std::string huge = "巨大な空き容量のメディアが必要です。";
    const struct {
        std::uint64_t bytes;
        const std::string& text;
    } cases[] = {
        {0, floppy},
        {1'048'575, floppy},  // 0 MB
        {1'048'576, floppy},  // 1 MB
        {2 * MB - 1, floppy},
        {2 * MB, disk},
        {5 * MB, disk},
        {6 * MB, stillDisk},
        {50 * MB, stillDisk},
        {51 * MB, roomy},
        {120 * MB, roomy},
        {121 * MB, mo},
        {230 * MB, mo},
        {231 * MB, slow},
        {500 * MB, slow},
        {501 * MB, lots},
        {1000 * MB, lots},
        {1001 * MB, huge},
        {(std::uint64_t{1} << 31) * MB, huge},    // the low word reads as negative
        {(std::uint64_t{1} << 32) * MB, floppy},  // only the low word counts
        {((std::uint64_t{1} << 32) + 51) * MB, roomy},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SizeJudgementText(SizeTotalMBOf(c.bytes)), c.text) << c.bytes << " bytes";
    }
    EXPECT_EQ(SizeJudgementText(-1), huge);
}

TEST(FreeSpaceVerdictText, ComparesTheFreeMegabytesWithTheTruncatedTotal) {
    const std::string ok = "バックアップＯＫ！！";
    const std::string short_ = "空き容量がたりません。";
    EXPECT_EQ(FreeSpaceVerdictText(99.5, SizeTotalMBOf(99 * MB + MB / 2)), ok);
    EXPECT_EQ(FreeSpaceVerdictText(99.0, 99), ok);
    EXPECT_EQ(FreeSpaceVerdictText(98.99, 99), short_);
    // Without a destination the free space is 0: only a total below 1 MB passes.
    EXPECT_EQ(FreeSpaceVerdictText(0, SizeTotalMBOf(MB - 1)), ok);
    EXPECT_EQ(FreeSpaceVerdictText(0, SizeTotalMBOf(MB)), short_);
}

TEST(SizeTexts, CountsWithoutSeparatorsAndFreeSpaceGrouped) {
    EXPECT_EQ(SizeCountText(12345), "12345 個");
    EXPECT_EQ(SizeBytesText(1234567), "1234567B");
    EXPECT_EQ(SizeMegabytesText(2048), "約 2048 MB");
    EXPECT_EQ(DestinationFreeText(1536.4), "約 1,536MB");
    EXPECT_EQ(DestinationFreeText(1234567.5), "約 1,234,568MB");
    EXPECT_EQ(DestinationFreeText(0), "約 0MB");
    EXPECT_EQ(FolderProgressText("/home/u/Data/"), "/home/u/Data/を計算中");

    const struct {
        std::uint64_t bytes;
        const char* down;
        const char* up;
    } kilobytes[] = {
        {0, "0 KB", "0 KB"},    {1, "0 KB", "1 KB"},    {1023, "0 KB", "1 KB"},
        {1024, "1 KB", "1 KB"}, {1025, "1 KB", "2 KB"}, {MB, "1024 KB", "1024 KB"},
    };
    for (const auto& c : kilobytes) {
        EXPECT_EQ(SizeKilobytesText(c.bytes, KilobyteRounding::Down), c.down) << c.bytes;
        EXPECT_EQ(SizeKilobytesText(c.bytes, KilobyteRounding::Up), c.up) << c.bytes;
    }
}

// A temporary home so that no share of the machine's session is found.
class SizeCheckTest : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.makeDir("runtime")};
    RecordingObserver observer;
    BackupPattern pattern;
};

TEST_F(SizeCheckTest, SumsTheTickedRowsAndSkipsWhatTheBackupSkips) {
    const std::string data = dir.makeDir("Data");
    dir.writeFile("Data/a.txt", std::string(10, 'a'));
    dir.writeFile("Data/Sub/b.txt", std::string(2000, 'b'));
    dir.writeFile("Data/Sub/Deep/c.txt", std::string(3000, 'c'));
    dir.makeDir("Data/Sub/Empty");
    dir.writeFile("Data/.hidden/skipped.txt", std::string(500, 'h'));  // dot folders are skipped
    dir.writeFile("Data/half.txt.ksl_tmp", std::string(700, 't'));     // a crash's leftover
    // A link counts with its own size, never with its target's; a FIFO is never opened.
    const std::string big = sparseFile(dir, "Elsewhere/big.bin", 50 * MB);
    ASSERT_EQ(symlink(big.c_str(), (data + "link").c_str()), 0);
    ASSERT_EQ(symlink((dir / "Elsewhere").c_str(), (data + "linkdir").c_str()), 0);
    ASSERT_EQ(mkfifo((data + "fifo").c_str(), 0600), 0);
    const auto linkSize = big.size() + (dir / "Elsewhere").size();

    const std::string unticked = dir.makeDir("Unticked");
    dir.writeFile("Unticked/x.txt", std::string(4000, 'x'));
    const std::string single = sparseFile(dir, "single.bin", 3 * MB);

    pattern.Sources = {row(data), row(unticked, false), row(single), row(dir / "Missing/")};
    SizeCheck check(observer, true);
    check.Run(pattern);

    const std::uint64_t bytes = 10 + 2000 + 3000 + linkSize + 3 * MB;
    EXPECT_EQ(check.FileCount(), 6);
    EXPECT_EQ(check.FolderCount(), 3);  // Sub, Deep, Empty
    EXPECT_EQ(check.TotalBytes(), bytes);
    EXPECT_EQ(check.TotalMB(), 3);
    EXPECT_FALSE(check.Cancelled());

    ASSERT_FALSE(observer.totals.empty());
    const SizeTotalsTexts& last = observer.totals.back();
    EXPECT_EQ(last.bytes, std::to_string(bytes) + "B");
    EXPECT_EQ(last.kilobytes, std::to_string(bytes / 1024) + " KB");
    EXPECT_EQ(last.megabytes, "約 3 MB");
    EXPECT_EQ(last.files, "6 個");
    EXPECT_EQ(observer.folderCounts.back(), "3 個");
    EXPECT_EQ(observer.folderTexts.back(), "容量計算終了");
    EXPECT_EQ(observer.judgement, "ハードディスクに、バックアップしても安心だね");
    // The walk showed the folders that hold subfolders.
    EXPECT_NE(
        std::find(observer.folderTexts.begin(), observer.folderTexts.end(), data + "を計算中"),
        observer.folderTexts.end());
    EXPECT_NE(
        std::find(observer.folderTexts.begin(), observer.folderTexts.end(), data + "Sub/を計算中"),
        observer.folderTexts.end());
}

TEST_F(SizeCheckTest, ASingleFileRowShowsItsTotalsAtOnce) {
    const std::string file = dir.writeFile("one.txt", std::string(1500, 'x'));
    pattern.Sources = {row(file)};
    SizeCheck check(observer, true);
    check.Run(pattern);

    EXPECT_EQ(check.FileCount(), 1);
    EXPECT_EQ(check.FolderCount(), 0);
    EXPECT_EQ(check.TotalBytes(), 1500u);
    // Once when the file is added, once in the final display; both round down.
    ASSERT_EQ(observer.totals.size(), 2u);
    for (const auto& texts : observer.totals) {
        EXPECT_EQ(texts.bytes, "1500B");
        EXPECT_EQ(texts.kilobytes, "1 KB");
        EXPECT_EQ(texts.megabytes, "約 0 MB");
        EXPECT_EQ(texts.files, "1 個");
    }
    EXPECT_EQ(observer.pumps, 0);
}

TEST_F(SizeCheckTest, PerFileDisplayRoundsUpWhileWalkingAndDownAtTheEnd) {
    const std::string data = dir.makeDir("Data");
    dir.writeFile("Data/Sub/one.txt", "x");

    pattern.Sources = {row(data)};
    SizeCheck slow(observer, false);
    slow.Run(pattern);

    ASSERT_EQ(observer.totals.size(), 2u);
    EXPECT_EQ(observer.totals[0].kilobytes, "1 KB");  // while walking
    EXPECT_EQ(observer.totals[0].bytes, "1B");
    EXPECT_EQ(observer.totals[0].files, "1 個");
    EXPECT_EQ(observer.totals[1].kilobytes, "0 KB");  // final display
    // The folder count is shown as each folder is met, then once more at the end.
    EXPECT_EQ(observer.folderCounts, (std::vector<std::string>{"1 個", "1 個"}));

    RecordingObserver fastObserver;
    SizeCheck fast(fastObserver, true);
    fast.Run(pattern);
    ASSERT_EQ(fastObserver.totals.size(), 1u);
    EXPECT_EQ(fastObserver.totals[0].kilobytes, "0 KB");
    EXPECT_EQ(fastObserver.folderCounts, (std::vector<std::string>{"1 個"}));
}

TEST_F(SizeCheckTest, HandlesEventsPerFolderOrEveryFourthOddCount) {
    // A flat folder of 16 files: with the per-file display the file count is odd at 8 entries,
    // so events are handled twice; the fast display waits for folders.
    const std::string flat = dir.makeDir("Flat");
    for (int i = 0; i < 16; ++i) {
        dir.writeFile("Flat/f" + std::to_string(i), "x");
    }
    pattern.Sources = {row(flat)};
    {
        RecordingObserver slowObserver;
        SizeCheck slow(slowObserver, false);
        slow.Run(pattern);
        EXPECT_EQ(slowObserver.pumps, 2);
        EXPECT_EQ(slowObserver.totals.size(), 17u);
    }
    {
        RecordingObserver fastObserver;
        SizeCheck fast(fastObserver, true);
        fast.Run(pattern);
        EXPECT_EQ(fastObserver.pumps, 0);
    }

    // Three folders and no files: every folder lets events through in both displays.
    dir.makeDir("Tree/A/B");
    dir.makeDir("Tree/C");
    pattern.Sources = {row(dir / "Tree/")};
    for (const bool fastDisplay : {true, false}) {
        RecordingObserver treeObserver;
        SizeCheck check(treeObserver, fastDisplay);
        check.Run(pattern);
        EXPECT_EQ(treeObserver.pumps, 3) << fastDisplay;
    }
}

TEST_F(SizeCheckTest, CancelSkipsTheRemainingFoldersButAddsSingleFiles) {
    // Folders only at the top, so that the count does not depend on the listing order.
    const std::string first = dir.makeDir("First");
    dir.writeFile("First/A/a.txt", std::string(100, 'a'));
    dir.writeFile("First/B/b.txt", std::string(100, 'b'));
    dir.writeFile("First/C/c.txt", std::string(100, 'c'));
    const std::string second = dir.makeDir("Second");
    dir.writeFile("Second/D/d.txt", std::string(100, 'd'));
    const std::string single = dir.writeFile("single.txt", std::string(300, 's'));

    pattern.Sources = {row(first), row(second), row(single)};
    SizeCheck check(observer, true);
    observer.onPump = [&] { check.Cancel(); };
    check.Run(pattern);

    EXPECT_TRUE(check.Cancelled());
    EXPECT_EQ(observer.pumps, 1);
    EXPECT_EQ(check.FolderCount(), 1);  // the folder met when the cancel came in
    EXPECT_EQ(check.FileCount(), 1);
    EXPECT_EQ(check.TotalBytes(), 300u);
    EXPECT_EQ(observer.folderTexts.back(), "確認をキャンセルしました");
    EXPECT_EQ(observer.totals.back().files, "1 個");

    // The next check starts afresh.
    observer.onPump = nullptr;
    check.Run(pattern);
    EXPECT_FALSE(check.Cancelled());
    EXPECT_EQ(check.FolderCount(), 4);
    EXPECT_EQ(check.FileCount(), 5);
    EXPECT_EQ(check.TotalBytes(), 700u);
    EXPECT_EQ(observer.folderTexts.back(), "容量計算終了");
}

TEST_F(SizeCheckTest, EventsDuringTheWalkCannotDisturbIt) {
    dir.writeFile("Data/A/a.txt", std::string(100, 'a'));
    dir.writeFile("Data/B/b.txt", std::string(100, 'b'));
    const std::string single = dir.writeFile("single.txt", std::string(300, 's'));
    pattern.Sources = {row(dir / "Data/"), row(single)};

    SizeCheck check(observer, true);
    observer.onPump = [&] {
        // A second press of the check button, and the window replacing its lists.
        check.Run(pattern);
        pattern.Sources = {};
    };
    check.Run(pattern);

    EXPECT_EQ(check.FolderCount(), 2);
    EXPECT_EQ(check.FileCount(), 3);
    EXPECT_EQ(check.TotalBytes(), 500u);
    EXPECT_FALSE(check.Running());
}

TEST_F(SizeCheckTest, FreeSpaceOfTheDestinationVolume) {
    const std::string file = sparseFile(dir, "one.bin", 2 * MB);
    pattern.Sources = {row(file)};

    // No destination: nothing is shown and the free space counts as 0.
    {
        RecordingObserver none;
        SizeCheck check(none, true);
        check.Run(pattern);
        EXPECT_EQ(check.DestinationFreeMB(), 0);
        EXPECT_TRUE(none.freeSpace.empty());
        EXPECT_EQ(none.verdict, "空き容量がたりません。");
    }
    // A local destination that does not exist yet is asked through its volume.
    {
        DestinationItem destination;
        destination.Path = dir / "Backup/Not/Yet";
        pattern.DestinationRows = {destination};
        RecordingObserver local;
        SizeCheck check(local, true);
        check.Run(pattern);
        EXPECT_GT(check.DestinationFreeMB(), 0);
        ASSERT_EQ(local.freeSpace.size(), 1u);
        EXPECT_EQ(local.freeSpace[0], DestinationFreeText(check.DestinationFreeMB()));
        EXPECT_EQ(local.verdict, FreeSpaceVerdictText(check.DestinationFreeMB(), 2));
    }
    // A share that no mount reaches is not asked, and never read as a local folder (the system
    // takes "//tmp/kasaneru-test-…" for the existing "/tmp/kasaneru-test-…").
    {
        DestinationItem destination;
        destination.Path = "/" + dir.path() + "Backup";
        ASSERT_TRUE(destination.Path.starts_with("//"));
        pattern.DestinationRows = {destination};
        RecordingObserver network;
        SizeCheck check(network, true);
        check.Run(pattern);
        EXPECT_EQ(check.DestinationFreeMB(), 0);
        EXPECT_TRUE(network.freeSpace.empty());
        EXPECT_FALSE(DestinationFreeMBOf(pattern).has_value());
    }
}

}  // namespace
}  // namespace kasaneru
