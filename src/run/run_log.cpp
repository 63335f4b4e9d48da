#include "run/run_log.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/settings_store.h"
#include "engine/progress.h"
#include "platform/text_encoding.h"

namespace kasaneru {
namespace {

constexpr const char* kOversizeQuestion =
    "ログファイルが指定のサイズを超えています。ログファイルを消去し再度作成します。よろしいですか"
    "？";
constexpr const char* kOversizeNotice =
    "ログファイルが指定のサイズを超えています。ログファイルを消去し再度作成します。 --【system】";
constexpr const char* kCannotCreate =
    "ログファイルが作成できませんでした。\r\n共通オプション-ログ管理を確認してください。";

// The errno of a failed stdio call; EIO when the library left none.
[[noreturn]] void throwLogError(const char* what) {
    const int error = errno != 0 ? errno : EIO;
    throw std::system_error(error, std::generic_category(), what);
}

// The size of the log file in whole KB, when it exists.
std::optional<std::uintmax_t> sizeInKilobytes(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        return 0;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size / 1024;
}

// Asks, when the size limit is on and the file is over it, whether to start the file afresh.
void offerToDeleteOversizeLog(const RunSettings& settings, RunHost& host, const std::string& path) {
    if (!settings.logsizeflg) {
        return;
    }
    const auto kilobytes = sizeInKilobytes(path);
    if (!kilobytes) {
        return;
    }
    const long long limit = toInteger(settings.logsize, "logsize");
    if (limit >= 0 && static_cast<std::uintmax_t>(limit) >= *kilobytes) {
        return;
    }
    if (host.ask(MessageKind::Information, kOversizeQuestion, false) == Answer::Yes) {
        host.appendPaneLine(kOversizeNotice);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

void writeToFile(RunLog* log, const std::string& line) {
    if (log != nullptr) {
        log->writeLine(line);
    }
}

// "【name】 ---- <what> ---- <stamp>"
std::string patternLine(const std::string& patternName, const char* what,
                        const std::string& stamp) {
    return "【" + patternName + "】" + " ---- " + what + " ---- " + stamp;
}

}  // namespace

RunLog::~RunLog() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void RunLog::writeLine(const std::string& line) {
    const std::string bytes = platform::utf8ToCp932(line) + "\r\n";
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        throwLogError("I/O error");
    }
    // Flushed line by line, so that the file shows everything up to a crash or a cut cable.
    if (std::fflush(file_) != 0) {
        throwLogError("I/O error");
    }
}

void RunLog::close() {
    if (file_ == nullptr) {
        return;
    }
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    const bool flushed = std::fflush(file) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!flushed) {
        errno = flushError;
    }
    if (!flushed || !closed) {
        throwLogError("I/O error");
    }
}

std::string LogPath(const RunSettings& settings) {
    return settings.logdir + settings.LogFile + ".log";
}

std::unique_ptr<RunLog> OpenRunLog(const RunSettings& settings, RunHost& host) {
    const std::string path = LogPath(settings);
    offerToDeleteOversizeLog(settings, host, path);

    // A failure here shows up as the failed open below.
    std::error_code ignored;
    std::filesystem::create_directories(settings.logdir, ignored);

    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        file = std::fopen(path.c_str(), "wb");
    }
    if (file == nullptr) {
        host.beep();
        host.ask(MessageKind::Confirmation, kCannotCreate, true);
        return nullptr;
    }
    return std::make_unique<RunLog>(file);
}

void WriteContinuousModeLine(RunHost& host, RunLog* log, const std::string& patternFileName) {
    const std::string line = "連続実行モード->>バックアップパターン(" + patternFileName + ")";
    host.appendPaneLine(line);
    writeToFile(log, line);
}

void WriteFileCountLines(RunHost& /*host*/, RunLog* log, const std::string& startStamp,
                         const std::string& endStamp) {
    // The pane got each line when it happened; the file gets both once the count is over.
    writeToFile(log, FileCountStartLine(startStamp));
    writeToFile(log, FileCountEndLine(endStamp));
}

void WriteRunStartLine(RunHost& host, RunLog* log, const std::string& patternName) {
    const std::string line = patternLine(patternName, "処理開始", LogTimestamp());
    writeToFile(log, line);
    host.appendPaneLine(line);
}

void WriteUpdatedFilesLine(RunHost& host, RunLog* log, int updatedFileCount) {
    const std::string line = "更新ファイル数 " + std::to_string(updatedFileCount) + " 個";
    host.appendPaneLine(line);
    writeToFile(log, line);
}

void WriteRunEndLine(RunHost& host, RunLog* log, const std::string& patternName, int errorCount,
                     bool cancelled) {
    // The blank before エラー数 is a full-width one.
    std::string line = patternLine(patternName, "処理終了", LogTimestamp()) + "　エラー数 " +
                       std::to_string(errorCount);
    if (cancelled) {
        line += " 更新をキャンセルしました。";
    }
    host.appendPaneLine(line);
    writeToFile(log, line);
}

std::string FileCountStartLine(const std::string& stamp) {
    return "---- ファイルカウント開始 ---- " + stamp;
}

std::string FileCountEndLine(const std::string& stamp) {
    return "---- ファイルカウント終了 ---- " + stamp;
}

}  // namespace kasaneru
