#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/after_run_host.h"
#include "app/exit_flags.h"
#include "app/form_close.h"
#include "run/companion_library.h"
#include "support/temp_dir.h"

namespace kasaneru::test {

// The main window as the after-run actions and the close handler see it. Closing the window runs
// FormClose at once, as the real window does. `trace` holds, in order: "sound: <file>",
// "progress", "save window", "close" (then "closed" or "close cancelled"), "end",
// "save pattern", "beep", "ask: <text>", "error: <text>", and "exit <mode>" for every session
// end the stand-in library recorded since the previous event.
class RecordingAfterRunHost : public AfterRunHost {
public:
    RecordingAfterRunHost(const SettingsStore& store, ExitFlags& flags, CompanionLibrary& library,
                          std::string standinLog)
        : store_(store), flags_(flags), library_(library), standinLog_(std::move(standinLog)) {}

    void playSound(const std::string& wavFile) override { record("sound: " + wavFile); }
    void resetProgress() override { record("progress"); }
    void saveWindowSettings() override { record("save window"); }
    void closeWindow() override {
        record("close");
        const CloseDecision decision = FormClose(store_, flags_, *this, library_);
        record(decision.closes ? "closed" : "close cancelled");
    }
    void endApplication() override { record("end"); }
    void savePatternIfModified() override { record("save pattern"); }
    void beep() override { record("beep"); }
    Answer ask(MessageKind kind, const std::string& text, bool placed) override {
        record("ask: " + text);
        EXPECT_EQ(kind, MessageKind::Confirmation) << text;
        EXPECT_TRUE(placed) << text;
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return Answer::No;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showUnexpectedError(const std::string& text) override { record("error: " + text); }

    // The trace with the session ends recorded up to now.
    const std::vector<std::string>& finished() {
        takeSessionEnds();
        return trace;
    }

    std::deque<Answer> answers;
    std::vector<std::string> trace;

private:
    void record(const std::string& event) {
        takeSessionEnds();
        trace.push_back(event);
    }
    void takeSessionEnds() {
        if (!std::filesystem::exists(standinLog_)) {
            return;
        }
        const std::string text = readFile(standinLog_);
        for (std::size_t start = seen_; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            if (line.starts_with("Exit_Win32 ")) {
                trace.push_back("exit " + line.substr(11));
            }
            start = end == std::string::npos ? text.size() : end + 1;
        }
        seen_ = text.size();
    }

    const SettingsStore& store_;
    ExitFlags& flags_;
    CompanionLibrary& library_;
    std::string standinLog_;
    std::size_t seen_ = 0;
};

}  // namespace kasaneru::test
