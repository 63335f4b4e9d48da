#pragma once

#include "core/pattern_host.h"

namespace kasaneru::cli {

// Messages of the pattern code go to the terminal's error stream.
class TerminalPatternHost : public PatternHost {
public:
    void beep() override {}
    void showMessage(MessageKind kind, const std::string& text) override;
    void showBalloon(const std::string& title, const std::string& text, int seconds) override;
};

}  // namespace kasaneru::cli
