#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/option_set.h"

namespace kasaneru {

// One row of the source list: the path, its tick and the cells as the list shows them.
struct SourceItem {
    // The eleven cells, in column order.
    enum Cell : std::size_t {
        SizeText,
        TypeText,
        ModifiedText,
        AttributesText,
        Login,
        Logoff,
        LoginName,
        Password,
        Encrypt,
        EncryptMode,
        EncryptKey,
        CellCount
    };

    std::string Path;  // a folder path ends in the separator
    bool Enabled = true;
    std::array<std::string, CellCount> Cells{};
    int IconIndex = 0;
};

// One row of the destination list.
struct DestinationItem {
    // The six cells, in column order.
    enum Cell : std::size_t { FreeSpaceText, FileSystemText, Login, Logoff, LoginName, Password,
                              CellCount };

    std::string Path;  // without a trailing separator, except a root
    std::array<std::string, CellCount> Cells{};
    int IconIndex = 0;
};

// The destination's login, held once for the whole program: it survives loading a pattern whose
// file does not carry it and is copied into the destination row at every refresh.
struct DestinationLoginFields {
    std::string Login = "False";
    std::string Logoff = "False";
    std::string LoginName;
    std::string Password;
};

// The one loaded backup pattern.
struct BackupPattern {
    std::string PatternName;    // file name without ".kpt"
    std::string PatternFolder;  // ends in the separator
    std::string StatusLine;

    std::vector<SourceItem> Sources;
    // The rows of the destination list; only the first is the destination (reading a file may
    // add more, and only the first is ever written back).
    std::vector<DestinationItem> DestinationRows;
    DestinationLoginFields DestinationLogin;
    OptionSet Options;

    bool SourcesModified = false;
    bool OptionsModified = false;
    std::string SavedOptionText;
    std::string SavedCheckText;

    // The save command (Ctrl+S) and the run commands, as the window enables them.
    bool SaveCommandEnabled = false;
    bool RunCommandsEnabled = false;

    const DestinationItem* Destination() const {
        return DestinationRows.empty() ? nullptr : &DestinationRows.front();
    }

    // PatternFolder + PatternName + ".kpt".
    std::string FilePath() const;
    // Derives PatternFolder (up to the last separator) and PatternName (the file name less its
    // last four characters) from a full path.
    void SetFilePath(const std::string& path);

    // After any option control changed: compares the current option text with the saved one and
    // enables the save command when they differ (it never disables it).
    void OptionChanged();
    // After a click on the source list: rebuilds the check text and marks the sources modified
    // when it changed.
    void SourceListClicked();
    // Marks the source list changed (add, edit, delete, clear, sort, tick, destination chosen).
    void MarkSourcesModified();
    // Enables the run commands when there are sources and a destination; never disables them.
    void EnableRunCommands();
    // After a save: the pattern counts as unchanged.
    void MarkSaved();
    bool NeedsSave() const { return SourcesModified || OptionsModified; }
};

// "True"/"False" of every source row's tick, in list order.
std::string CheckTextOf(const std::vector<SourceItem>& sources);

}  // namespace kasaneru
