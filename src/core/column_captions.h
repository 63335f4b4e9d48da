#pragma once

#include <array>

#include "core/backup_pattern.h"

namespace kasaneru {

// The column captions of the two lists: the path column, then one per cell, in cell order.
inline constexpr std::array<const char*, 1 + SourceItem::CellCount> kSourceColumnCaptions = {
    "バックアップ元（ファイル・フォルダ）",
    "サイズ",
    "ファイルの種類",
    "更新日時",
    "属性",
    "ログイン処理CHK",
    "ログオフ処理CHK",
    "ログイン名",
    "パスワード",
    "暗号化処理CHK",
    "暗号化モード",
    "暗号キー"};

inline constexpr std::array<const char*, 1 + DestinationItem::CellCount>
    kDestinationColumnCaptions = {"バックアップ先",  "空き領域",        "ファイルシステム",
                                  "ログイン処理CHK", "ログオフ処理CHK", "ログイン名",
                                  "パスワード"};

}  // namespace kasaneru
