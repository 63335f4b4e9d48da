#pragma once

#include <string>

#include "core/pattern_host.h"

namespace kasaneru {

// The answers to the deletion question.
enum class DeleteAnswer { Yes, No, Abort, YesToAll };

// Everything the engine shows or asks goes through this interface: the GUI implements it with
// its widgets, the command line with the terminal, tests with a recording host.
class EngineHost : public PatternHost {
public:
    // Lets the window handle pending events (the cancel command among them).
    virtual void pumpEvents() = 0;

    // The log pane.
    virtual void appendPaneLine(const std::string& line) = 0;
    virtual void clearPane() = 0;

    // The overall progress bar (position of maximum) and its percentage text in the status bar.
    virtual void setOverallProgress(int position, int maximum) = 0;
    virtual void setProgressText(const std::string& text) = 0;

    // The per-file progress bar, 0 to 100.
    virtual void setFileProgress(int percent) = 0;

    // The caption of the destination list's first column.
    virtual void setDestinationCaption(const std::string& caption) = 0;

    // Sounds the question beep and asks whether to delete a file ("<path> を削除しますか?").
    virtual DeleteAnswer askDeletion(const std::string& text) = 0;

    // The copy delay after every copied file; a GUI keeps handling events meanwhile.
    virtual void waitMilliseconds(int milliseconds) = 0;
};

// The run's log file, while it is open. Each line is written with its line end and flushed at
// once; a write error is thrown to the run.
class LogFileSink {
public:
    virtual ~LogFileSink() = default;
    virtual void writeLine(const std::string& line) = 0;
};

}  // namespace kasaneru
