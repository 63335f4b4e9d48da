#pragma once

#include <cstdint>
#include <string>

#include "platform/shell_info.h"

namespace kasaneru {

inline constexpr const char* kNotObtainedModified = "取得できませんでした。";
inline constexpr const char* kNotObtainedAttributes = "取得できませんでした";
inline constexpr const char* kNotAvailable = "取得不可";

// "<DIR>" for an existing folder, else the size in KB rounded up as "#,##0KB" (0KB when missing).
std::string SizeTextOf(const std::string& path);

// "yyyy/mm/dd hh:nn:ss 曜日" of the last write, in local time; "" when the path is missing.
std::string ModifiedTextOf(const std::string& path);

// "R H S A C " letters of the attributes that are set, each with its blank; "" when missing.
std::string AttributesTextOf(const std::string& path);

// The desktop's type name, or the upper-cased extension (without its dot) + " ファイル".
std::string TypeTextOf(const std::string& path, const platform::ShellInfo& shell);

// A number with thousands separators ("#,##0"), rounded to a whole number.
std::string GroupedNumber(double value);

// The free-space cell: unit 1 "#,##0 バイト", unit 2 "約 #,##0 MB"; "" for another unit.
std::string FreeSpaceText(double freeBytes, int unit);

}  // namespace kasaneru
