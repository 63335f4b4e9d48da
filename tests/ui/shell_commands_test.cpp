// The main window's desktop commands and settings clean-ups: what each hands to the desktop with
// and without a selection, and what the clean-ups delete and how the window closes after them.

#include <QAction>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTreeView>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "app/exit_flags.h"
#include "core/backup_pattern.h"
#include "core/settings_store.h"
#include "core/settings_table.h"
#include "support/recording_desktop.h"
#include "ui/desktop.h"
#include "ui/destination_list_view.h"
#include "ui/folder_picker.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/qt_shell_info.h"
#include "ui/shell_commands.h"
#include "ui/source_list_view.h"
#include "widget_lookup.h"
#include "window_test_home.h"

using kasaneru::Answer;
using kasaneru::BackupPattern;
using kasaneru::DestinationItem;
using kasaneru::ExitFlags;
using kasaneru::MessageKind;
using kasaneru::SourceItem;
using kasaneru::test::child;
using kasaneru::test::RecordingDesktop;
using kasaneru::test::WindowTestHome;
using kasaneru::ui::DestinationListView;
using kasaneru::ui::MainActions;
using kasaneru::ui::QtShellInfo;
using kasaneru::ui::ShellCommands;
using kasaneru::ui::SourceListView;
using kasaneru::ui::TFrmMain;
using kasaneru::ui::TSHBrowseForFolderEx;
namespace settings = kasaneru::settings;

namespace {

// Directory from the build macro, handed to the TFrmMain constructor in the window tests.
const QString kStandIn = QStringLiteral(KASANERU_STANDIN_DIR);

// Turns the recorded desktop calls into a QStringList so QCOMPARE can print both lists on a
// mismatch.
QStringList recorded(const RecordingDesktop& desktop) {
    QStringList calls;
    for (const auto& call : desktop.calls) {
        calls << QString::fromStdString(call);
    }
    return calls;
}

// The window's lists and actions without the rest of the window, with the desktop recorded and
// the picker answering from a script.
struct Bench {
    WindowTestHome home;
    RecordingDesktop desktop;
    QWidget window;
    MainActions actions{&window};
    BackupPattern pattern;
    QtShellInfo shell;
    SourceListView sources{pattern, shell, &window};
    DestinationListView destination{pattern, shell, &window};
    TSHBrowseForFolderEx picker{&window};
    ExitFlags flags;
    // Declared last because it holds the actions, pattern, window, both lists, picker and flags
    // above it; members are built in declaration order, so moving it up would hand it unbuilt
    // members.
    ShellCommands commands{actions, pattern, {window, sources, destination, picker}, flags};
    // Captions of every picker run, appended by the hook set in answerPicker().
    QStringList pickerCaptions;

    // Installs the recorder as the desktop, adds a folder source at row 0 and a file inside it at
    // row 1, adds one destination row, and reloads both views so the rows exist before a test
    // selects them. The picker is set to sfManual, and its selection handler copies each path it
    // reports into the selected folder name.
    explicit Bench(const std::string& destinationPath = "/srv/backup") {
        kasaneru::ui::SetDesktopForTest(&desktop);
        for (const char* path : {"/srv/data/docs/", "/srv/data/docs/a.txt"}) {
            SourceItem item;
            item.Path = path;
            pattern.Sources.push_back(item);
        }
        DestinationItem row;
        row.Path = destinationPath;
        pattern.DestinationRows.push_back(row);
        sources.reload();
        destination.reload();
        picker.setSelectFolder(TSHBrowseForFolderEx::sfManual);
        picker.setOnSelectionChanged(
            [](TSHBrowseForFolderEx& sender, QWidget*, const QString& path, QString&,
               TSHBrowseForFolderEx::TOKButtonState&) { sender.setSelectFolderName(path); });
    }
    // Undoes both process-wide hooks, so a later Bench or window starts with the real desktop and
    // no picker script.
    ~Bench() {
        kasaneru::ui::SetDesktopForTest(nullptr);
        TSHBrowseForFolderEx::setTestHook({});
    }
    // Not copyable: the desktop hook and the members' references point at this object.
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    void selectDestination() {
        // Selects destination row 0 as a whole row, replacing any earlier selection.
        destination.treeView().selectionModel()->select(
            destination.treeView().model()->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The picker confirms `folder`, or is cancelled when it is empty.
    void answerPicker(const QString& folder) {
        // The hook answers every picker run until it is reset; an empty Script stands for cancel,
        // and {{folder}, true} offers that one folder and confirms it.
        TSHBrowseForFolderEx::setTestHook([this, folder](const TSHBrowseForFolderEx& used) {
            pickerCaptions << used.Caption();
            if (folder.isEmpty()) {
                return TSHBrowseForFolderEx::Script{};
            }
            return TSHBrowseForFolderEx::Script{{folder}, true};
        });
    }
};

// The real main window with its own ShellCommands, whose handlers the tests call directly.
struct WindowBench {
    // Builds the real window through FormCreate and shows it, then makes a second ShellCommands
    // over the window's own actions, pattern, lists and picker, found by object name; messages
    // shown during start-up are cleared so tests see only those of the command they call.
    explicit WindowBench(WindowTestHome& home) : window(kStandIn) {
        window.FormCreate({});
        window.show();
        commands = std::make_unique<ShellCommands>(
            window.actions(), window.pattern(),
            ShellCommands::Targets{window, *child<SourceListView>(window, "ListView_main"),
                                   *child<DestinationListView>(window, "ListView_sub"),
                                   *child<TSHBrowseForFolderEx>(window, "SHBrowseForFolder")},
            window.exitFlags());
        home.shown.clear();
    }
    TFrmMain window;
    std::unique_ptr<ShellCommands> commands;
};

}  // namespace

class ShellCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void desktopCallOfEachCommand_data();
    void desktopCallOfEachCommand();
    void logFileGoesToTheEditor_data();
    void logFileGoesToTheEditor();
    void settingsCleanUp_data();
    void settingsCleanUp();
    void failedCleanUpKeepsTheWindow();
    void menuBarAlwaysUnderlinesItsAccelerators();
};

// Each row: the action's object name, the source row to select (-1 for none), whether the
// destination is selected, the destination path, the folder the picker answers (empty means
// cancel), and the expected desktop calls and picker captions.
void ShellCommandsTest::desktopCallOfEachCommand_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("sourceRow");
    QTest::addColumn<bool>("destinationSelected");
    QTest::addColumn<QString>("destinationPath");
    QTest::addColumn<QString>("pickedFolder");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("pickerCaptions");

    const QString backup = QStringLiteral("/srv/backup");
    const QStringList none;
    const QString manager = QStringLiteral("ファイルマネージャで開くフォルダの選択");
    const QString search = QStringLiteral("検索ダイアログの開くフォルダ選択");

    // A folder row opens as itself and a file row opens its folder, so rows 0 and 1 both give
    // /srv/data/docs/.
    QTest::newRow("open a folder row") << "Action_open_exp" << 0 << false << backup << ""
                                       << QStringList{"openFolder /srv/data/docs/"} << none;
    QTest::newRow("open a file row's folder") << "Action_open_exp" << 1 << false << backup << ""
                                              << QStringList{"openFolder /srv/data/docs/"} << none;
    // Without a source row, open still calls the desktop with an empty path, while search and
    // properties make no call at all.
    QTest::newRow("open without a source row")
        << "Action_open_exp" << -1 << false << backup << "" << QStringList{"openFolder "} << none;
    QTest::newRow("search a folder row") << "Action_open_findfile" << 0 << false << backup << ""
                                         << QStringList{"searchFolder /srv/data/docs/"} << none;
    QTest::newRow("search a file row's folder")
        << "Action_open_findfile" << 1 << false << backup << ""
        << QStringList{"searchFolder /srv/data/docs/"} << none;
    QTest::newRow("search without a source row")
        << "Action_open_findfile" << -1 << false << backup << "" << none << none;
    QTest::newRow("properties of a file row")
        << "Action_propreties" << 1 << false << backup << ""
        << QStringList{"showProperties /srv/data/docs/a.txt"} << none;
    QTest::newRow("properties of a folder row")
        << "Action_propreties" << 0 << false << backup << ""
        << QStringList{"showProperties /srv/data/docs/"} << none;
    QTest::newRow("properties without a source row")
        << "Action_propreties" << -1 << false << backup << "" << none << none;
    // Opening the destination passes the path as stored, without the slash that searching adds.
    QTest::newRow("open the destination") << "Action_open_exp_after" << -1 << true << backup << ""
                                          << QStringList{"openFolder /srv/backup"} << none;
    QTest::newRow("open without the destination selected")
        << "Action_open_exp_after" << 0 << false << backup << "" << QStringList{"openFolder "}
        << none;
    // Searching adds a trailing slash to /srv/backup and to //server/share/bk, but the root /
    // stays a single slash.
    QTest::newRow("search the destination")
        << "Action_open_after_findfile" << -1 << true << backup << ""
        << QStringList{"searchFolder /srv/backup/"} << none;
    QTest::newRow("search the root destination")
        << "Action_open_after_findfile" << -1 << true << "/"
        << "" << QStringList{"searchFolder /"} << none;
    QTest::newRow("search a network destination")
        << "Action_open_after_findfile" << -1 << true << "//server/share/bk"
        << "" << QStringList{"searchFolder //server/share/bk/"} << none;
    QTest::newRow("search without the destination selected")
        << "Action_open_after_findfile" << 0 << false << backup << "" << none << none;
    // The general file manager and search commands ignore the rows and ask the picker, each with
    // its own caption; when the picker is cancelled there is no desktop call, but the caption is
    // still recorded.
    QTest::newRow("file manager on a picked folder")
        << "Action_exp" << -1 << false << backup << "/usr/share"
        << QStringList{"openFolder /usr/share"} << QStringList{manager};
    QTest::newRow("file manager, picker cancelled")
        << "Action_exp" << 0 << false << backup << "" << none << QStringList{manager};
    QTest::newRow("search a picked folder")
        << "Action_findfile" << -1 << false << backup << "/usr/share"
        << QStringList{"searchFolder /usr/share"} << QStringList{search};
    QTest::newRow("search, picker cancelled")
        << "Action_findfile" << 0 << false << backup << "" << none << QStringList{search};
    // Help asks for page 0 even with a source row selected.
    QTest::newRow("help start page")
        << "Action_help" << 0 << false << backup << "" << QStringList{"openHelp 0"} << none;
}

// Selects as the row asks, scripts the picker, triggers the action by its name and compares every
// desktop call and picker caption; no row may show a message.
void ShellCommandsTest::desktopCallOfEachCommand() {
    QFETCH(QString, action);
    QFETCH(int, sourceRow);
    QFETCH(bool, destinationSelected);
    QFETCH(QString, destinationPath);
    QFETCH(QString, pickedFolder);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, pickerCaptions);
    Bench bench(destinationPath.toStdString());
    bench.sources.selectRow(sourceRow);
    if (destinationSelected) {
        bench.selectDestination();
    }
    bench.answerPicker(pickedFolder);

    QAction* command = bench.actions.action(action);
    QVERIFY(command != nullptr);
    command->trigger();

    QCOMPARE(recorded(bench.desktop), calls);
    QCOMPARE(bench.pickerCaptions, pickerCaptions);
    QVERIFY(bench.home.shown.empty());
}

// stored holds flat name/value pairs written as text under the settings section; editor and
// logFile are what the openInEditor call must carry.
void ShellCommandsTest::logFileGoesToTheEditor_data() {
    QTest::addColumn<QStringList>("stored");  // name, value, name, value, …
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("logFile");  // below the program folder unless absolute

    // With nothing stored, the editor is xdg-open and the log is KSLite.log in the program folder.
    QTest::newRow("defaults") << QStringList{} << "xdg-open"
                              << "KSLite.log";
    QTest::newRow("stored names") << QStringList{"logdir", "/var/log/ks/", "LogFile",
                                                 "daily",  "LogEdit",      "mousepad"}
                                  << "mousepad"
                                  << "/var/log/ks/daily.log";
    // Nothing is put between the folder and the name.
    QTest::newRow("folder without its slash")
        << QStringList{"logdir", "/var/log/ks", "LogFile", "daily"} << "xdg-open"
        << "/var/log/ksdaily.log";
    // An empty stored editor falls back to xdg-open, as if nothing were stored.
    QTest::newRow("empty editor") << QStringList{"LogEdit", ""} << "xdg-open"
                                  << "KSLite.log";
}

void ShellCommandsTest::logFileGoesToTheEditor() {
    QFETCH(QStringList, stored);
    QFETCH(QString, editor);
    QFETCH(QString, logFile);
    Bench bench;
    kasaneru::SettingsStore store = bench.home.settings();
    // Steps over the list in pairs; the i + 1 bound skips a trailing name that has no value.
    for (qsizetype i = 0; i + 1 < stored.size(); i += 2) {
        store.writeText(settings::kSettings, stored[i].toStdString(), stored[i + 1].toStdString());
    }
    const QString folder = QString::fromStdString(bench.home.programFolder());
    // A relative name is joined to the program folder by plain concatenation, the same way the
    // expected call is built.
    const QString path = logFile.startsWith(u'/') ? logFile : folder + logFile;

    bench.actions["Action_logfile_sansyo"]->trigger();

    // Exactly one call: the editor, the log path and the program folder, separated by single
    // spaces.
    QCOMPARE(recorded(bench.desktop),
             QStringList{QStringLiteral("openInEditor ") + editor + u' ' + path + u' ' + folder});
}

// Pairs each clean-up, window sizes alone or all settings, with a Yes or No answer; the done text
// is only checked on Yes.
void ShellCommandsTest::settingsCleanUp_data() {
    QTest::addColumn<bool>("wholeSettings");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("done");

    const QString windowQuestion = QStringLiteral("画面のサイズ情報を削除しますか？");
    const QString windowDone = QStringLiteral("画面のサイズ情報を削除しました。");
    const QString allQuestion = QStringLiteral("Kasaneru Liteのレジストリ情報を削除しますか？");
    const QString allDone = QStringLiteral("Kasaneru Liteレジストリ情報を削除しました。");
    QTest::newRow("window sizes, yes") << false << int(Answer::Yes) << windowQuestion << windowDone;
    QTest::newRow("window sizes, no") << false << int(Answer::No) << windowQuestion << windowDone;
    QTest::newRow("all settings, yes") << true << int(Answer::Yes) << allQuestion << allDone;
    QTest::newRow("all settings, no") << true << int(Answer::No) << allQuestion << allDone;
}

void ShellCommandsTest::settingsCleanUp() {
    QFETCH(bool, wholeSettings);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, done);
    const bool yes = static_cast<Answer>(answer) == Answer::Yes;
    WindowTestHome home;
    // A close would normally ask, and store the window's sizes.
    home.settings().write(settings::DigChk, false);
    home.settings().write(settings::logflg, true);
    home.settings().writeNumber(settings::kWindow, "MainWidth", 900);
    // The home gives this answer to every question, here the clean-up's confirmation.
    home.answer = static_cast<Answer>(answer);
    WindowBench bench(home);
    // Waits for the window to be exposed before any command runs.
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    // Counts endRequested emissions: a completed clean-up must emit it exactly once, and a refused
    // one never.
    QSignalSpy ending(&bench.window, &TFrmMain::endRequested);

    if (wholeSettings) {
        bench.commands->Action_kasa_regdelExecute();
    } else {
        bench.commands->Action_gamensize_delExecute();
    }

    QVERIFY(!home.shown.empty());
    QCOMPARE(home.shown.front().kind, MessageKind::Confirmation);
    QCOMPARE(home.shown.front().text, question);
    QVERIFY(home.shown.front().question);
    const kasaneru::SettingsStore store = home.settings();
    // On No nothing changes: one question only, the window still open, no end request, the flag
    // unset, and both the width and logflg still stored.
    if (!yes) {
        QCOMPARE(home.shown.size(), std::size_t{1});
        QVERIFY(bench.window.isVisible());
        QCOMPARE(ending.size(), 0);
        QVERIFY(!bench.window.exitFlags().SettingsDeleted);
        QCOMPARE(store.readNumber(settings::kWindow, "MainWidth", -1), 900);
        QVERIFY(store.read(settings::logflg));
        return;
    }
    // Told, then closed without the exit question.
    QCOMPARE(home.shownTexts(), (QStringList{question, done}));
    QCOMPARE(home.shown.back().kind, MessageKind::Information);
    QVERIFY(!home.shown.back().question);
    QVERIFY(bench.window.exitFlags().SettingsDeleted);
    QVERIFY(!bench.window.isVisible());
    QCOMPARE(ending.size(), 1);
    // Nothing of the window came back with the close.
    QCOMPARE(store.readNumber(settings::kWindow, "MainWidth", -1), -1);
    QVERIFY(!store.readRaw(settings::kWindow, "MTBar1Top").has_value());
    // logflg survives the window-size clean-up but not the full one.
    QCOMPARE(store.read(settings::logflg), !wholeSettings);
}

// A directory in place of the settings file makes the deletion fail: the question and an error
// make exactly two messages, the done message never appears, and the window stays open with
// SettingsDeleted unset.
void ShellCommandsTest::failedCleanUpKeepsTheWindow() {
    WindowTestHome home;
    WindowBench bench(home);
    // A settings file that cannot be read: the deletion fails.
    const std::string file = home.settings().filePath();
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);

    bench.commands->Action_kasa_regdelExecute();

    QCOMPARE(home.shown.size(), std::size_t{2});
    QCOMPARE(home.shown.back().kind, MessageKind::Error);
    QVERIFY(
        !home.shownTexts().contains(QStringLiteral("Kasaneru Liteレジストリ情報を削除しました。")));
    QVERIFY(bench.window.isVisible());
    QVERIFY(!bench.window.exitFlags().SettingsDeleted);
    // Removes the directory made in place of the settings file before the home goes away.
    std::filesystem::remove(file);
}

void ShellCommandsTest::menuBarAlwaysUnderlinesItsAccelerators() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    auto* bar = window.findChild<QMenuBar*>(QStringLiteral("ActionMainMenuBar"));
    QVERIFY(bar != nullptr);
    // The main menu bar's style must report underlined shortcuts (hint value 1), whatever the
    // platform style's own setting is.
    QCOMPARE(bar->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, bar), 1);
}

QTEST_MAIN(ShellCommandsTest)
#include "shell_commands_test.moc"
