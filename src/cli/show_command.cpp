/*
 * Reads a pattern file and prints it, either as indented text or as one JSON object: format,
 * status line, sources, destination and options. Both printers walk the same Field list built from
 * the OptionSet, so they carry the same option names in the same order. Each option value is a
 * bool, int or string variant, which each printer formats in its own way. The text form also
 * prints the pattern's file path, which the JSON form leaves out. A successful read always ends
 * with status 0.
 */
#include "cli/show_command.h"

#include <filesystem>
#include <variant>
#include <vector>

#include "cli/json_writer.h"
#include "cli/terminal_host.h"
#include "core/column_captions.h"
#include "core/pattern_file.h"
#include "core/settings_store.h"

namespace kasaneru::cli {

namespace {

using Value = std::variant<bool, int, std::string>;

// One option as both printers show it: its display name and its typed value.
struct Field {
    const char* name;
    Value value;
};

// Blank text becomes 3. Otherwise atoi reads the leading digits and stops at the first non-digit,
// so "2s" shows as 2 and text that starts with no digit as 0.
int toleranceNumber(const std::string& text) {
    // A blank tolerance is saved as 3; anything read from a file is already a digit.
    return IsBlank(text) ? 3 : std::atoi(text.c_str());
}

std::vector<Field> optionFields(const OptionSet& o) {
    // CompareMode and NameCase appear as their integer values. The order of this list is the
    // output order in both printers.
    return {{"CopySubfolders", o.CopySubfolders},
            {"SkipNewFiles", o.SkipNewFiles},
            {"OverwriteIgnoringAttributes", o.OverwriteIgnoringAttributes},
            {"CompareMode", static_cast<int>(o.CompareMode)},
            {"MirrorSource", o.MirrorSource},
            {"ConfirmDeletions", o.ConfirmDeletions},
            {"DeleteEmptyFolders", o.DeleteEmptyFolders},
            {"DeleteIgnoringAttributes", o.DeleteIgnoringAttributes},
            {"CopyEmptyFolders", o.CopyEmptyFolders},
            {"KeepSourceFolderName", o.KeepSourceFolderName},
            {"MoveDeletedFiles", o.MoveDeletedFiles},
            {"DeletedFilesFolder", o.DeletedFilesFolder},
            {"ConvertAttributes", o.ConvertAttributes},
            {"SetReadOnly", o.SetReadOnly},
            {"SetArchive", o.SetArchive},
            {"SetCompressed", o.SetCompressed},
            {"SetHidden", o.SetHidden},
            {"SetSystem", o.SetSystem},
            {"CopyOnAttributeChange", o.CopyOnAttributeChange},
            {"NameCase", static_cast<int>(o.NameCase)},
            {"CopyDelay", o.CopyDelay},
            {"CheckVolumeLabel", o.CheckVolumeLabel},
            {"VolumeLabel", o.VolumeLabel},
            {"UserMemo", o.UserMemo},
            {"NtfsFatCorrection", o.NtfsFatCorrection},
            {"TimeTolerance", toleranceNumber(o.TimeTolerance)}};
}

// Booleans become true or false, ints bare numbers, and strings escaped JSON literals.
std::string jsonValue(const Value& value) {
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? "true" : "false";
    if (const int* number = std::get_if<int>(&value))
        return std::to_string(*number);
    return JsonString(std::get<std::string>(value));
}

// The text form writes booleans as True or False, and strings unquoted and unescaped.
std::string textValue(const Value& value) {
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? "True" : "False";
    if (const int* number = std::get_if<int>(&value))
        return std::to_string(*number);
    return std::get<std::string>(value);
}

// Turns a fixed-size row of cells into a JSON array of N strings; an empty cell prints as "".
template <std::size_t N>
std::string jsonArray(const std::array<std::string, N>& cells) {
    std::string text = "[";
    for (std::size_t i = 0; i < N; ++i) {
        text += (i ? ", " : "") + JsonString(cells[i]);
    }
    return text + "]";
}

}  // namespace

void PrintPattern(std::ostream& out, const BackupPattern& pattern, bool oldFormat) {
    out << "パターン: " << pattern.FilePath() << '\n';
    // oldFormat comes from the reader; anything not in the old format is shown as Ver.2.
    out << "形式: " << (oldFormat ? "old" : "Ver.2") << '\n';
    out << "状態: " << pattern.StatusLine << "\n\n";
    out << "バックアップ元（ファイル・フォルダ）: " << pattern.Sources.size() << '\n';
    for (const auto& item : pattern.Sources) {
        out << (item.Enabled ? "  [x] " : "  [ ] ") << item.Path << '\n';
        // Captions are read from index c + 1, so caption 0 is skipped and each caption array must
        // hold at least one more entry than the row has cells.
        for (std::size_t c = 0; c < SourceItem::CellCount; ++c) {
            out << "        " << kSourceColumnCaptions[c + 1] << ": " << item.Cells[c] << '\n';
        }
    }
    out << "\nバックアップ先: ";
    // A pattern with no destination prints "(なし)" here, and the show command still succeeds.
    if (const DestinationItem* destination = pattern.Destination()) {
        out << destination->Path << '\n';
        for (std::size_t c = 0; c < DestinationItem::CellCount; ++c) {
            out << "        " << kDestinationColumnCaptions[c + 1] << ": " << destination->Cells[c]
                << '\n';
        }
    } else {
        out << "(なし)\n";
    }
    out << "\nオプション:\n";
    for (const auto& field : optionFields(pattern.Options)) {
        out << "  " << field.name << ": " << textValue(field.value) << '\n';
    }
}

void PrintPatternJson(std::ostream& out, const BackupPattern& pattern, bool oldFormat) {
    // The JSON keys come out in a fixed order: status_line, format, sources, destination, options.
    out << "{\"status_line\": " << JsonString(pattern.StatusLine)
        << ", \"format\": " << JsonString(oldFormat ? "old" : "Ver.2") << ", \"sources\": [";
    for (std::size_t i = 0; i < pattern.Sources.size(); ++i) {
        const auto& item = pattern.Sources[i];
        out << (i ? ", " : "") << "{\"path\": " << JsonString(item.Path)
            << ", \"enabled\": " << (item.Enabled ? "true" : "false")
            << ", \"cells\": " << jsonArray(item.Cells) << "}";
    }
    out << "], \"destination\": ";
    if (const DestinationItem* destination = pattern.Destination()) {
        out << "{\"path\": " << JsonString(destination->Path)
            << ", \"cells\": " << jsonArray(destination->Cells) << "}";
    } else {
        // A missing destination is JSON null, not an empty object.
        out << "null";
    }
    out << ", \"options\": {";
    const auto fields = optionFields(pattern.Options);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out << (i ? ", " : "") << JsonString(fields[i].name) << ": " << jsonValue(fields[i].value);
    }
    out << "}}\n";
}

int RunShowCommand(const std::string& path, bool json, std::ostream& out) {
    const std::string fullPath = std::filesystem::absolute(path).string();
    TerminalPatternHost host;
    platform::PlainShellInfo shell;
    const SettingsStore settings;
    BackupPattern pattern;
    pattern.SetFilePath(fullPath);
    bool oldFormat = false;
    // oldFormat stays false unless the reader sets it.
    if (!ReadPatternFile(pattern, fullPath, {host, shell, settings}, &oldFormat)) {
        return 2;
    }
    if (json) {
        PrintPatternJson(out, pattern, oldFormat);
    } else {
        PrintPattern(out, pattern, oldFormat);
    }
    // 0 whenever the file could be read, even with empty lists or no destination.
    return 0;
}

}  // namespace kasaneru::cli
