/*
 * Maps an option set to and from the indexed text lines of a pattern file. Most lines are single
 * flags. Indexes 3 to 6 and 22 to 24 each encode a one-of-several choice, and indexes 14, 25, 27,
 * 28 and 30 hold texts or numbers, with "None" standing for blank. flagAt is the index-to-flag
 * table that both directions share. CurrentOptionText joins the lines into the text compared at
 * save time to decide whether options changed. EnablingRules derives which option controls are
 * enabled from the current flags.
 */
#include "core/option_set.h"

#include <algorithm>
#include <charconv>

#include "core/pattern_text.h"

namespace kasaneru {

namespace {

constexpr int kCompareFirst = 3;    // Always … ByTimeAndSize: lines 4 to 7
constexpr int kNameCaseFirst = 22;  // Keep, Lower, Upper: lines 23 to 25

std::string noneWhenBlank(const std::string& text) {
    return IsBlank(text) ? std::string("None") : text;
}

std::string blankWhenNone(const std::string& line) {
    return line == "None" ? std::string() : line;
}

// The whole line as a decimal integer, or `fallback` when it is not one.
int integerOr(const std::string& line, int fallback) {
    // An optional sign is accepted, then every remaining character must be a digit. For example,
    // "+7" gives 7, while "7s", "" and "+" give the fallback.
    int value = 0;
    const char* first = line.data();
    const char* last = line.data() + line.size();
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last) {
        return fallback;
    }
    return value;
}

// The plain flags by line index (const or mutable set alike).
template <class Set>
auto flagAt(Set& o, int index) -> decltype(&o.CopySubfolders) {
    // Indexes missing here (3 to 6, 14, 22 to 25, 27, 28, 30) are not plain flags and give
    // nullptr. The template yields const bool* for a const set and bool* for a mutable one.
    switch (index) {
        case 0: return &o.CopySubfolders;
        case 1: return &o.SkipNewFiles;
        case 2: return &o.OverwriteIgnoringAttributes;
        case 7: return &o.MirrorSource;
        case 8: return &o.ConfirmDeletions;
        case 9: return &o.DeleteEmptyFolders;
        case 10: return &o.DeleteIgnoringAttributes;
        case 11: return &o.CopyEmptyFolders;
        case 12: return &o.KeepSourceFolderName;
        case 13: return &o.MoveDeletedFiles;
        case 15: return &o.ConvertAttributes;
        case 16: return &o.SetReadOnly;
        case 17: return &o.SetArchive;
        case 18: return &o.SetCompressed;
        case 19: return &o.SetHidden;
        case 20: return &o.SetSystem;
        case 21: return &o.CopyOnAttributeChange;
        case 26: return &o.CheckVolumeLabel;
        case 29: return &o.NtfsFatCorrection;
        default: return nullptr;
    }
}

}  // namespace

// Empty text is blank, as is text made only of spaces and control characters.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

void OptionSet::setCompareFlag(Compare value, bool on) {
    // Turning a choice off clears the mode only when it is the current one, so a later off line
    // cannot undo an earlier on line.
    if (on) {
        CompareMode = value;
    } else if (CompareMode == value) {
        CompareMode = Compare::None;
    }
}

void OptionSet::setNameCaseFlag(Case value, bool on) {
    if (on) {
        NameCase = value;
    } else if (NameCase == value) {
        NameCase = Case::None;
    }
}

std::array<std::string, kOptionCount> OptionFileLines(const OptionSet& o) {
    std::array<std::string, kOptionCount> lines;
    for (int i = 0; i < kOptionCount; ++i) {
        if (const bool* flag = flagAt(o, i)) {
            lines[static_cast<std::size_t>(i)] = FlagText(*flag);
        }
    }
    for (int k = 0; k < 4; ++k) {
        // Only the line of the current mode is set. For example, mode 2 sets index 4 and clears 3,
        // 5 and 6, and a mode outside 1 to 4 clears all four.
        lines[static_cast<std::size_t>(kCompareFirst + k)] =
            FlagText(static_cast<int>(o.CompareMode) == k + 1);
    }
    for (int k = 0; k < 3; ++k) {
        lines[static_cast<std::size_t>(kNameCaseFirst + k)] =
            FlagText(static_cast<int>(o.NameCase) == k + 1);
    }
    lines[14] = noneWhenBlank(o.DeletedFilesFolder);
    lines[25] = std::to_string(o.CopyDelay);
    lines[27] = noneWhenBlank(o.VolumeLabel);
    lines[28] = noneWhenBlank(o.UserMemo);
    lines[30] = IsBlank(o.TimeTolerance) ? std::string("3") : o.TimeTolerance;
    return lines;
}

void ApplyOptionLine(OptionSet& o, int index, const std::string& line) {
    // For lines that are not flags, `on` goes unused; they are read as text below.
    const bool on = IsTrueText(line);
    if (bool* flag = flagAt(o, index)) {
        *flag = on;
        return;
    }
    if (index >= kCompareFirst && index < kCompareFirst + 4) {
        o.setCompareFlag(static_cast<Compare>(index - kCompareFirst + 1), on);
        return;
    }
    if (index >= kNameCaseFirst && index < kNameCaseFirst + 3) {
        o.setNameCaseFlag(static_cast<Case>(index - kNameCaseFirst + 1), on);
        return;
    }
    switch (index) {
        case 14: o.DeletedFilesFolder = blankWhenNone(line); break;
        // The delay is clamped to 0 to 1000, and text that is not an integer gives 0.
        case 25: o.CopyDelay = std::clamp(integerOr(line, 0), 0, 1000); break;
        case 27: o.VolumeLabel = blankWhenNone(line); break;
        case 28: o.UserMemo = blankWhenNone(line); break;
        case 30: {
            // "None" and non-integer text give 1, and integers are clamped to 1 to 9. For example,
            // "12" becomes "9".
            const int seconds = line == "None" ? 1 : std::clamp(integerOr(line, 1), 1, 9);
            o.TimeTolerance = std::to_string(seconds);
            break;
        }
        default: break;
    }
}

std::string CurrentOptionText(const OptionSet& options) {
    auto lines = OptionFileLines(options);
    if (IsBlank(options.TimeTolerance)) {
        // A blank tolerance counts as "1" here, unlike the file lines, which write "3".
        lines[30] = "1";
    }
    std::string text;
    for (const auto& line : lines) {
        text += line;
    }
    return text;
}

void ResetOptions(OptionSet& options, bool newPatOpt, ResetVariant variant) {
    if (newPatOpt) {
        return;
    }
    // The tolerance is kept before the reset so KeepTimeTolerance can put it back over the
    // default.
    const std::string tolerance = options.TimeTolerance;
    options = OptionSet{};
    if (variant == ResetVariant::KeepTimeTolerance) {
        options.TimeTolerance = tolerance;
    }
}

OptionControlStates EnablingRules(const OptionSet& o) {
    OptionControlStates s;
    s.Edit_volname = o.CheckVolumeLabel;
    s.CBox17 = s.CBox18 = s.CBox23 = o.MirrorSource;
    // CBox16 is enabled only with mirroring on and moving deleted files off.
    s.CBox16 = o.MirrorSource && !o.MoveDeletedFiles;
    s.Edit_del_dir = o.MoveDeletedFiles;
    s.AttributeBoxes = o.ConvertAttributes;
    s.Edit_sec = o.NtfsFatCorrection;
    return s;
}

}  // namespace kasaneru
