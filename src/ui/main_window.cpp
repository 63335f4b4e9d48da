/*
 * The main window builds the menu bar, tool band, tab pages (source list, destination list, log
 * pane, two progress bars) and status panels. It then hands commands to helper objects that share
 * its pattern_, runState_ and exitFlags_ members. FormCreate, given the command-line arguments,
 * reads settings, the current pattern choice and switches. Each counted activation runs
 * FormActivate, which rereads settings and reloads the lists unless a run is under way. Only the
 * first activation, or focus coming back from another of the program's own windows, counts. Runs
 * go through runPatternNow, which refuses while one is in progress. Closing asks FormClose and
 * ends with endRequested.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/after_run_actions.h"
#include "app/clock_text.h"
#include "app/command_line_paths.h"
#include "app/current_pattern.h"
#include "app/form_close.h"
#include "core/pattern_file.h"
#include "platform/app_paths.h"
#include "run/companion_library.h"
#include "ui/app_icons.h"
#include "ui/destination_list_view.h"
#include "ui/error_guard.h"
#include "ui/gui_run_host.h"
#include "ui/list_commands.h"
#include "ui/list_styles.h"
#include "ui/log_pane.h"
#include "ui/log_win_style.h"
#include "ui/main_actions.h"
#include "ui/main_toolbar.h"
#include "ui/main_tray.h"
#include "ui/message_box.h"
#include "ui/option_page.h"
#include "ui/qt_shell_info.h"
#include "ui/schedule_timers.h"
#include "ui/shell_commands.h"
#include "ui/source_list_view.h"
#include "ui/status_panels.h"
#include "ui/tool_dialogs.h"
#include "ui/utility_commands.h"
#include "ui/view_commands.h"
#include "ui/window_exit_host.h"
#include "ui/window_fade.h"
#include "ui/window_settings.h"

namespace kasaneru::ui {

namespace {

constexpr int kSplitterWidth = 5;
constexpr int kProgressBarHeight = 12;
// Fade-in opacities step from 16/255 to 240/255 in 15 steps of 16, before the final full opacity.
constexpr int kFadeStep = 16;
constexpr int kFadeLast = 240;

// The menu bar underlines its accelerators at all times, not only while Alt is held.
class AlwaysUnderlinedStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Only the shortcut-underline hint is overridden; every other hint goes to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_UnderlineShortcut) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Range 0 to 100, no text, 12 pixels high, starting empty.
QProgressBar* makeProgressBar(const char* name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setFixedHeight(kProgressBarHeight);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

}  // namespace

// The order is needed: actions before the layout, because the tool band takes them; the layout
// before the helpers, which take references to its widgets; runHost_ before timers_ and exitHost_.
// The after-run callback reads exitHost_ only when it is called, after exitHost_ has been set. An
// empty library folder falls back to the executable's folder.
TFrmMain::TFrmMain(const QString& libraryFolder, QWidget* parent)
    : QMainWindow(parent),
      shell_(std::make_unique<QtShellInfo>()),
      libraryFolder_(libraryFolder.isEmpty() ? QString::fromStdString(platform::executableFolder())
                                             : libraryFolder),
      programFolder_(platform::programFolder()),
      defaultPatternPath_(programFolder_ + "Default_lite.kpt") {
    setObjectName(QStringLiteral("TFrmMain"));
    setWindowTitle(QStringLiteral("Kasaneru Lite"));
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);

    actions_ = new MainActions(this);
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("ActionMainMenuBar"));
    // The proxy style is parented to the menu bar, so it is deleted with it; QWidget::setStyle
    // does not take ownership.
    auto* underlined = new AlwaysUnderlinedStyle();
    underlined->setParent(menuBar);
    menuBar->setStyle(underlined);
    actions_->buildMenuBar(*menuBar);
    setMenuBar(menuBar);

    buildLayout();

    tray_ = new MainTray(*actions_, *this);
    viewCommands_ = new ViewCommands(*actions_,
                                     {*this, *sources_, *destination_, *pages_, *toolBar_, *status_,
                                      *overallProgress_, *fileProgress_},
                                     this);
    utilityCommands_ =
        new UtilityCommands(*actions_, pattern_, {*this, *log_, *destination_}, this);
    listCommands_ = new ListCommands(pattern_, *shell_, *sources_, *destination_, this, this);
    // ShellCommands and ToolDialogs are not stored; as children of this window they live as long
    // as it does.
    new ShellCommands(
        *actions_, pattern_,
        {*this, *sources_, *destination_, static_cast<OptionPage*>(optionPage_)->folderPicker()},
        exitFlags_, this);
    new ToolDialogs(*actions_, *this, pattern_, *shell_, libraryFolder_,
                    {[this] { optionsConfirmed(); }, [this] { takeActivationBack(); },
                     [this] { refreshPattern(); }},
                    this);
    runHost_ = std::make_unique<GuiRunHost>(
        GuiRunHost::Widgets{*this, *log_, *overallProgress_, *fileProgress_, *status_,
                            *destination_, *tray_},
        GuiRunHost::Callbacks{[this] { refreshPattern(); },
                              [this](const RunSettings& settings) {
                                  CompanionLibrary library(libraryFolder_.toStdString());
                                  AfterRunActions(settings, exitFlags_, *exitHost_, library);
                              }});
    timers_ = new ScheduleTimers(*actions_,
                                 {*this, *sources_, *destination_, *status_, *runHost_, runState_,
                                  [this](bool continuous) { runPatternNow(continuous); }},
                                 this);
    // When the exit host ends the program: window settings are saved, the pattern is saved if
    // modified, then ending_ is set and endRequested emitted.
    exitHost_ = new WindowExitHost(
        {*this, *overallProgress_, *fileProgress_, *status_, *runHost_, runState_},
        {[this] { SaveWindowSettings(); }, [this] { SavePatternIfModified(pattern_, *runHost_); },
         [this] {
             ending_ = true;
             emit endRequested();
         }},
        this);
    // Comes last, because it connects to listCommands_, optionPage_ and the views.
    connectCommands();
}

TFrmMain::~TFrmMain() {
    // The widgets read the pattern and the shell info, which are members and go before the
    // widget tree would; the tree goes first.
    delete takeCentralWidget();
}

// Stacks the tool band, the tab pages (which take all extra height) and the status panels. The
// pages are created before buildBackupPage, which parents its page to pages_.
void TFrmMain::buildLayout() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar_ = new MainToolBar(*actions_, central);
    layout->addWidget(toolBar_);

    pages_ = new QTabWidget(central);
    pages_->setObjectName(QStringLiteral("PControl1"));
    pages_->setTabPosition(QTabWidget::West);
    backupPage_ = buildBackupPage();
    pages_->addTab(backupPage_, ThemedIcon("drive-harddisk", QStyle::SP_DriveHDIcon),
                   QStringLiteral("バックアップ"));
    // The option controls need more height than the window has at its designed size; they
    // scroll instead of holding the whole window taller.
    auto* optionsScroller = new QScrollArea(pages_);
    optionsScroller->setFrameShape(QFrame::NoFrame);
    optionsScroller->setWidgetResizable(true);
    auto* options = new OptionPage(pattern_, optionsScroller);
    options->setObjectName(QStringLiteral("TSheet2"));
    optionsScroller->setWidget(options);
    optionPage_ = options;
    pages_->addTab(optionsScroller,
                   ThemedIcon("preferences-other", QStyle::SP_FileDialogDetailedView),
                   QStringLiteral("個別設定"));
    layout->addWidget(pages_, 1);

    status_ = new StatusPanels(central);
    layout->addWidget(status_);
    setCentralWidget(central);
}

// The splitter's upper part is the source list; the lower part holds the destination list above
// the log pane, which takes that part's extra height. The per-file progress bar sits above the
// overall one, under the splitter.
QWidget* TFrmMain::buildBackupPage() {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("TSheet1"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    splitter_ = new QSplitter(Qt::Vertical, page);
    splitter_->setObjectName(QStringLiteral("Splitter2"));
    splitter_->setHandleWidth(kSplitterWidth);
    splitter_->setChildrenCollapsible(false);
    sources_ = new SourceListView(pattern_, *shell_, splitter_);
    auto* lower = new QWidget(splitter_);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    destination_ = new DestinationListView(pattern_, *shell_, lower);
    log_ = new LogPane(lower);
    lowerLayout->addWidget(destination_);
    lowerLayout->addWidget(log_, 1);
    splitter_->addWidget(sources_);
    splitter_->addWidget(lower);
    // Only the source list's height is the user's to drag; the rest goes to the log pane.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    layout->addWidget(splitter_, 1);

    fileProgress_ = makeProgressBar("PBar_fsize", page);
    overallProgress_ = makeProgressBar("ProgressBar1", page);
    overallProgress_->setToolTip(QStringLiteral("処理の進行状況です。"));
    layout->addWidget(fileProgress_);
    layout->addWidget(overallProgress_);
    return page;
}

void TFrmMain::connectCommands() {
    MainActions& a = *actions_;
    connect(a["Action_koushin"], &QAction::triggered, this, &TFrmMain::Action_koushinExecute);
    connect(a["Action_koushin_cancel"], &QAction::triggered, this,
            &TFrmMain::Action_koushin_cancelExecute);
    connect(a["Action_pat_koshin"], &QAction::triggered, this, &TFrmMain::Action_pat_koshinExecute);
    // The exit command is a close like the close box: the close handler decides.
    connect(a["Action_end"], &QAction::triggered, this, &QWidget::close);

    ListCommands* lists = listCommands_;
    connect(a["Action_BItem_Add"], &QAction::triggered, lists, &ListCommands::addSource);
    connect(a["Action_BItem_Update"], &QAction::triggered, lists, &ListCommands::editSource);
    connect(a["Action_item_del"], &QAction::triggered, lists, &ListCommands::deleteSelected);
    connect(a["Action_item_alldel"], &QAction::triggered, lists, &ListCommands::clearAll);
    connect(a["Action_Item_Up"], &QAction::triggered, lists, &ListCommands::moveUp);
    connect(a["Action_Item_Down"], &QAction::triggered, lists, &ListCommands::moveDown);
    connect(a["Action_AItem_Add"], &QAction::triggered, lists, &ListCommands::chooseDestination);
    // Source list gestures: a double-click edits, a header click sorts, dropped files are added,
    // and a click re-evaluates the command states.
    connect(sources_, &SourceListView::doubleClicked, lists, &ListCommands::editSource);
    connect(sources_, &SourceListView::headerClicked, lists, &ListCommands::sortByColumn);
    connect(sources_, &SourceListView::filesDropped, lists, &ListCommands::dropFiles);
    connect(sources_, &SourceListView::clicked, this, &TFrmMain::applyCommandStates);
    connect(destination_, &DestinationListView::doubleClicked, lists,
            &ListCommands::chooseDestination);
    connect(lists, &ListCommands::patternEdited, this, &TFrmMain::applyCommandStates);
    // The item editor is a window of the program: closing it counts as an activation, which
    // reloads the pattern before the editor's result is applied.
    connect(lists, &ListCommands::editorClosed, this, &TFrmMain::takeActivationBack);
    connect(static_cast<OptionPage*>(optionPage_), &OptionPage::optionsChanged, this,
            &TFrmMain::applyCommandStates);

    // The list views' signals carry a point used as it is; the log pane's request gives a local
    // position that is mapped to the screen.
    connect(sources_, &SourceListView::contextMenuRequested, this,
            [this](const QPoint& at) { actions_->sourceListMenu()->popup(at); });
    connect(destination_, &DestinationListView::contextMenuRequested, this,
            [this](const QPoint& at) { actions_->destinationListMenu()->popup(at); });
    log_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(log_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { actions_->logPaneMenu()->popup(log_->mapToGlobal(at)); });
    // After the splitter moves, both lists reset their hidden columns and the lower panes repaint.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        sources_->resetHiddenColumns();
        destination_->resetHiddenColumns();
        destination_->update();
        log_->update();
    });
}

// Runs only while another window of the program is tracked. Tracking is cleared before
// FormActivate, so the event filter or a later WindowActivate does not activate a second time.
void TFrmMain::takeActivationBack() {
    if (activatedWindow_) {
        activatedWindow_->removeEventFilter(this);
        activatedWindow_ = nullptr;
        FormActivate();
    }
}

// Applies the confirmed options at once: log and list styles and the timed schedule, read again
// from the stored settings.
void TFrmMain::optionsConfirmed() {
    activation_.OptionsConfirmed = true;
    SettingsStore store;
    ApplyLogWinStyle(store, *log_, *sources_, *destination_);
    ApplyListStyles(store, *sources_);
    const ActivationSettings read = ReadActivationSettings(store);
    timers_->setTimedSchedule(read.TimedTime(), read.TimedEnabled());
}

WindowWidgets TFrmMain::windowWidgets() {
    return {*this, *splitter_, *sources_, *destination_, *log_, *status_, *toolBar_};
}

void TFrmMain::FormCreate(const std::vector<std::string>& arguments) {
    RunGuarded(this, [this, &arguments] { createSteps(arguments); });
}

// A failed library check still lets creation run to the end; only terminationRequested_ is set.
void TFrmMain::createSteps(const std::vector<std::string>& arguments) {
    const std::string libraryMessage = CheckCompanionLibrary(libraryFolder_.toStdString());
    if (!libraryMessage.empty()) {
        MessageBox::show(this, MessageKind::Error, QString::fromStdString(libraryMessage));
        // The rest of creation still runs; the program ends once its loop starts.
        terminationRequested_ = true;
    }
    os_ = CurrentOsInfo();
    // Exit flags are reset before the command-line switches fill three of them.
    exitFlags_ = ExitFlags{};
    status_->setPanelText(StatusPanels::Clock,
                          QString::fromStdString(StartupClockText(LocalClock())));
    log_->clearLines();

    SettingsStore store;
    viewCommands_->applyMainTab(store.read(settings::MainTab));
    viewCommands_->applyViewmode(store.read(settings::Viewmode));
    // The save command starts disabled; applyCommandStates later enables it from the pattern
    // state.
    actions_->action(QStringLiteral("Action_pat_koshin"))->setEnabled(false);

    const WindowGeometry geometry = ReadWindowGeometry(store);
    WindowWidgets widgets = windowWidgets();
    ApplyWindowGeometry(geometry, widgets);

    startup_ = ReadStartupSettings(store);
    actions_->action(QStringLiteral("Action_shori_hyoji"))->setChecked(startup_.Progress);
    actions_->action(QStringLiteral("Action_toolbar"))->setChecked(startup_.ToolBar);
    actions_->action(QStringLiteral("Action_toolbar_Cap"))->setChecked(startup_.ToolBar_Cap);
    actions_->action(QStringLiteral("Action_StatusBar"))->setChecked(startup_.StatusBar);
    timers_->setTimedSchedule(startup_.TimedTime(), startup_.TimedEnabled());
    tray_->setResident(startup_.TrayResident());
    layeredWindow_ = startup_.LayeredWindow();
    // The stored tool bar place is applied only when one was saved; otherwise the band keeps the
    // place its constructor gave it.
    if (geometry.ToolBarPosition) {
        toolBar_->moveBar(*geometry.ToolBarPosition);
    }
    ApplyLogWinStyle(store, *log_, *sources_, *destination_);

    // Each part of the choice is optional; only the parts given overwrite the pattern name, folder
    // or window title.
    const CurrentPatternChoice choice = ChooseCurrentPattern(
        startup_.PatFile, startup_.AutoPat, startup_.Bootpatfile, pattern_.PatternName);
    if (choice.PatternName) {
        pattern_.PatternName = *choice.PatternName;
    }
    if (choice.PatternFolder) {
        pattern_.PatternFolder = *choice.PatternFolder;
    }
    if (choice.WindowTitle) {
        setWindowTitle(QString::fromStdString(*choice.WindowTitle));
    }
    activation_.PatternSelected = choice.PatternSelected;

    viewCommands_->applyVisibility();

    // The default pattern file exists from the first start on; its content is left alone.
    QFile defaultPattern(QString::fromStdString(defaultPatternPath_));
    const bool existed = defaultPattern.exists();
    // Opening for append creates a missing file without truncating an existing one; owner read and
    // write permissions are set only on a file this call created.
    if (defaultPattern.open(QIODevice::Append) && !existed) {
        defaultPattern.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    defaultPattern.close();

    switches_ = ParseCommandLine(arguments, startup_.Switches());
    exitFlags_.ExitAfterRun = switches_.ExitAfterRun;
    exitFlags_.ShutdownAfterRun = switches_.ShutdownAfterRun;
    exitFlags_.LogoffWithoutAsking = switches_.LogoffWithoutAsking;
    // Paths from the command line are added to the pattern, and the lists are refreshed to show
    // them.
    if (!switches_.Paths.empty()) {
        AddCommandLinePaths(pattern_, switches_.Paths, {*runHost_, *shell_, store});
        refreshPattern();
    }

    const StartupOutcome outcome = PerformStartupActions(startup_, switches_, *this);
    activation_.AutoUpdateAtStart = outcome.AutoUpdateAtStart;
    startInTray_ = outcome.StartInTray;
}

// From here on resizeEvent passes width changes to the first status panel, measured from this
// width.
void TFrmMain::FormShow() {
    rememberedWidth_ = width();
    tray_->clearRestoringFromTray();
    viewCommands_->applyToolBarCaptions();
}

// Settings are reread on every activation. While a run is in progress the pattern is not reloaded
// into the views, so the lists stay as the run left them.
void TFrmMain::FormActivate() {
    RunGuarded(this, [this] {
        sources_->resetHiddenColumns();
        destination_->resetHiddenColumns();
        const SettingsStore store;
        const ActivationSettings read = ReadActivationSettings(store);
        timers_->setTimedSchedule(read.TimedTime(), read.TimedEnabled());
        runState_.FixedBufferEnabled = read.FixedBufferEnabled();
        runState_.FixedBufferSize = read.FixedBufferSize;
        ApplyLogWinStyle(store, *log_, *sources_, *destination_);
        activation_.RunInProgress = runState_.RunInProgress;
        ReloadOnActivation(read, activation_, *this);
        if (!runState_.RunInProgress) {
            refreshPattern();
        }
        FadeIn(read);
    });
}

void TFrmMain::FadeIn(const ActivationSettings& settings) {
    if (fadeDone_) {
        return;
    }
    // Once per process; set first, as the steps below let further activations through.
    fadeDone_ = true;
    if (!WindowSystemFades()) {
        return;
    }
    // Fades only for a window marked layered at start with both fade settings on; the events
    // processed at each step let the window repaint at each opacity.
    if (layeredWindow_ && settings.BootAnim && settings.BootAnim_ALPHA) {
        for (int alpha = kFadeStep; alpha <= kFadeLast; alpha += kFadeStep) {
            QApplication::processEvents();
            setWindowOpacity(alpha / 255.0);
        }
    }
    setWindowOpacity(1.0);
}

// All geometry values are written within one batch of the store.
void TFrmMain::SaveWindowSettings() {
    RunGuarded(this, [this] {
        WindowWidgets widgets = windowWidgets();
        WindowGeometry geometry = GatherWindowGeometry(widgets);
        geometry.MainTab = viewCommands_->mainTab();
        geometry.Viewmode = viewCommands_->viewmode();
        SettingsStore store;
        store.beginBatch();
        WriteWindowGeometry(store, geometry);
        store.commitBatch();
    });
}

// Both lists and the option page reload from pattern_ before the command states are worked out
// from it.
void TFrmMain::refreshPattern() {
    sources_->reload();
    destination_->reload();
    static_cast<OptionPage*>(optionPage_)->showOptions();
    applyCommandStates();
}

// The interval command is enabled only while run commands are allowed and the interval timer is
// not running.
void TFrmMain::applyCommandStates() {
    MainActions& a = *actions_;
    status_->setPanelText(StatusPanels::StatusLine, QString::fromStdString(pattern_.StatusLine));
    a["Action_pat_koshin"]->setEnabled(pattern_.SaveCommandEnabled);
    a["Action_koushin"]->setEnabled(pattern_.RunCommandsEnabled);
    a["Action_jidou_koushin"]->setEnabled(pattern_.RunCommandsEnabled &&
                                          !timers_->intervalRunning());
}

// A call during a run gets a default RunResult and does nothing. Otherwise the run gets a context
// built from fresh settings and the library, then the log is flushed and the views refreshed.
RunResult TFrmMain::runPatternNow(bool continuous) {
    RunResult result;
    if (runState_.RunInProgress) {
        return result;
    }
    RunGuarded(this, [this, continuous, &result] {
        const SettingsStore store;
        CompanionLibrary library(libraryFolder_.toStdString());
        RunContext context{pattern_, runState_, *runHost_, store, library, *shell_, programFolder_};
        result = RunPattern(context, continuous);
    });
    log_->flushLines();
    refreshPattern();
    return result;
}

// The backup page is brought to the front before the run. succession starts false and takes the
// stored Succession setting; it decides whether the run is continuous.
void TFrmMain::Action_koushinExecute() {
    pages_->setCurrentWidget(backupPage_);
    bool succession = false;
    RunGuarded(this, [&succession] { succession = SettingsStore().read(settings::Succession); });
    runPatternNow(succession);
}

// Only sets the cancel flag in runState_.
void TFrmMain::Action_koushin_cancelExecute() {
    runState_.CancelRequested = true;
}

// The states are re-evaluated after saving, so the save command follows the pattern's new state.
void TFrmMain::Action_pat_koshinExecute() {
    SavePattern(pattern_, *runHost_);
    applyCommandStates();
}

void TFrmMain::loadCurrentPattern() {
    const SettingsStore store;
    ReadPatternFile(pattern_, pattern_.FilePath(), {*runHost_, *shell_, store});
    refreshPattern();
}

void TFrmMain::switchIntervalOn() {
    timers_->Action_jidou_koushinExecute();
}

void TFrmMain::runPattern(bool continuous) {
    runPatternNow(continuous);
}

// On deactivation, the window taking over is tracked only if it is another window of this program;
// activeWindow() gives null when another application has the focus. On activation, FormActivate
// runs for the first activation or when focus returns from a tracked window, not when the user
// merely switches back from another application.
bool TFrmMain::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowDeactivate: {
            // Only a window of the program taking over counts; another application does not.
            QWidget* taker = QApplication::activeWindow();
            if (activatedWindow_) {
                activatedWindow_->removeEventFilter(this);
            }
            activatedWindow_ = taker != nullptr && taker != this ? taker : nullptr;
            if (activatedWindow_) {
                activatedWindow_->installEventFilter(this);
            }
            break;
        }
        case QEvent::WindowActivate:
            if (!firstActivationDone_ || activatedWindow_) {
                firstActivationDone_ = true;
                if (activatedWindow_) {
                    activatedWindow_->removeEventFilter(this);
                    activatedWindow_ = nullptr;
                }
                FormActivate();
            }
            break;
        default:
            break;
    }
    return QMainWindow::event(event);
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    // A dialog of the program closing gives the focus back here: the activation is handled at
    // once, before the command that opened the dialog goes on with its answer.
    if (watched == activatedWindow_ && event->type() == QEvent::Hide) {
        activatedWindow_->removeEventFilter(this);
        activatedWindow_ = nullptr;
        FormActivate();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Spontaneous shows, those coming from the window system, skip FormShow. The first activation is
// queued so that it runs after the show completes, and it is guarded again because a real
// WindowActivate may arrive first.
void TFrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    FormShow();
    // The first showing counts as an activation even where the desktop gives the window no
    // focus of its own (no window manager, a start in the background).
    if (!firstActivationDone_) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!firstActivationDone_) {
                    firstActivationDone_ = true;
                    FormActivate();
                }
            },
            Qt::QueuedConnection);
    }
}

// Width changes go to the first status panel: widening the window from 800 to 850 pixels widens
// panel 0 by 50. Before FormShow has stored a width, nothing is passed on.
void TFrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (rememberedWidth_ < 0) {
        return;
    }
    const int change = width() - rememberedWidth_;
    if (change != 0) {
        status_->setPanelWidth(0, status_->panelWidth(0) + change);
        rememberedWidth_ = width();
        toolBar_->update();
    }
}

// Only a state change that leaves the window minimised reaches the tray.
void TFrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        tray_->windowMinimised();
    }
}

// decision starts out as a close, and FormClose's result replaces it. A refused close ignores the
// event and keeps the window; an accepted one fades if asked, then marks ending and emits
// endRequested.
void TFrmMain::closeEvent(QCloseEvent* event) {
    CloseDecision decision;
    decision.closes = true;
    RunGuarded(this, [this, &decision] {
        const SettingsStore store;
        CompanionLibrary library(libraryFolder_.toStdString());
        decision = FormClose(store, exitFlags_, *exitHost_, library);
    });
    if (!decision.closes) {
        event->ignore();
        return;
    }
    if (decision.animation == CloseAnimation::Fade) {
        FadeOut();
    }
    event->accept();
    ending_ = true;
    emit endRequested();
}

// Opacity falls from 240/255 to 0 in 17 steps of 15. fadeDone_ is set in every case, so a later
// activation does not fade the window in again.
void TFrmMain::FadeOut() {
    // Only a window made translucent-capable at creation shows the fade.
    if (layeredWindow_ && WindowSystemFades()) {
        for (int step = 15; step <= 255; step += 15) {
            QApplication::processEvents();
            setWindowOpacity((255 - step) / 255.0);
        }
        setWindowOpacity(0.0);
    }
    fadeDone_ = true;
}

// Any drag carrying URLs is accepted; the drop filters them into paths and ignores a drop that
// yields none.
void TFrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TFrmMain::dropEvent(QDropEvent* event) {
    const QStringList paths = SourceListView::droppedPaths(*event->mimeData());
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        listCommands_->dropFiles(paths);
    }
}

}  // namespace kasaneru::ui
