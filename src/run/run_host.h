#pragma once

#include <string>

#include "engine/engine_host.h"

namespace kasaneru {

struct RunSettings;

enum class Answer { Yes, No };

// Everything a run shows or asks beyond the engine's lines: dialogs, the window title, the tray
// image, the lists and the after-run actions. The GUI implements it with its window, the command
// line with the terminal, tests with a recording host.
class RunHost : public EngineHost {
public:
    // A question with Yes and No. `placed` dialogs sit at a quarter of the window's width and a
    // third of its height; the others are centred.
    virtual Answer ask(MessageKind kind, const std::string& text, bool placed) = 0;

    virtual std::string windowTitle() const = 0;
    virtual void setWindowTitle(const std::string& title) = 0;

    // The log pane takes the focus (when the window is visible).
    virtual void focusLogPane() = 0;
    // 0 idle, 1 running.
    virtual void setTrayImage(int image) = 0;
    // The loaded pattern changed (rows removed, a pattern loaded, the status line): redraw it.
    virtual void patternChanged() = 0;

    // An error that escaped the run (a log-file write, say), shown after the finishing steps.
    virtual void showUnexpectedError(const std::string& text) = 0;

    // The run ended normally: sound, program end, log-off or shutdown as the settings say.
    virtual void afterRunActions(const RunSettings& settings) = 0;
};

}  // namespace kasaneru
