/*
 * Builds every engine line from fixed labels, the " --> " arrow and the " --- " separator, then
 * sends it to the pane and, when a log file is open, to the log with a time stamp appended. Error
 * lines also raise ErrorCount and end with the system's message text, trimmed of trailing blanks
 * and stops.
 */
#include "engine/engine_lines.h"

#include <string_view>

#include "engine/progress.h"
#include "platform/system_error.h"

namespace kasaneru {

namespace {

constexpr const char* kArrow = " --> ";
constexpr const char* kMessageSeparator = " --- ";
constexpr const char* kDeleted = "ファイル削除  ";

// The log file takes the pane's line with the time stamp, while it is open.
void logLine(EngineContext& ctx, const std::string& line) {
    // With logging off, the line is simply dropped; the pane is unaffected.
    if (ctx.logFile != nullptr) {
        ctx.logFile->writeLine(line + " " + LogTimestamp());
    }
}

void countedPaneLine(EngineContext& ctx, const std::string& line) {
    // The count is taken before the line reaches the pane, for every caller except the
    // empty-folder line.
    CountPaneLine(ctx);
    ctx.host.appendPaneLine(line);
}

std::string errorPrefix(int code) {
    return "Error:" + std::to_string(code) + " ";
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

void LineFileCopied(EngineContext& ctx, bool easylog, const std::string& src,
                    const std::string& dst) {
    if (!easylog) {
        countedPaneLine(ctx, src + kArrow + dst);
    }
    // The update is counted even when Easylog hides the line, so totals stay right with it on.
    CountUpdatedFile(ctx);
}

void LogLineFileCopied(EngineContext& ctx, bool easylog, const std::string& src,
                       const std::string& dst) {
    if (!easylog) {
        logLine(ctx, src + kArrow + dst);
    }
}

void LineCopyFailed(EngineContext& ctx, int code, const std::string& src, const std::string& dst) {
    const std::string line =
        errorPrefix(code) + src + kArrow + dst + kMessageSeparator + ErrorMessageText(code);
    countedPaneLine(ctx, line);
    // The error is counted before the log write, so a log write that throws still leaves it
    // counted.
    ++ctx.state.ErrorCount;
    logLine(ctx, line);
}

void LineFolderCreated(EngineContext& ctx, const std::string& folder) {
    countedPaneLine(ctx, "フォルダ作成...　" + folder);
}

void LineFileDeleted(EngineContext& ctx, const std::string& path) {
    const std::string line = kDeleted + path;
    countedPaneLine(ctx, line);
    logLine(ctx, line);
}

void LineDeleteFailed(EngineContext& ctx, int code, const std::string& path) {
    const std::string line =
        errorPrefix(code) + kDeleted + path + kMessageSeparator + ErrorMessageText(code);
    countedPaneLine(ctx, line);
    ++ctx.state.ErrorCount;
    logLine(ctx, line);
}

void LineDeletionsAborted(EngineContext& ctx) {
    const std::string line = "ファイル削除を中止しました。";
    countedPaneLine(ctx, line);
    logLine(ctx, line);
}

void LineEmptyFolderRemoved(EngineContext& ctx, const std::string& folder) {
    const std::string line = "空フォルダ削除  " + folder;
    // This goes straight to the host instead of countedPaneLine, so this line is not counted.
    ctx.host.appendPaneLine(line);
    logLine(ctx, line);
}

void LineSourceUnreadable(EngineContext& ctx, int code, const std::string& folder) {
    const std::string line =
        errorPrefix(code) + folder + kMessageSeparator + ErrorMessageText(code);
    countedPaneLine(ctx, line);
    ++ctx.state.ErrorCount;
    logLine(ctx, line);
}

std::string TrimMessageEnd(std::string text) {
    static constexpr std::string_view kIdeographicStop = "。";
    static constexpr std::string_view kIdeographicSpace = "　";
    // Each pass strips one ASCII character or one whole ideographic mark, until neither is at the
    // end. For example, "拒否されました。\r\n" loses "\n", then "\r", then "。". Mixed runs such as ". 。"
    // go too, and empty text comes back empty.
    for (;;) {
        // The empty check must come first, because back() on an empty string is undefined.
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                              text.back() == '\n' || text.back() == '.')) {
            text.pop_back();
        } else if (endsWith(text, kIdeographicStop)) {
            text.resize(text.size() - kIdeographicStop.size());
        } else if (endsWith(text, kIdeographicSpace)) {
            text.resize(text.size() - kIdeographicSpace.size());
        } else {
            return text;
        }
    }
}

std::string ErrorMessageText(int code) {
    return TrimMessageEnd(platform::systemErrorText(code));
}

}  // namespace kasaneru
