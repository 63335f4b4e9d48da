/*
 * Keeps the pattern's file path and its modified and command-enabled flags in step with edits.
 * Option and source changes are judged against texts saved at the last save or click, and
 * MarkSaved takes a fresh option snapshot.
 */
#include "core/backup_pattern.h"

#include "core/pattern_text.h"

namespace kasaneru {

std::string BackupPattern::FilePath() const { return PatternFolder + PatternName + ".kpt"; }

void BackupPattern::SetFilePath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    PatternFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    // The last four characters are dropped as the extension. For example, "/home/u/Daily.kpt"
    // gives folder "/home/u/" and name "Daily"; a file name of four characters or fewer gives "".
    PatternName = fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

void BackupPattern::OptionChanged() {
    OptionsModified = CurrentOptionText(Options) != SavedOptionText;
    if (OptionsModified) {
        SaveCommandEnabled = true;
    }
}

void BackupPattern::SourceListClicked() {
    std::string text = CheckTextOf(Sources);
    if (text != SavedCheckText) {
        // Storing the new text means a later click that changes no tick does not mark the list
        // again.
        SavedCheckText = std::move(text);
        MarkSourcesModified();
    }
}

void BackupPattern::MarkSourcesModified() {
    SourcesModified = true;
    SaveCommandEnabled = true;
}

void BackupPattern::EnableRunCommands() {
    if (!Sources.empty() && !DestinationRows.empty()) {
        RunCommandsEnabled = true;
    }
}

void BackupPattern::MarkSaved() {
    SaveCommandEnabled = false;
    SourcesModified = false;
    OptionsModified = false;
    SavedOptionText = CurrentOptionText(Options);
}

std::string CheckTextOf(const std::vector<SourceItem>& sources) {
    std::string text;
    for (const auto& item : sources) {
        text += FlagText(item.Enabled);
    }
    return text;
}

}  // namespace kasaneru
