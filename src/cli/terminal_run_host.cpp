/*
 * Runs a backup on a terminal: pane lines go to stdout, while a throttled 40-column progress bar,
 * messages and prompts go to stderr. Any text written to either stream first erases a drawn bar,
 * so the bar never shares a line with other output. Questions are answered by a flag value if one
 * is set. Failing that, an unattended run answers no and prints a note once, and an interactive
 * run prompts on stdin. The SIGINT handler only sets a flag, which pumpEvents turns into a cancel
 * on the shared RunState.
 */
#include "cli/terminal_run_host.h"

#include <unistd.h>

#include <chrono>
#include <iostream>
#include <thread>

namespace kasaneru::cli {

namespace {

// Written by the signal handler and read by pumpEvents. The sig_atomic_t type and volatile let a
// handler store to it and the main flow see the store. It is never cleared.
volatile std::sig_atomic_t cancelSignalled = 0;

extern "C" void onInterrupt(int) {
    cancelSignalled = 1;
}

constexpr const char* kTitles[] = {"警告", "エラー", "情報", "確認"};

// Flushed so the prompt shows before the read. End of input or a read error gives "", which both
// callers treat as no.
std::string promptLine(const std::string& prompt) {
    std::cerr << prompt << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) {
        return {};
    }
    return line;
}

}  // namespace

void InstallCancelHandler() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // The handler stays for one Ctrl+C only: the second one ends the process as usual.
    action.sa_flags = SA_RESETHAND;
    // No other signals are blocked while the handler runs.
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

TerminalRunHost::TerminalRunHost(RunState& state, TerminalAnswers answers, bool progressBar)
    : state_(state),
      answers_(answers),
      progressBar_(progressBar),
      stdoutIsTerminal_(isatty(STDOUT_FILENO) != 0) {}

void TerminalRunHost::showMessage(MessageKind kind, const std::string& text) {
    clearProgressLine();
    std::cerr << kTitles[static_cast<int>(kind)] << ": " << text << '\n';
}

void TerminalRunHost::showBalloon(const std::string& title, const std::string& text, int) {
    clearProgressLine();
    std::cerr << title << ": " << text << '\n';
}

void TerminalRunHost::pumpEvents() {
    // The cancel and its notice happen once: after CancelRequested is set, later pumps do nothing.
    if (cancelSignalled != 0 && !state_.CancelRequested) {
        state_.CancelRequested = true;
        clearProgressLine();
        std::cerr << "更新キャンセル\n";
    }
}

void TerminalRunHost::appendPaneLine(const std::string& line) {
    clearProgressLine();
    std::cout << line << '\n';
    // A person watching sees each line as it comes; a file or pipe takes them in blocks.
    if (stdoutIsTerminal_) {
        std::cout << std::flush;
    }
}

void TerminalRunHost::setOverallProgress(int position, int maximum) {
    const bool changed = position != position_ || maximum != maximum_;
    position_ = position;
    maximum_ = maximum;
    if (changed) {
        drawProgress();
    }
}

void TerminalRunHost::setProgressText(const std::string& text) {
    if (text != percent_) {
        percent_ = text;
        drawProgress();
    }
}

void TerminalRunHost::drawProgress() {
    if (!progressBar_ || maximum_ <= 0) {
        return;
    }
    // A few redraws a second are enough for the eye and keep a run of many small files fast.
    const auto now = std::chrono::steady_clock::now();
    // Redraws within 100 ms of the last one are skipped unless the bar is full, so the final state
    // always shows.
    if (position_ < maximum_ && now - lastDraw_ < std::chrono::milliseconds(100)) {
        return;
    }
    lastDraw_ = now;
    constexpr int kWidth = 40;
    // Widened to long long so position times 40 cannot overflow int. For example, position 3 of
    // maximum 8 gives 120 / 8 = 15 marks and 25 blanks.
    const int filled = static_cast<int>(static_cast<long long>(position_) * kWidth / maximum_);
    std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << percent_
              << std::flush;
    progressShown_ = true;
}

void TerminalRunHost::clearProgressLine() {
    if (progressShown_) {
        // A carriage return, then the ANSI erase-to-end-of-line sequence, leaving the cursor at
        // column 0 for the next text.
        std::cerr << "\r\033[K" << std::flush;
        progressShown_ = false;
    }
}

void TerminalRunHost::sayUnattended(const std::string& what) {
    // Only the first unattended answer prints the note; later calls print nothing, whatever their
    // text.
    if (!toldUnattended_) {
        std::cerr << "(応答なしの実行: " << what << ")\n";
        toldUnattended_ = true;
    }
}

DeleteAnswer TerminalRunHost::askDeletion(const std::string& text) {
    clearProgressLine();
    // A flag answer wins over interactivity; with neither, the answer is No.
    if (answers_.deletions) {
        return *answers_.deletions;
    }
    if (!answers_.interactive) {
        std::cerr << text << " -> いいえ\n";
        sayUnattended(
            "削除の確認にはいいえと答えます。--yes, --yes-to-all, --abort-deletions "
            "で変えられます");
        return DeleteAnswer::No;
    }
    // Any reply other than the four letters, compared case-sensitively, repeats the prompt. An
    // empty line or end of input answers No.
    for (;;) {
        const std::string reply =
            promptLine(text + " [y]はい / [n]いいえ / [a]中止 / [A]すべてはい: ");
        if (reply == "y")
            return DeleteAnswer::Yes;
        if (reply == "n" || reply.empty())
            return DeleteAnswer::No;
        if (reply == "a")
            return DeleteAnswer::Abort;
        if (reply == "A")
            return DeleteAnswer::YesToAll;
    }
}

void TerminalRunHost::waitMilliseconds(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Answer TerminalRunHost::ask(MessageKind kind, const std::string& text, bool) {
    clearProgressLine();
    if (answers_.questions) {
        return *answers_.questions;
    }
    if (!answers_.interactive) {
        std::cerr << kTitles[static_cast<int>(kind)] << ": " << text << " -> いいえ\n";
        sayUnattended("確認にはいいえと答えます。--yes で変えられます");
        return Answer::No;
    }
    for (;;) {
        const std::string reply =
            promptLine(std::string(kTitles[static_cast<int>(kind)]) + ": " + text + " [y/n]: ");
        if (reply == "y")
            return Answer::Yes;
        if (reply == "n" || reply.empty())
            return Answer::No;
    }
}

void TerminalRunHost::showUnexpectedError(const std::string& text) {
    clearProgressLine();
    std::cerr << "エラー: " << text << '\n';
}

}  // namespace kasaneru::cli
