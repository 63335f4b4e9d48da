#include "engine/size_check.h"

#include "core/destination_row.h"
#include "core/display_texts.h"
#include "engine/file_copy.h"
#include "platform/dir_search.h"
#include "platform/disk_space.h"
#include "platform/path_style.h"

namespace kasaneru {

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
// In the per-file display, events are handled at every fourth entry met with an odd file count.
constexpr int kPumpEvery = 4;

}  // namespace

std::string SizeCountText(std::int64_t count) {
    return std::to_string(count) + " 個";
}

std::string SizeBytesText(std::uint64_t bytes) {
    return std::to_string(bytes) + "B";
}

std::string SizeKilobytesText(std::uint64_t bytes, KilobyteRounding rounding) {
    const std::uint64_t kilobytes = rounding == KilobyteRounding::Up
                                        ? bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0)
                                        : bytes / 1024;
    return std::to_string(kilobytes) + " KB";
}

std::string SizeMegabytesText(std::int64_t megabytes) {
    return "約 " + std::to_string(megabytes) + " MB";
}

std::string DestinationFreeText(double freeMegabytes) {
    return "約 " + GroupedNumber(freeMegabytes) + "MB";
}

std::string FolderProgressText(const std::string& folder) {
    return folder + "を計算中";
}

std::int64_t SizeTotalMBOf(std::uint64_t bytes) {
    return static_cast<std::int64_t>(bytes / 1024 / 1024);
}

std::string SizeJudgementText(std::int64_t totalMegabytes) {
    const auto m = static_cast<std::int32_t>(static_cast<std::uint32_t>(totalMegabytes));
    if (m < 0 || m > 1000) {
        return "巨大な空き容量のメディアが必要です。";
    }
    if (m <= 1) {
        return "これなら、フロッピーにもはいるかな。";
    }
    if (m <= 5) {
        return "ハードディスクに、バックアップしても安心だね";
    }
    if (m <= 50) {
        return "まだまだハードディスクにいける。";
    }
    if (m <= 120) {
        return "空き容量に余裕があればハードディスクへバックアップ";
    }
    if (m <= 230) {
        return "ＭＯ（２３０ＭＢ）があればいける！！";
    }
    if (m <= 500) {
        return "んー時間かかりますぞ。でも、備えあれば憂え成し";
    }
    return "大変な量ですね。がんばって！！";
}

std::string FreeSpaceVerdictText(double freeMegabytes, std::int64_t totalMegabytes) {
    return freeMegabytes >= static_cast<double>(totalMegabytes) ? "バックアップＯＫ！！"
                                                                : "空き容量がたりません。";
}

std::optional<double> DestinationFreeMBOf(const BackupPattern& pattern) {
    const DestinationItem* destination = pattern.Destination();
    if (destination == nullptr) {
        return std::nullopt;
    }
    // The same root the destination row asks.
    const std::string root = DestinationSpaceRoot(destination->Path);
    if (root.empty()) {
        return std::nullopt;
    }
    const auto space = platform::diskSpace(root);
    if (!space) {
        return std::nullopt;
    }
    return space->freeBytes / kMegabyte;
}

SizeCheck::SizeCheck(SizeCheckObserver& observer, bool fastDisplay)
    : observer_(observer), fastDisplay_(fastDisplay) {}

void SizeCheck::Run(const BackupPattern& pattern) {
    if (running_) {
        return;
    }
    running_ = true;
    // Whatever ends the check, a later press of the button must start a new one.
    struct Finish {
        bool& running;
        ~Finish() { running = false; }
    } finish{running_};
    cancelled_ = false;
    destinationFreeMB_ = 0;
    // Events are handled during the walk, and the window may change its lists meanwhile: the
    // check works on the rows as they were when it started.
    const std::vector<SourceItem> rows = pattern.Sources;

    if (const auto freeMB = DestinationFreeMBOf(pattern)) {
        destinationFreeMB_ = *freeMB;
        observer_.showFreeSpace(DestinationFreeText(destinationFreeMB_));
    }

    fileCount_ = 0;
    folderCount_ = 0;
    totalBytes_ = 0;
    pumpCounter_ = 0;

    const auto& style = platform::nativePathStyle();
    for (const SourceItem& row : rows) {
        if (!row.Enabled) {
            continue;
        }
        const auto entry = style.endsWithSeparator(row.Path)
                               ? std::nullopt
                               : platform::findEntry(row.Path, nullptr, false);
        if (entry && entry->kind != platform::EntryKind::Directory) {
            addSingleFile(*entry);
        } else {
            walk(style.withTrailingSeparator(row.Path));
        }
    }

    showRunningTotals(KilobyteRounding::Down);
    observer_.showFolderCount(SizeCountText(folderCount_));
    observer_.showCurrentFolder(cancelled_ ? kSizeCheckCancelled : kSizeCheckFinished);
    observer_.showJudgement(SizeJudgementText(TotalMB()));
    observer_.showVerdict(FreeSpaceVerdictText(destinationFreeMB_, TotalMB()));
}

void SizeCheck::addSingleFile(const platform::DirEntry& entry) {
    // A single file counts even after a cancel: it costs no walk. A FIFO or device is never
    // backed up, so it counts for nothing.
    if (entry.kind == platform::EntryKind::Special) {
        return;
    }
    totalBytes_ += entry.size;
    ++fileCount_;
    showRunningTotals(KilobyteRounding::Down);
}

void SizeCheck::walk(const std::string& folder) {
    if (cancelled_) {
        return;
    }
    const char separator = platform::nativePathStyle().separator();
    // A folder that cannot be listed (or an entry that cannot be examined) adds nothing.
    platform::listDirectory(
        folder,
        [&](const platform::DirEntry& entry) {
            if (cancelled_) {
                return false;
            }
            if (!fastDisplay_ && fileCount_ % 2 == 1 && ++pumpCounter_ == kPumpEvery) {
                pumpCounter_ = 0;
                observer_.pumpEvents();
            }
            switch (entry.kind) {
                case platform::EntryKind::Directory:
                    // Folders with a leading dot are skipped, as the backup itself skips them.
                    if (entry.name.front() != '.') {
                        observer_.showCurrentFolder(FolderProgressText(folder));
                        // Once per folder in both displays: a tree of folders alone must not
                        // leave the cancel button unheard.
                        observer_.pumpEvents();
                        ++folderCount_;
                        if (!fastDisplay_) {
                            observer_.showFolderCount(SizeCountText(folderCount_));
                        }
                        walk(folder + entry.name + separator);
                    }
                    break;
                case platform::EntryKind::File:
                case platform::EntryKind::Symlink:
                    // A link is backed up as a link, so it counts with its own size. Leftovers of
                    // an interrupted copy are never backed up.
                    if (!IsTempCopyName(entry.name)) {
                        totalBytes_ += entry.size;
                        ++fileCount_;
                        if (!fastDisplay_) {
                            showRunningTotals(KilobyteRounding::Up);
                        }
                    }
                    break;
                case platform::EntryKind::Special:
                    // FIFOs, sockets and devices are never opened nor backed up.
                    break;
            }
            return true;
        },
        false);
}

void SizeCheck::showRunningTotals(KilobyteRounding rounding) {
    observer_.showTotals({SizeBytesText(totalBytes_), SizeKilobytesText(totalBytes_, rounding),
                          SizeMegabytesText(TotalMB()), SizeCountText(fileCount_)});
}

}  // namespace kasaneru
