/*
 * Builds the rows of a backup pattern's source list. ComputeDisplayCells fills the size, type,
 * modified and attribute cells and the icon from the file system and shell, SetLoginCells copies
 * the login and encryption values into their cells, and MakeSourceRow joins both into a ticked
 * row. AddSourceItem refuses a path already listed and otherwise appends that row and updates the
 * pattern.
 */
#include "core/source_rows.h"

#include "core/display_texts.h"
#include "core/pattern_text.h"
#include "platform/registry_file.h"

namespace kasaneru {

void ComputeDisplayCells(SourceItem& item, const platform::ShellInfo& shell) {
    item.Cells[SourceItem::SizeText] = SizeTextOf(item.Path);
    item.Cells[SourceItem::TypeText] = TypeTextOf(item.Path, shell);
    item.Cells[SourceItem::ModifiedText] = ModifiedTextOf(item.Path);
    item.Cells[SourceItem::AttributesText] = AttributesTextOf(item.Path);
    item.IconIndex = shell.iconIndex(item.Path);
}

// Flags become text through FlagText; EncryptMode is stored as decimal text, so the default 1
// becomes "1".
void SetLoginCells(SourceItem& item, const TransferValues& values) {
    item.Cells[SourceItem::Login] = FlagText(values.Login);
    item.Cells[SourceItem::Logoff] = FlagText(values.Logoff);
    item.Cells[SourceItem::LoginName] = values.LoginName;
    item.Cells[SourceItem::Password] = values.Password;
    item.Cells[SourceItem::Encrypt] = FlagText(values.Encrypt);
    item.Cells[SourceItem::EncryptMode] = std::to_string(values.EncryptMode);
    item.Cells[SourceItem::EncryptKey] = values.EncryptKey;
}

SourceItem MakeSourceRow(const std::string& path, const TransferValues& values,
                         const platform::ShellInfo& shell) {
    SourceItem item;
    item.Path = path;
    item.Enabled = true;
    ComputeDisplayCells(item, shell);
    SetLoginCells(item, values);
    return item;
}

bool AddSourceItem(BackupPattern& pattern, const std::string& path, const TransferValues& values,
                   const platform::ShellInfo& shell, PatternHost& host) {
    // The first match, ignoring letter case, ends the scan before anything changes, so a duplicate
    // leaves the pattern exactly as it was.
    for (const auto& item : pattern.Sources) {
        if (platform::equalsIgnoringCase(item.Path, path)) {
            host.beep();
            host.showMessage(MessageKind::Warning, path + " は既に登録されてます。");
            return false;
        }
    }
    pattern.Sources.push_back(MakeSourceRow(path, values, shell));
    // Reached only after a successful append, so a rejected path neither marks the sources
    // modified nor enables the run commands.
    pattern.MarkSourcesModified();
    pattern.EnableRunCommands();
    return true;
}

}  // namespace kasaneru
