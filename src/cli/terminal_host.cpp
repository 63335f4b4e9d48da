/*
 * Writes the pattern code's messages and balloons to standard error, one line each, after a title
 * picked by the message kind or the balloon's own title.
 */
#include "cli/terminal_host.h"

#include <iostream>

namespace kasaneru::cli {

void TerminalPatternHost::showMessage(MessageKind kind, const std::string& text) {
    static constexpr const char* kTitles[] = {"警告", "エラー", "情報", "確認"};
    std::cerr << kTitles[static_cast<int>(kind)] << ": " << text << '\n';
}

void TerminalPatternHost::showBalloon(const std::string& title, const std::string& text, int) {
    std::cerr << title << ": " << text << '\n';
}

}  // namespace kasaneru::cli
