/*
 * Formats struct tm values as weekday names, a Japanese date-time and a locale date-time, and
 * converts a time_t to local time with the reentrant localtime_r.
 */
#include "core/date_texts.h"

#include <array>
#include <clocale>
#include <locale.h>

namespace kasaneru {

const char* WeekdayName(int tmWday) {
    static constexpr std::array<const char*, 7> kNames = {
        "日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};
    return kNames[static_cast<std::size_t>(tmWday % 7)];
}

std::string JapaneseDateTime(const std::tm& t) {
    // tm_year counts from 1900 and tm_mon from 0, hence the additions; no field is zero-padded.
    return std::to_string(t.tm_year + 1900) + "年" + std::to_string(t.tm_mon + 1) + "月" +
           std::to_string(t.tm_mday) + "日 " + std::to_string(t.tm_hour) + "時" +
           std::to_string(t.tm_min) + "分" + std::to_string(t.tm_sec) + "秒";
}

std::string LocaleDateTime(const std::tm& t) {
    // The user's own locale for this one call, leaving the process locale alone.
    locale_t userLocale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    char buffer[128];
    std::size_t n = 0;
    if (userLocale != static_cast<locale_t>(nullptr)) {
        n = strftime_l(buffer, sizeof buffer, "%x %X", &t, userLocale);
        freelocale(userLocale);
    } else {
        n = std::strftime(buffer, sizeof buffer, "%x %X", &t);
    }
    // strftime returns 0 when the text does not fit the buffer, which yields "".
    return std::string(buffer, n);
}

bool ToLocalTime(std::time_t t, std::tm& local) { return localtime_r(&t, &local) != nullptr; }

}  // namespace kasaneru
