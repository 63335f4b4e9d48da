#pragma once

#include <string>

#include "engine/engine_context.h"

namespace kasaneru {

// Every line the engine writes, to the pane and (while it is open) to the log file, exact to the
// character. Each function does the counting its line needs.

// "src --> dst" (unless Easylog) and the count of the updated file. The log-file line is written
// separately, after the copy delay.
void LineFileCopied(EngineContext& ctx, bool easylog, const std::string& src,
                    const std::string& dst);
void LogLineFileCopied(EngineContext& ctx, bool easylog, const std::string& src,
                       const std::string& dst);

// "Error:<code> src --> dst --- <message>"; adds to ErrorCount.
void LineCopyFailed(EngineContext& ctx, int code, const std::string& src, const std::string& dst);

// "フォルダ作成...　<folder>" (pane only).
void LineFolderCreated(EngineContext& ctx, const std::string& folder);

// "ファイル削除  <path>".
void LineFileDeleted(EngineContext& ctx, const std::string& path);

// "Error:<code> ファイル削除  <path> --- <message>"; adds to ErrorCount.
void LineDeleteFailed(EngineContext& ctx, int code, const std::string& path);

// "ファイル削除を中止しました。"
void LineDeletionsAborted(EngineContext& ctx);

// "空フォルダ削除  <folder>" (not counted).
void LineEmptyFolderRemoved(EngineContext& ctx, const std::string& folder);

// "Error:<code> <folder> --- <message>" for a source folder that could not be read, which turns off
// the synchronisation of its source item; adds to ErrorCount.
void LineSourceUnreadable(EngineContext& ctx, int code, const std::string& folder);

// The system's message for an error code without trailing blanks, line breaks and full stops.
std::string ErrorMessageText(int code);

// A message text with its trailing blanks, line breaks and full stops (ASCII and ideographic)
// removed.
std::string TrimMessageEnd(std::string text);

}  // namespace kasaneru
