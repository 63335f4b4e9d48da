/*
 * Builds the display texts of the list cells from a file-system look-up: size in KB, last write
 * time, attribute letters, type name, and free space in bytes or MB. A path ending in a separator
 * is treated as a folder. A missing path gives "" or 0KB, while other look-up failures give a
 * fixed not-obtained text.
 */
#include "core/display_texts.h"

#include <cerrno>
#include <cmath>
#include <ctime>

#include "core/date_texts.h"
#include "platform/dir_search.h"
#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "platform/path_style.h"

namespace kasaneru {

namespace {

namespace pf = kasaneru::platform;

bool isExistingFolder(const std::string& path) {
    const auto entry = pf::findEntry(path);
    return entry && entry->kind == pf::EntryKind::Directory;
}

bool isExistingFile(const std::string& path) {
    const auto entry = pf::findEntry(path);
    // A path ending in a separator never counts as a file, even when the look-up finds an entry.
    return entry && entry->kind != pf::EntryKind::Directory &&
           !pf::nativePathStyle().endsWithSeparator(path);
}

std::string twoDigits(int value) {
    // For example, 7 gives "07" and 12 stays "12".
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string GroupedNumber(double value) {
    const long long whole = std::llround(value);
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    std::string grouped;
    // The leading group holds 1 to 3 digits. For example, 1234567 has 7 digits and lead 1, giving
    // "1,234,567"; -1500.4 rounds to -1500 and gives "-1,500".
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    grouped = digits.substr(0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        grouped += ',';
        grouped += digits.substr(i, 3);
    }
    return (whole < 0 ? "-" : "") + grouped;
}

std::string SizeTextOf(const std::string& path) {
    if (isExistingFolder(path)) {
        return "<DIR>";
    }
    std::uint64_t size = 0;
    if (!pf::nativePathStyle().endsWithSeparator(path)) {
        if (const auto entry = pf::findEntry(path)) {
            size = entry->size;
        }
    }
    // Rounded up to whole KB: 1 byte gives 1KB, 1025 bytes give 2KB, and a missing path gives 0KB.
    return GroupedNumber(static_cast<double>((size + 1023) / 1024)) + "KB";
}

std::string ModifiedTextOf(const std::string& path) {
    // A folder path drops its trailing separator (and any other path that is not a file its last
    // character) before the look-up.
    const std::string target =
        isExistingFile(path) || path.empty() ? path : path.substr(0, path.size() - 1);
    const auto entry = pf::findEntry(target);
    if (!entry || target.empty()) {
        return {};
    }
    std::tm local{};
    if (!ToLocalTime(pf::fromFileTime(entry->lastWriteTime).tv_sec, local)) {
        return kNotObtainedModified;
    }
    return std::to_string(local.tm_year + 1900) + "/" + twoDigits(local.tm_mon + 1) + "/" +
           twoDigits(local.tm_mday) + " " + twoDigits(local.tm_hour) + ":" +
           twoDigits(local.tm_min) + ":" + twoDigits(local.tm_sec) + " " +
           WeekdayName(local.tm_wday);
}

std::string AttributesTextOf(const std::string& path) {
    // A file answers for itself; a folder path answers with the folder's own entry.
    int error = 0;
    const auto entry = pf::findEntry(path, &error);
    if (!entry) {
        // Not found, a non-folder along the path, or no error code all count as a missing path and
        // give "".
        return error == ENOENT || error == ENOTDIR || error == 0 ? std::string()
                                                                 : kNotObtainedAttributes;
    }
    const std::uint32_t a = entry->attributes;
    std::string text;
    if (a & pf::kAttrReadOnly)
        text += "R ";
    if (a & pf::kAttrHidden)
        text += "H ";
    if (a & pf::kAttrSystem)
        text += "S ";
    if (a & pf::kAttrArchive)
        text += "A ";
    if (a & pf::kAttrCompressed)
        text += "C ";
    return text;
}

std::string TypeTextOf(const std::string& path, const platform::ShellInfo& shell) {
    // The shell's name wins; the fallback is used only when it returns "".
    std::string name = shell.typeName(path);
    if (!name.empty()) {
        return name;
    }
    const std::string fileName = pf::nativePathStyle().fileNamePart(path);
    const auto dot = fileName.find_last_of('.');
    // Without a dot the extension is empty, leaving only the suffix. For example, "report.pdf"
    // gives "PDF" before the suffix. Only ASCII letters are upper-cased.
    std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return extension + " ファイル";
}

std::string FreeSpaceText(double freeBytes, int unit) {
    if (unit == 1) {
        return GroupedNumber(freeBytes) + " バイト";
    }
    if (unit == 2) {
        // For example, 5,368,709,120 free bytes divided by 1024 twice give 5120, shown as "約 5,120
        // MB".
        return "約 " + GroupedNumber(freeBytes / 1024 / 1024) + " MB";
    }
    return {};
}

}  // namespace kasaneru
