#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "app/activation.h"
#include "app/exit_flags.h"
#include "app/os_class.h"
#include "app/startup_actions.h"
#include "app/startup_settings.h"
#include "app/startup_switches.h"
#include "core/backup_pattern.h"
#include "engine/run_state.h"
#include "run/run_pattern.h"

class QProgressBar;
class QSplitter;
class QTabWidget;

namespace kasaneru::ui {

class DestinationListView;
class GuiRunHost;
class ListCommands;
class LogPane;
class MainActions;
class MainToolBar;
class MainTray;
class QtShellInfo;
class ScheduleTimers;
class SourceListView;
class StatusPanels;
class UtilityCommands;
class ViewCommands;
class WindowExitHost;
struct WindowWidgets;

// The program's main window: the menu bar, the tool band, the pages "バックアップ" (the two
// lists, the log pane and the progress bars) and "個別設定" (the pattern's options), and the
// status bar. It owns the loaded pattern and the run state for the life of the program; the
// commands live in the classes that build them, the window ties them together and carries the
// start-up, activation and close of the program.
class TFrmMain : public QMainWindow, private StartupTarget {
    Q_OBJECT

public:
    // `libraryFolder` holds the companion library; the executable's folder when empty.
    explicit TFrmMain(const QString& libraryFolder = {}, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Window creation with the command-line arguments (without the program name). Afterwards
    // terminationRequested() tells whether the program must end as soon as its loop starts, and
    // startInTray() whether the window stays hidden.
    void FormCreate(const std::vector<std::string>& arguments);
    bool terminationRequested() const { return terminationRequested_; }
    bool startInTray() const { return startInTray_; }
    // The end of the program was asked for (a start-up backup that ends the program).
    bool ending() const { return ending_; }

    BackupPattern& pattern() override { return pattern_; }
    RunState& runState() { return runState_; }
    GuiRunHost& runHost() { return *runHost_; }
    MainActions& actions() { return *actions_; }
    ListCommands& listCommands() { return *listCommands_; }
    const StartupSwitches& switches() const { return switches_; }
    ExitFlags& exitFlags() { return exitFlags_; }
    ScheduleTimers& timers() { return *timers_; }
    const std::string& programFolder() const { return programFolder_; }

    // RunPattern on the loaded pattern; refused while a run is under way.
    RunResult runPatternNow(bool continuous);

public slots:
    // Every time the window becomes the program's active window again: re-reads a few settings,
    // applies the fonts and reloads the current pattern unless a run is under way, then fades in
    // once.
    void FormActivate();
    // The sizes and view values of section Window, all together.
    void SaveWindowSettings();
    // After the pattern changed: both lists, the options, the status line, the save and run
    // commands.
    void refreshPattern();

    void Action_koushinExecute();
    void Action_koushin_cancelExecute();
    void Action_pat_koshinExecute();

signals:
    // The program is to end (the window closed for good, or a run asked for the end).
    void endRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // StartupTarget
    void loadCurrentPattern() override;
    void switchIntervalOn() override;
    void runPattern(bool continuous) override;

    void buildLayout();
    QWidget* buildBackupPage();
    void connectCommands();
    void createSteps(const std::vector<std::string>& arguments);
    void FormShow();
    void FadeIn(const ActivationSettings& settings);
    void FadeOut();
    void applyCommandStates();
    // A dialog of the program went away: the activation it gave back is handled now.
    void takeActivationBack();
    // The common options were confirmed: fonts, list styles and the timed schedule again.
    void optionsConfirmed();
    WindowWidgets windowWidgets();

    BackupPattern pattern_;
    RunState runState_;
    std::unique_ptr<QtShellInfo> shell_;
    QString libraryFolder_;
    std::string programFolder_;
    std::string defaultPatternPath_;

    MainActions* actions_ = nullptr;
    MainToolBar* toolBar_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* backupPage_ = nullptr;
    QWidget* optionPage_ = nullptr;
    SourceListView* sources_ = nullptr;
    QSplitter* splitter_ = nullptr;
    DestinationListView* destination_ = nullptr;
    LogPane* log_ = nullptr;
    QProgressBar* fileProgress_ = nullptr;
    QProgressBar* overallProgress_ = nullptr;
    StatusPanels* status_ = nullptr;
    MainTray* tray_ = nullptr;
    ViewCommands* viewCommands_ = nullptr;
    UtilityCommands* utilityCommands_ = nullptr;
    ListCommands* listCommands_ = nullptr;
    ScheduleTimers* timers_ = nullptr;
    std::unique_ptr<GuiRunHost> runHost_;
    WindowExitHost* exitHost_ = nullptr;

    // Start-up state.
    OsInfo os_;
    StartupSettings startup_;
    StartupSwitches switches_;
    ActivationFlags activation_;
    ExitFlags exitFlags_;
    bool layeredWindow_ = false;
    bool terminationRequested_ = false;
    bool startInTray_ = false;
    bool fadeDone_ = false;
    bool ending_ = false;

    // Activation from another window of the program, as opposed to from another application.
    QPointer<QWidget> activatedWindow_;
    bool firstActivationDone_ = false;
    // The width when last looked at; the first status panel follows every change of it.
    int rememberedWidth_ = -1;
};

}  // namespace kasaneru::ui
