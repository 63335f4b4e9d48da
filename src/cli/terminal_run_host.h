#pragma once

#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include "engine/run_state.h"
#include "run/run_host.h"

namespace kasaneru::cli {

// How the terminal answers the run's questions when no one is asked.
struct TerminalAnswers {
    std::optional<Answer> questions;        // --yes / --no
    std::optional<DeleteAnswer> deletions;  // --yes, --no, --yes-to-all, --abort-deletions
    bool interactive = false;               // ask on the terminal when no flag answers
};

// The run on a terminal: pane lines on stdout as they come, a progress bar on stderr when it is a
// terminal, questions answered by flags or at a prompt. Ctrl+C asks the run to cancel.
class TerminalRunHost : public RunHost {
public:
    TerminalRunHost(RunState& state, TerminalAnswers answers, bool progressBar);

    void beep() override {}
    void showMessage(MessageKind kind, const std::string& text) override;
    void showBalloon(const std::string& title, const std::string& text, int seconds) override;

    void pumpEvents() override;
    void appendPaneLine(const std::string& line) override;
    void clearPane() override {}
    void setOverallProgress(int position, int maximum) override;
    void setProgressText(const std::string& text) override;
    void setFileProgress(int) override {}
    void setDestinationCaption(const std::string&) override {}
    DeleteAnswer askDeletion(const std::string& text) override;
    void waitMilliseconds(int milliseconds) override;

    Answer ask(MessageKind kind, const std::string& text, bool placed) override;
    std::string windowTitle() const override { return title_; }
    void setWindowTitle(const std::string& title) override { title_ = title; }
    void focusLogPane() override {}
    void setTrayImage(int) override {}
    void patternChanged() override {}
    void showUnexpectedError(const std::string& text) override;
    void afterRunActions(const RunSettings&) override {}

private:
    void clearProgressLine();
    void drawProgress();
    void sayUnattended(const std::string& what);

    RunState& state_;
    TerminalAnswers answers_;
    bool progressBar_;
    bool stdoutIsTerminal_;
    bool progressShown_ = false;
    bool toldUnattended_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
    int position_ = 0;
    int maximum_ = 0;
    std::string percent_;
    std::string title_;
};

// Ctrl+C sets a flag the host's event pump turns into a cancel; a second Ctrl+C ends the process.
void InstallCancelHandler();

}  // namespace kasaneru::cli
