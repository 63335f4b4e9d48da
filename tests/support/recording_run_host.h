#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "run/run_host.h"
#include "run/run_settings.h"
#include "support/recording_engine_host.h"

namespace kasaneru::test {

// Records what a run shows and answers its Yes/No questions from a script.
//
// The engine-level records (pane, beeps, messages, deletion questions, progress …) are those of
// RecordingEngineHost; every engine override is forwarded here so that it also serves the RunHost
// side. Pass the host where a RunHost& is wanted; where an EngineHost& or PatternHost& is wanted,
// go through runHost(), since the two bases each hold one.
//
// Besides the separate records, `trace` keeps the user-visible events in the order they happened:
// "beep", "pane: <line>", "clearPane", "message: <text>", "ask: <text>", "askDeletion: <text>",
// "title: <title>", "tray: <image>", "patternChanged", "unexpectedError: <text>",
// "afterRunActions". A test can check, say, that a beep came before its question.
class RecordingRunHost : public RecordingEngineHost, public RunHost {
public:
    struct Question {
        MessageKind kind;
        std::string text;
        bool placed;
    };

    RunHost& runHost() { return *this; }

    // RunHost
    Answer ask(MessageKind kind, const std::string& text, bool placed) override {
        asks.push_back({kind, text, placed});
        trace.push_back("ask: " + text);
        if (onAsk)
            onAsk(asks.back());
        if (askAnswers.empty())
            return defaultAnswer;
        const Answer answer = askAnswers.front();
        askAnswers.pop_front();
        return answer;
    }
    std::string windowTitle() const override { return title; }
    void setWindowTitle(const std::string& newTitle) override {
        title = newTitle;
        titles.push_back(newTitle);
        trace.push_back("title: " + newTitle);
    }
    void focusLogPane() override { ++paneFocuses; }
    void setTrayImage(int image) override {
        trayImages.push_back(image);
        trace.push_back("tray: " + std::to_string(image));
    }
    void patternChanged() override {
        ++patternChanges;
        trace.push_back("patternChanged");
    }
    void showUnexpectedError(const std::string& text) override {
        unexpectedErrors.push_back(text);
        trace.push_back("unexpectedError: " + text);
    }
    void afterRunActions(const RunSettings& settings) override {
        afterRunCalls.push_back(settings);
        trace.push_back("afterRunActions");
    }

    // EngineHost and PatternHost, forwarded to the engine host's records.
    void beep() override {
        RecordingEngineHost::beep();
        trace.push_back("beep");
    }
    void showMessage(MessageKind kind, const std::string& text) override {
        RecordingEngineHost::showMessage(kind, text);
        trace.push_back("message: " + text);
    }
    void showBalloon(const std::string& balloonTitle, const std::string& text,
                     int seconds) override {
        RecordingEngineHost::showBalloon(balloonTitle, text, seconds);
    }
    void pumpEvents() override { RecordingEngineHost::pumpEvents(); }
    void appendPaneLine(const std::string& line) override {
        RecordingEngineHost::appendPaneLine(line);
        trace.push_back("pane: " + line);
        if (onPaneLine)
            onPaneLine(line);
    }
    void clearPane() override {
        RecordingEngineHost::clearPane();
        trace.push_back("clearPane");
    }
    void setOverallProgress(int position, int maximum) override {
        RecordingEngineHost::setOverallProgress(position, maximum);
    }
    void setProgressText(const std::string& text) override {
        RecordingEngineHost::setProgressText(text);
    }
    void setFileProgress(int percent) override { RecordingEngineHost::setFileProgress(percent); }
    void setDestinationCaption(const std::string& caption) override {
        RecordingEngineHost::setDestinationCaption(caption);
    }
    DeleteAnswer askDeletion(const std::string& text) override {
        trace.push_back("askDeletion: " + text);
        return RecordingEngineHost::askDeletion(text);
    }
    void waitMilliseconds(int milliseconds) override {
        RecordingEngineHost::waitMilliseconds(milliseconds);
    }

    // Script: answers to the Yes/No questions in order, then `defaultAnswer` once they run out.
    std::deque<Answer> askAnswers;
    Answer defaultAnswer = Answer::Yes;
    // Hooks run after a question or a pane line was recorded (to look at a file at that moment,
    // to cancel, …).
    std::function<void(const Question&)> onAsk;
    std::function<void(const std::string&)> onPaneLine;

    // The window title the host holds; "Kasaneru" is the title without a pattern.
    std::string title = "Kasaneru";

    std::vector<Question> asks;
    std::vector<std::string> titles;  // every title set, in order
    std::vector<int> trayImages;
    int paneFocuses = 0;
    int patternChanges = 0;
    std::vector<std::string> unexpectedErrors;
    std::vector<RunSettings> afterRunCalls;
    std::vector<std::string> trace;
};

}  // namespace kasaneru::test
