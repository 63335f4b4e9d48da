#pragma once

#include <ctime>
#include <string>

namespace kasaneru {

// "日曜日" … "土曜日" for tm_wday 0 to 6.
const char* WeekdayName(int tmWday);

// yyyy"年"m"月"d"日" h"時"n"分"s"秒": the form of the time-stamped log lines and the last-run
// summary (no leading zeros but in the year).
std::string JapaneseDateTime(const std::tm& local);

// The system's short date and long time in the user's locale ("%x %X").
std::string LocaleDateTime(const std::tm& local);

// The local time of a time_t; false when it cannot be converted.
bool ToLocalTime(std::time_t t, std::tm& local);

}  // namespace kasaneru
