#pragma once

#include <QObject>
#include <functional>

#include "app/after_run_host.h"
#include "ui/sound_player.h"

class QProgressBar;
class QWidget;

namespace kasaneru {
struct RunState;
}

namespace kasaneru::ui {

class GuiRunHost;
class StatusPanels;

// The main window as the after-run actions and the close handler see it: the sound, the
// progress displays, storing the window settings, closing the window and ending the program.
// Questions and errors go through the run host's dialogs.
class WindowExitHost : public QObject, public AfterRunHost {
    Q_OBJECT

public:
    struct Widgets {
        QWidget& window;
        QProgressBar& overall;
        QProgressBar& file;
        StatusPanels& status;
        GuiRunHost& host;
        RunState& state;
    };
    struct Callbacks {
        std::function<void()> saveWindowSettings;
        std::function<void()> savePatternIfModified;
        std::function<void()> endApplication;
    };

    WindowExitHost(Widgets widgets, Callbacks callbacks, QObject* parent = nullptr);

    void playSound(const std::string& wavFile) override;
    void resetProgress() override;
    void saveWindowSettings() override;
    void closeWindow() override;
    void endApplication() override;
    void savePatternIfModified() override;
    void beep() override;
    Answer ask(MessageKind kind, const std::string& text, bool placed) override;
    void showUnexpectedError(const std::string& text) override;

private:
    Widgets widgets_;
    Callbacks callbacks_;
    SoundPlayer sound_;
};

}  // namespace kasaneru::ui
