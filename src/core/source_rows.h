#pragma once

#include <string>

#include "core/backup_pattern.h"
#include "core/pattern_host.h"
#include "platform/shell_info.h"

namespace kasaneru {

// The editor states the item editor and the list commands exchange.
enum class EditorState { Cancelled = 0, NewSource = 1, EditSource = 2, NewDestination = 3,
                         EditDestination = 4 };

// The one set of values through which the list commands, the item editor and AddSourceItem pass
// one item.
struct TransferValues {
    std::string Path;
    bool Login = false;
    bool Logoff = false;
    std::string LoginName;
    std::string Password;
    bool Encrypt = false;
    int EncryptMode = 1;
    std::string EncryptKey;
    EditorState State = EditorState::Cancelled;

    // Before every add or edit command.
    void Reset() { *this = TransferValues{}; }
};

// A source row for a path: ticked, with its icon and display cells 0 to 3 computed from the file
// system and cells 4 to 10 from the transfer values.
SourceItem MakeSourceRow(const std::string& path, const TransferValues& values,
                         const platform::ShellInfo& shell);

// Cells 4 to 10 of a row (login and encryption) from the transfer values.
void SetLoginCells(SourceItem& item, const TransferValues& values);

// Fills the display cells 0 to 3 and the icon of a row from the file system.
void ComputeDisplayCells(SourceItem& item, const platform::ShellInfo& shell);

// Adds a source row unless the path is already listed (compared without regard to letter case):
// then beeps, shows path + " は既に登録されてます。" and returns false.
bool AddSourceItem(BackupPattern& pattern, const std::string& path, const TransferValues& values,
                   const platform::ShellInfo& shell, PatternHost& host);

}  // namespace kasaneru
