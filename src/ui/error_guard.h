#pragma once

#include <functional>

class QWidget;

namespace kasaneru::ui {

// Runs a command of the window; an error that escapes it (an unreadable settings file, a value
// of the wrong type) ends the command and is shown in the error dialog instead of leaving the
// event loop.
void RunGuarded(QWidget* parent, const std::function<void()>& command);

}  // namespace kasaneru::ui
