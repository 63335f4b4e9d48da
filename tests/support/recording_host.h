/*
 * A PatternHost that shows nothing but counts beeps and keeps each message and balloon with its
 * arguments, in call order, for a test to inspect afterwards.
 */
#pragma once

#include <string>
#include <vector>

#include "core/pattern_host.h"

namespace kasaneru::test {

// Records what the code shows the user, in order.
class RecordingPatternHost : public PatternHost {
public:
    struct Message {
        MessageKind kind;
        std::string text;
    };
    struct Balloon {
        std::string title;
        std::string text;
        int seconds;
    };

    void beep() override { ++beeps; }
    void showMessage(MessageKind kind, const std::string& text) override {
        messages.push_back({kind, text});
    }
    void showBalloon(const std::string& title, const std::string& text, int seconds) override {
        balloons.push_back({title, text, seconds});
    }

    // Counters and lists start empty and only grow, so each reflects every call since
    // construction.
    int beeps = 0;
    std::vector<Message> messages;
    std::vector<Balloon> balloons;
};

}  // namespace kasaneru::test
