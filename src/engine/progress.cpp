#include "engine/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "core/date_texts.h"
#include "engine/file_copy.h"
#include "platform/dir_search.h"

namespace kasaneru {

namespace {

constexpr int kPaneLineLimit = 150;
constexpr int kUpdateLineInterval = 500;

// Counts one folder level and descends in listing order. Returns false once cancelled. Only
// names and kinds matter here, so no entry is examined.
bool countLevel(EngineContext& ctx, const std::string& folder, int& count) {
    if (ctx.state.CancelRequested) {
        return false;
    }
    bool going = true;
    platform::listNames(folder, [&](const platform::NameEntry& entry) {
        ctx.host.pumpEvents();
        if (ctx.state.CancelRequested) {
            going = false;
            return false;
        }
        switch (entry.kind) {
            case platform::EntryKind::Directory:
                if (entry.name.front() != '.') {
                    std::string sub = folder;
                    sub += entry.name;
                    sub += ctx.style.separator();
                    going = countLevel(ctx, sub, count);
                }
                break;
            case platform::EntryKind::File:
            case platform::EntryKind::Symlink:
                // Leftovers of an interrupted copy are never backed up, so they are no work.
                if (!IsTempCopyName(entry.name)) {
                    ++count;
                }
                break;
            case platform::EntryKind::Special:
                break;
        }
        return going;
    });
    return going;
}

}  // namespace

std::string ProgressPercentText(int position, int total) {
    // Single precision, as the bar's percentage always was.
    const float percent =
        total > 0 ? static_cast<float>(position) / static_cast<float>(total) * 100.0f : 0.0f;
    // The text is made for every file of a run, and formatting a float was a tenth of the time
    // of a run that copies nothing. The hundredths are rounded the way "%.2f" rounds: a float
    // times 100 is exact in a double, and halves go to the even neighbour.
    const long long hundredths = std::llrint(static_cast<double>(percent) * 100.0);
    std::string text = std::to_string(hundredths / 100);
    const auto fraction = static_cast<int>(std::llabs(hundredths % 100));
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    text += '%';
    return text;
}

void StepProgress(EngineContext& ctx) {
    RunState& state = ctx.state;
    if (!state.ProgressEnabled) {
        return;
    }
    // The bar stops at its maximum; files that appeared after the count add nothing.
    const int maximum = std::max(state.TotalFileCount, 0);
    state.ProgressPosition = std::min(state.ProgressPosition + 1, maximum);
    ctx.host.setOverallProgress(state.ProgressPosition, maximum);
    ctx.host.setProgressText(ProgressPercentText(state.ProgressPosition, maximum));
}

void ReportStatus(EngineContext& ctx, const std::string& sourcePath, Phase phase) {
    if (ctx.state.CancelRequested) {
        return;
    }
    // A single-file source item shows no phases.
    if (const auto entry = platform::findEntry(sourcePath);
        entry && entry->kind != platform::EntryKind::Directory) {
        return;
    }
    const char* text = "";
    switch (phase) {
        case Phase::Listing:
            text = "バックアップ同期情報　取得中...　";
            break;
        case Phase::Walk:
            text = "ファイル更新情報　取得中...　";
            break;
        case Phase::Copy:
            text = "更新処理中...　";
            break;
    }
    ctx.host.appendPaneLine(text + sourcePath);
    ctx.host.pumpEvents();
}

void CountPaneLine(EngineContext& ctx) {
    if (++ctx.state.PaneLineCount > kPaneLineLimit) {
        ctx.host.clearPane();
        ctx.state.PaneLineCount = 0;
    }
}

void CountUpdatedFile(EngineContext& ctx) {
    RunState& state = ctx.state;
    ++state.UpdatedFileCount;
    if (++state.UpdateLineCounter == kUpdateLineInterval) {
        CountPaneLine(ctx);
        ctx.host.appendPaneLine("ただいまの更新状況 " + std::to_string(state.UpdatedFileCount) +
                                " 個のファイル更新終了");
        state.UpdateLineCounter = 0;
    }
}

std::string LogTimestamp() {
    std::tm local{};
    if (!ToLocalTime(std::time(nullptr), local)) {
        return std::string();
    }
    return JapaneseDateTime(local);
}

int CountFiles(EngineContext& ctx, const std::string& folder) {
    int count = 0;
    countLevel(ctx, ctx.style.withTrailingSeparator(folder), count);
    return count;
}

}  // namespace kasaneru
