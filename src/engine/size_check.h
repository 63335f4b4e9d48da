#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/backup_pattern.h"
#include "platform/dir_search.h"

namespace kasaneru {

// The size check estimates how much the ticked sources of a pattern hold and compares it with
// the destination's free space. It reads the pattern and changes nothing.

// The texts of the result labels. Counts carry no thousands separators.
std::string SizeCountText(std::int64_t count);   // "12 個"
std::string SizeBytesText(std::uint64_t bytes);  // "12345B"
enum class KilobyteRounding { Down, Up };
std::string SizeKilobytesText(std::uint64_t bytes, KilobyteRounding rounding);  // "13 KB"
std::string SizeMegabytesText(std::int64_t megabytes);                          // "約 3 MB"
// The destination's free space: "約 #,##0MB", rounded to whole megabytes.
std::string DestinationFreeText(double freeMegabytes);
// What the folder label shows while a folder is walked.
std::string FolderProgressText(const std::string& folder);  // folder + "を計算中"

inline constexpr const char* kSizeCheckFinished = "容量計算終了";
inline constexpr const char* kSizeCheckCancelled = "確認をキャンセルしました";

// Whole megabytes of a byte total: bytes / 1024 / 1024, each division truncating.
std::int64_t SizeTotalMBOf(std::uint64_t bytes);

// The light-hearted judgement of a total. Only the low 32 bits of the megabytes count, taken as
// a signed number, so a negative one reads as huge.
std::string SizeJudgementText(std::int64_t totalMegabytes);

// "バックアップＯＫ！！" when the free megabytes reach the total, else "空き容量がたりません。".
std::string FreeSpaceVerdictText(double freeMegabytes, std::int64_t totalMegabytes);

// The free megabytes (not truncated) of the volume that holds the pattern's destination; a
// network destination is asked through its local mount. nullopt without a destination or when
// the volume cannot be asked.
std::optional<double> DestinationFreeMBOf(const BackupPattern& pattern);

// The running totals as the labels show them.
struct SizeTotalsTexts {
    std::string bytes;      // Label14
    std::string kilobytes;  // Label6
    std::string megabytes;  // Label7
    std::string files;      // Label4
};

// Where a size check shows its progress and results, and how it lets the window breathe.
class SizeCheckObserver {
public:
    virtual ~SizeCheckObserver() = default;

    // Handles pending window events; the cancel button is pressed here.
    virtual void pumpEvents() = 0;
    // The destination's free space, when it could be obtained.
    virtual void showFreeSpace(const std::string& text) = 0;
    // The folder being walked, and at the end whether the check finished or was cancelled.
    virtual void showCurrentFolder(const std::string& text) = 0;
    virtual void showTotals(const SizeTotalsTexts& texts) = 0;
    virtual void showFolderCount(const std::string& text) = 0;
    virtual void showJudgement(const std::string& text) = 0;
    virtual void showVerdict(const std::string& text) = 0;
};

// One size check dialog's state: the counters of the last check and the cancel flag.
class SizeCheck {
public:
    // `fastDisplay` (the setting FileSizeH): show the totals only at the end and handle events
    // once per folder, rather than updating the totals for every file.
    SizeCheck(SizeCheckObserver& observer, bool fastDisplay);

    // Counts the ticked source rows of `pattern` in list order and shows the results. Starts
    // from zero every time; does nothing when a check is already under way (a press of the
    // check button while events are handled must not reset the totals being summed).
    void Run(const BackupPattern& pattern);
    // Stops the folder walks at their next entry; single-file rows are still added.
    void Cancel() { cancelled_ = true; }

    bool Running() const { return running_; }
    bool Cancelled() const { return cancelled_; }
    bool FastDisplay() const { return fastDisplay_; }
    std::int64_t FileCount() const { return fileCount_; }
    std::int64_t FolderCount() const { return folderCount_; }
    std::uint64_t TotalBytes() const { return totalBytes_; }
    std::int64_t TotalMB() const { return SizeTotalMBOf(totalBytes_); }
    double DestinationFreeMB() const { return destinationFreeMB_; }

private:
    void addSingleFile(const platform::DirEntry& entry);
    void walk(const std::string& folder);
    void showRunningTotals(KilobyteRounding rounding);

    SizeCheckObserver& observer_;
    bool fastDisplay_;
    bool running_ = false;
    bool cancelled_ = false;
    std::int64_t fileCount_ = 0;
    std::int64_t folderCount_ = 0;
    std::uint64_t totalBytes_ = 0;
    double destinationFreeMB_ = 0;
    int pumpCounter_ = 0;
};

}  // namespace kasaneru
