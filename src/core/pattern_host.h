#pragma once

#include <string>

namespace kasaneru {

enum class MessageKind { Warning, Error, Information, Confirmation };

// What the pattern code needs of the user's screen: a beep, a message box, a tray balloon.
// The GUI shows them; the command line prints them; tests record them.
class PatternHost {
public:
    virtual ~PatternHost() = default;
    virtual void beep() = 0;
    virtual void showMessage(MessageKind kind, const std::string& text) = 0;
    virtual void showBalloon(const std::string& title, const std::string& text, int seconds) = 0;
};

}  // namespace kasaneru
