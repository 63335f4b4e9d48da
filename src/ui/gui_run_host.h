#pragma once

#include <QElapsedTimer>
#include <functional>
#include <string>

#include "run/run_host.h"

class QProgressBar;
class QWidget;

namespace kasaneru::ui {

class DestinationListView;
class LogPane;
class MainTray;
class StatusPanels;

// The run on the main window: pane lines in the log pane, both progress bars and the percentage
// panel, the destination column's caption, questions as the program's dialogs, the title, the
// tray image and balloons. Pending events are handled at most every few milliseconds, which keeps
// a run of many small files fast and the cancel command (F7) prompt.
class GuiRunHost : public RunHost {
public:
    struct Widgets {
        QWidget& window;
        LogPane& log;
        QProgressBar& overall;  // ProgressBar1
        QProgressBar& file;     // PBar_fsize
        StatusPanels& status;
        DestinationListView& destination;
        MainTray& tray;
    };
    // What the window does for the run beyond its widgets.
    struct Callbacks {
        std::function<void()> patternChanged;
        std::function<void(const RunSettings&)> afterRunActions;
    };
    using DeletionAnswerer = std::function<DeleteAnswer(const QString& text)>;

    static constexpr int kPumpIntervalMilliseconds = 5;

    GuiRunHost(Widgets widgets, Callbacks callbacks);

    // Tests answer the deletion question instead of a person.
    void setDeletionAnswerer(DeletionAnswerer answerer) { deletionAnswerer_ = std::move(answerer); }

    // PatternHost
    void beep() override;
    void showMessage(MessageKind kind, const std::string& text) override;
    void showBalloon(const std::string& title, const std::string& text, int seconds) override;

    // EngineHost
    void pumpEvents() override;
    void appendPaneLine(const std::string& line) override;
    void clearPane() override;
    void setOverallProgress(int position, int maximum) override;
    void setProgressText(const std::string& text) override;
    void setFileProgress(int percent) override;
    void setDestinationCaption(const std::string& caption) override;
    DeleteAnswer askDeletion(const std::string& text) override;
    void waitMilliseconds(int milliseconds) override;

    // RunHost
    Answer ask(MessageKind kind, const std::string& text, bool placed) override;
    std::string windowTitle() const override;
    void setWindowTitle(const std::string& title) override;
    void focusLogPane() override;
    void setTrayImage(int image) override;
    void patternChanged() override;
    void showUnexpectedError(const std::string& text) override;
    void afterRunActions(const RunSettings& settings) override;

private:
    Widgets widgets_;
    Callbacks callbacks_;
    DeletionAnswerer deletionAnswerer_;
    QElapsedTimer sinceLastPump_;
};

}  // namespace kasaneru::ui
