#pragma once

#include <optional>
#include <string>

namespace kasaneru {

// Which pattern the window starts with, from PatFile, AutoPat and Bootpatfile.
struct CurrentPatternChoice {
    // Set only when AutoPat takes the pattern from PatFile; otherwise the window keeps its own.
    std::optional<std::string> PatternName;
    std::optional<std::string> PatternFolder;
    bool PatternSelected = false;
    // The window title to show, when the choice sets one.
    std::optional<std::string> WindowTitle;
};

// `currentName` is the window's PatternName before the choice (empty at start). PatFile's name is
// its file name less the last four characters, its folder everything up to the last "/".
CurrentPatternChoice ChooseCurrentPattern(const std::string& patFile, bool autoPat,
                                          bool bootpatfile, const std::string& currentName = {});

// "Kasaneru Lite - バックアップパターン(<name>)".
std::string MainWindowTitle(const std::string& patternName);

}  // namespace kasaneru
