/*
 * Decides the starting pattern and the window title from PatFile, AutoPat and Bootpatfile,
 * splitting PatFile the same way BackupPattern does.
 */
#include "app/current_pattern.h"

#include "core/backup_pattern.h"

namespace kasaneru {

CurrentPatternChoice ChooseCurrentPattern(const std::string& patFile, bool autoPat,
                                          bool bootpatfile, const std::string& currentName) {
    CurrentPatternChoice choice;
    // With both off the choice stays empty: no name, no folder, no title, and PatternSelected
    // false.
    if (!autoPat && !bootpatfile) {
        return choice;
    }
    std::string name = currentName;
    if (autoPat) {
        // The same split as every other pattern path of the program.
        BackupPattern split;
        split.SetFilePath(patFile);
        choice.PatternName = split.PatternName;
        choice.PatternFolder = split.PatternFolder;
        name = split.PatternName;
    }
    choice.WindowTitle = MainWindowTitle(name);
    // False only with Bootpatfile on and no name; AutoPat off, Bootpatfile on and an empty
    // currentName give false.
    choice.PatternSelected = !bootpatfile || !name.empty();
    return choice;
}

std::string MainWindowTitle(const std::string& patternName) {
    return "Kasaneru Lite - バックアップパターン(" + patternName + ")";
}

}  // namespace kasaneru
