#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_context.h"
#include "support/recording_host.h"

namespace kasaneru::test {

// Records what the engine shows and answers its questions from a script.
class RecordingEngineHost : public EngineHost {
public:
    void beep() override { ++beeps; }
    void showMessage(MessageKind kind, const std::string& text) override {
        messages.push_back({kind, text});
    }
    void showBalloon(const std::string& title, const std::string& text, int seconds) override {
        balloons.push_back({title, text, seconds});
    }

    void pumpEvents() override {
        ++pumps;
        if (onPump) onPump();
    }
    void appendPaneLine(const std::string& line) override { pane.push_back(line); }
    void clearPane() override {
        pane.clear();
        ++paneClears;
    }
    void setOverallProgress(int position, int maximum) override {
        progressPosition = position;
        progressMaximum = maximum;
    }
    void setProgressText(const std::string& text) override { progressText = text; }
    void setFileProgress(int percent) override { fileProgress.push_back(percent); }
    void setDestinationCaption(const std::string& caption) override {
        captions.push_back(caption);
    }
    DeleteAnswer askDeletion(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) return DeleteAnswer::No;
        const DeleteAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void waitMilliseconds(int milliseconds) override { waits.push_back(milliseconds); }

    // Script: answers to the deletion questions in order (No once they run out), and a hook
    // run at every event pump (to cancel mid-run, say).
    std::deque<DeleteAnswer> answers;
    std::function<void()> onPump;

    int beeps = 0;
    int pumps = 0;
    int paneClears = 0;
    std::vector<RecordingPatternHost::Message> messages;
    std::vector<RecordingPatternHost::Balloon> balloons;
    std::vector<std::string> pane;
    std::vector<std::string> questions;
    std::vector<std::string> captions;
    std::vector<int> fileProgress;
    std::vector<int> waits;
    int progressPosition = 0;
    int progressMaximum = 0;
    std::string progressText;
};

// Collects the log file's lines.
class RecordingLogFile : public LogFileSink {
public:
    void writeLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// An engine context over fresh run state, a recording host and log, and a live option set.
struct EngineFixture {
    RunState state;
    RecordingEngineHost host;
    RecordingLogFile log;
    OptionSet live;
    EngineContext context(bool withLogFile = true) {
        return EngineContext{state, host, withLogFile ? &log : nullptr, live,
                             platform::nativePathStyle()};
    }
};

}  // namespace kasaneru::test
