#pragma once

#include <array>
#include <string>

namespace kasaneru {

// The compare-mode radio group. None: a pattern file may leave every value unticked; a run then
// compares by time.
enum class Compare { None = 0, Always = 1, ByTime = 2, BySize = 3, ByTimeAndSize = 4 };

// The name-case radio group. None: every value unticked; a run then keeps the names.
enum class Case { None = 0, Keep = 1, Lower = 2, Upper = 3 };

inline constexpr int kOptionCount = 31;

// The 31 options of one backup pattern, in the order the pattern file stores them.
struct OptionSet {
    bool CopySubfolders = true;
    bool SkipNewFiles = false;
    bool OverwriteIgnoringAttributes = false;
    Compare CompareMode = Compare::ByTime;
    bool MirrorSource = false;
    bool ConfirmDeletions = true;
    bool DeleteEmptyFolders = false;
    bool DeleteIgnoringAttributes = false;
    bool CopyEmptyFolders = true;
    bool KeepSourceFolderName = true;
    bool MoveDeletedFiles = false;
    std::string DeletedFilesFolder;
    bool ConvertAttributes = false;
    bool SetReadOnly = false;
    bool SetArchive = false;
    bool SetCompressed = false;
    bool SetHidden = false;
    bool SetSystem = false;
    bool CopyOnAttributeChange = false;
    Case NameCase = Case::Keep;
    int CopyDelay = 0;  // 0 to 1000 in steps of 200
    bool CheckVolumeLabel = false;
    std::string VolumeLabel;
    std::string UserMemo;
    bool NtfsFatCorrection = false;
    std::string TimeTolerance = "3";  // the one-character text of the seconds edit; may be blank

    bool operator==(const OptionSet&) const = default;

    // One flag of a radio group as the file stores it: ticking a value clears the others of its
    // group, clearing a value clears only that value.
    void setCompareFlag(Compare value, bool on);
    void setNameCaseFlag(Case value, bool on);
};

// The option lines as the pattern file writes them, in table order: flags "True"/"False", blank
// texts "None", the delay in decimal, a blank tolerance "3".
std::array<std::string, kOptionCount> OptionFileLines(const OptionSet& options);

// Applies one option line (index 0 to 30, in table order) as the reader does.
void ApplyOptionLine(OptionSet& options, int index, const std::string& line);

// The concatenation of the 31 values as the file encodes them, except that a blank tolerance
// counts as "1".
std::string CurrentOptionText(const OptionSet& options);

enum class ResetVariant {
    KeepTimeTolerance,       // at the start of every pattern load
    IncludingTimeTolerance,  // when a run loads further patterns
};

// Sets every option to its default, unless `newPatOpt` is on (the previous pattern's options carry
// over).
void ResetOptions(OptionSet& options, bool newPatOpt, ResetVariant variant);

// Which option controls are enabled for an option set.
struct OptionControlStates {
    bool Edit_volname = false;
    bool CBox17 = false;  // DeleteEmptyFolders
    bool CBox18 = false;  // DeleteIgnoringAttributes
    bool CBox23 = false;  // MoveDeletedFiles
    bool CBox16 = false;  // ConfirmDeletions
    bool Edit_del_dir = false;  // with its browse button Spb_del_dir
    bool AttributeBoxes = false;  // CBox25 to CBox29
    bool Edit_sec = false;  // with UpDown_Edit_sec, Label_sec and Label_pm

    bool operator==(const OptionControlStates&) const = default;
};

OptionControlStates EnablingRules(const OptionSet& options);

// Trims blanks (space, tab) at both ends; the pattern judges blankness on the trimmed text.
bool IsBlank(const std::string& text);

}  // namespace kasaneru
