/*
 * Tests the main window TFrmMain: its named widgets and actions, the texts and shortcuts of its
 * menus, its context and tray menus, its tool buttons and layout, and what its commands do. Each
 * test sets up a WindowTestHome, which provides the settings, writes pattern files and records the
 * messages shown, then builds the window. Tests that need a loaded pattern call FormCreate and
 * then FormActivate: creation picks the pattern file and applies the settings, and activation
 * loads the pattern into the lists. Helpers turn menus into lines of text and look for copied
 * files anywhere below a destination tree.
 */
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>

#include "core/pattern_file.h"
#include "ui/destination_list_view.h"
#include "ui/gui_run_host.h"
#include "ui/list_commands.h"
#include "ui/log_pane.h"
#include "ui/main_actions.h"
#include "ui/main_tray.h"
#include "ui/main_window.h"
#include "ui/schedule_timers.h"
#include "ui/source_list_model.h"
#include "ui/source_list_view.h"
#include "ui/status_panels.h"
#include "widget_lookup.h"
#include "window_test_home.h"

using kasaneru::BackupPattern;
using kasaneru::DeleteAnswer;
using kasaneru::OptionSet;
using kasaneru::test::action;
using kasaneru::test::child;
using kasaneru::test::WindowTestHome;
using kasaneru::ui::LogPane;
using kasaneru::ui::StatusPanels;
using kasaneru::ui::TFrmMain;

namespace {

// The folder given to each window. Unlike an empty folder (see
// missingCompanionLibraryEndsTheProgramAfterCreation), with this one FormCreate does not ask for
// the program to end.
const QString kStandIn = QStringLiteral(KASANERU_STANDIN_DIR);

// A menu as lines: "caption [keys] <action>" for items, "-" for separators, "caption/" for a
// submenu followed by its items, each indented by the path of its submenus.
QStringList describe(const QMenu& menu, const QString& path = {}) {
    QStringList lines;
    // A submenu adds a "caption/" line and then its items with the submenu's path put in front, so
    // nested items show their full path. An item with no object name shows as "<>". The shortcut
    // is written in PortableText, so it reads the same on every platform, for example "Ctrl+U".
    for (QAction* item : menu.actions()) {
        if (item->isSeparator()) {
            lines << path + QStringLiteral("-");
        } else if (item->menu() != nullptr) {
            lines << path + item->text() + QStringLiteral("/");
            lines += describe(*item->menu(), path + item->text() + QStringLiteral("/"));
        } else {
            QString line = path + item->text();
            if (!item->shortcut().isEmpty()) {
                line += QStringLiteral(" [") +
                        item->shortcut().toString(QKeySequence::PortableText) + QStringLiteral("]");
            }
            line += QStringLiteral(" <") + item->objectName() + QStringLiteral(">");
            lines << line;
        }
    }
    return lines;
}

QStringList describe(const QMenuBar& bar) {
    QStringList lines;
    // Each top-level entry of the bar becomes a "caption/" line, and its menu follows with that
    // caption as the path.
    for (QAction* item : bar.actions()) {
        lines << item->text() + QStringLiteral("/");
        lines += describe(*item->menu(), item->text() + QStringLiteral("/"));
    }
    return lines;
}

// Files of a tree by name, wherever they are below it.
int countFilesNamed(const std::string& root, const std::string& name) {
    // Counts regular files with that name at any depth below root, because the tests do not fix
    // the folder layout a run creates in the destination. recursive_directory_iterator throws if
    // root does not exist.
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().filename() == name) {
            ++count;
        }
    }
    return count;
}

std::string folderHolding(const std::string& root, const std::string& name) {
    // Returns the parent folder, with a trailing slash, of the first entry named name, which may
    // be a folder as well as a file, and returns an empty string if there is none. Iteration order
    // is unspecified, so with several matches any one of them may be returned.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().filename() == name) {
            return entry.path().parent_path().string() + "/";
        }
    }
    return {};
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void everyNamedPartIsThere_data();
    void everyNamedPartIsThere();
    void menuBarHasEveryMenuItemCaptionAndShortcut();
    void menuCaptionsOfTheirOwnTriggerTheirAction_data();
    void menuCaptionsOfTheirOwnTriggerTheirAction();
    void actionsCarryTheirCaptionsAndShortcuts_data();
    void actionsCarryTheirCaptionsAndShortcuts();
    void contextMenusListTheirCommands();
    void toolButtonsHaveCaptionsActionsAndDropDowns_data();
    void toolButtonsHaveCaptionsActionsAndDropDowns();
    void layoutFromTopToBottom();
    void missingCompanionLibraryEndsTheProgramAfterCreation();
    void creationChoosesTheCurrentPatternAndActivationLoadsIt();
    void commandLinePathsAreAddedToThePatternFile();
    void activationReplacesUnsavedListsButNotDuringARun();
    void saveCommandFollowsThePatternAndSaves();
    void statusPanelZeroFollowsTheWindowWidth();
    void clockPanelShowsHoursAndMinutes();
    void memoAndClearCommandsWorkOnTheLogPane();
    void freeSpaceUnitIsStoredAndShown();
    void trayIconFollowsNofAndRestoresTheWindow();
    void updateCommandRunsThePatternToTheStatusLine();
    void cancelCommandStopsARunningUpdate();
    void deletionQuestionGoesToTheHostsAnswer();
    void programEndAfterARunClosesWithoutAsking();
    void closeAsksOnlyWithoutDigChk_data();
    void closeAsksOnlyWithoutDigChk();
    void intervalCommandsStartAndStopTimer1();
    void invalidIntervalIsRefusedWithItsMessage();
    void intervalTickRunsThePattern();
    void scheduleReportGoesToTheLogPane();
    void toolBarMenuHasTheCaptionsCommand();
    void minimisingHidesTheWindowOnlyWhenResident_data();
    void minimisingHidesTheWindowOnlyWhenResident();
    void returningFromADialogOfTheProgramReloadsThePattern();
    void returningFromAnotherApplicationKeepsTheLists();
};

// One data row for each object name: widgets, timers, the tray icon and every command action.
void MainWindowTest::everyNamedPartIsThere_data() {
    QTest::addColumn<QString>("name");
    const char* names[] = {
        "ActionMainMenuBar", "CtBar1", "TBar1", "TB_copymoto", "TB_copysaki", "ToolButton4",
        "TB_koushin", "TB_jidou_koushin", "TB_koushin_cancel", "TB_option", "ToolButton10",
        "PControl1", "TSheet1", "TSheet2", "ListView_main", "Splitter2", "ListView_sub",
        "RichEdit1", "PBar_fsize", "ProgressBar1", "StatusBar1", "TrayIcon1", "Timer1", "TimClock",
        // Every command.
        "Action_BItem_Add", "Action_BItem_Update", "Action_backup_wiz", "Action_Item_Up",
        "Action_Item_Down", "Action_item_del", "Action_item_alldel", "Action_AItem_Add",
        "Action_filesize_kakunin", "Action_end", "Action_pat_koshin", "Action_koushin",
        "Action_koushin_cancel", "Action_jidou_koushin", "Action_jidou_koushin_kaijyo",
        "Action_timer_kakunin", "Action_option", "Action_setup", "Action_Action_Memo_kakunin",
        "Action_logfile_sansyo", "Action_log_clear", "Action_gamensize_del", "Action_kasa_regdel",
        "Action_toolbar", "Action_toolbar_Cap", "Action_StatusBar", "Action_shori_hyoji",
        "Action_FreeDisk_Byte", "Action_FreeDisk_MByte", "Action_menu_up", "Action_menu_down",
        "Action_menu_right", "Action_menu_left", "Action_vsIcon", "Action_vsSmallIcon",
        "Action_vsList", "Action_vsReport", "Action_vsReportF", "Action_vs_select", "Action_temae",
        "Action_propreties", "Action_exp", "Action_findfile", "Action_open_exp",
        "Action_open_findfile", "Action_open_exp_after", "Action_open_after_findfile",
        "Action_help", "Action_version"};
    for (const char* name : names) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

// Built without FormCreate, so every name has to exist from construction on. findChildren searches
// at any depth, and exactly one match is required, so a duplicate fails as well as an absence.
void MainWindowTest::everyNamedPartIsThere() {
    QFETCH(QString, name);
    WindowTestHome home;
    TFrmMain window(kStandIn);
    QCOMPARE(window.objectName(), QStringLiteral("TFrmMain"));
    const QList<QObject*> found = window.findChildren<QObject*>(name);
    QCOMPARE(found.size(), 1);
}

// The whole menu tree in order. The "<>" lines are entries with no object name of their own; the
// next test shows they trigger named actions.
void MainWindowTest::menuBarHasEveryMenuItemCaptionAndShortcut() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    const QStringList expected = {
        "ファイル(&F)/",
        "ファイル(&F)/バックアップ元の選択(&B)/",
        "ファイル(&F)/バックアップ元の選択(&B)/バックアップ元を追加(&F)... <Action_BItem_Add>",
        "ファイル(&F)/バックアップ元の選択(&B)/バックアップ元を編集(&E)... <Action_BItem_Update>",
        "ファイル(&F)/バックアップ元の選択(&B)/バックアップウィザード(&W)... <Action_backup_wiz>",
        "ファイル(&F)/バックアップ元の選択(&B)/-",
        "ファイル(&F)/バックアップ元の選択(&B)/一つ上へ(&Y) [Ctrl+U] <>",
        "ファイル(&F)/バックアップ元の選択(&B)/一つ下へ(&Z) [Ctrl+D] <>",
        "ファイル(&F)/バックアップ先を選択(&A)... <Action_AItem_Add>",
        "ファイル(&F)/バックアップファイルサイズ容量確認(&K)... <Action_filesize_kakunin>",
        "ファイル(&F)/-",
        "ファイル(&F)/終了(&X) <Action_end>",
        "実行(&R)/",
        "実行(&R)/今すぐ更新(&U) [F5] <Action_koushin>",
        "実行(&R)/更新キャンセル(&C) [F7] <Action_koushin_cancel>",
        "実行(&R)/-",
        "実行(&R)/自動更新設定(&A) [F9] <Action_jidou_koushin>",
        "実行(&R)/自動更新解除(&Z) [F10] <Action_jidou_koushin_kaijyo>",
        "実行(&R)/-",
        "実行(&R)/自動更新時刻確認(&T) <Action_timer_kakunin>",
        "オプション(&O)/",
        "オプション(&O)/共通オプション設定(&E)... <Action_option>",
        "オプション(&O)/ショートカット作成(&S)... <Action_setup>",
        "オプション(&O)/-",
        "オプション(&O)/ユーザーメモ確認(&M) <Action_Action_Memo_kakunin>",
        "オプション(&O)/ログファイル参照(&L) <Action_logfile_sansyo>",
        "オプション(&O)/ログ表示クリア(&Z) <>",
        "オプション(&O)/-",
        "オプション(&O)/レジストリ情報削除(&D)/",
        "オプション(&O)/レジストリ情報削除(&D)/画面サイズ情報削除(&Z) <Action_gamensize_del>",
        "オプション(&O)/レジストリ情報削除(&D)/Kasaneru Liteレジストリ情報削除(&E) "
        "<Action_kasa_regdel>",
        "表示(&V)/",
        "表示(&V)/ツールバー(&Z)/",
        "表示(&V)/ツールバー(&Z)/ツールバーの表示(&T) <Action_toolbar>",
        "表示(&V)/ツールバー(&Z)/ツールバーに文字を表示(&C) <Action_toolbar_Cap>",
        "表示(&V)/ステータスバー(&S) <Action_StatusBar>",
        "表示(&V)/処理状況表示(&P) <Action_shori_hyoji>",
        "表示(&V)/空き容量表示形式(&Y)/",
        "表示(&V)/空き容量表示形式(&Y)/Byte(&B) <Action_FreeDisk_Byte>",
        "表示(&V)/空き容量表示形式(&Y)/MByte(&M) <Action_FreeDisk_MByte>",
        "表示(&V)/メニュー位置(&X)/",
        "表示(&V)/メニュー位置(&X)/上(&U) <Action_menu_up>",
        "表示(&V)/メニュー位置(&X)/下(&D) <Action_menu_down>",
        "表示(&V)/メニュー位置(&X)/右(&R) <Action_menu_right>",
        "表示(&V)/メニュー位置(&X)/左(&L) <Action_menu_left>",
        "表示(&V)/-",
        "表示(&V)/大きいアイコン(&G) <Action_vsIcon>",
        "表示(&V)/小さいアイコン(&W) <>",
        "表示(&V)/一覧(&L) <Action_vsList>",
        "表示(&V)/詳細(&D) <Action_vsReport>",
        "表示(&V)/詳細で行選択(&V) <>",
        "表示(&V)/-",
        "表示(&V)/常に手前に表示(&A) <Action_temae>",
        "表示(&V)/プロパティ(&R) <Action_propreties>",
        "ツール(&T)/",
        "ツール(&T)/ファイルマネージャ起動(&R) <Action_exp>",
        "ツール(&T)/ファイルやフォルダの検索(&H) <Action_findfile>",
        "ヘルプ(&H)/",
        "ヘルプ(&H)/トピックの検索(&H) [F1] <Action_help>",
        "ヘルプ(&H)/-",
        "ヘルプ(&H)/バージョン情報(&A)... <Action_version>",
    };
    QCOMPARE(describe(*child<QMenuBar>(window, "ActionMainMenuBar")), expected);
    // The save command stands in no menu: only its shortcut reaches it.
    QVERIFY(!describe(*window.menuBar()).join('\n').contains("Action_pat_koshin"));
}

void MainWindowTest::menuCaptionsOfTheirOwnTriggerTheirAction_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("actionName");
    QTest::newRow("up") << "一つ上へ(&Y)"
                        << "Action_Item_Up";
    QTest::newRow("down") << "一つ下へ(&Z)"
                          << "Action_Item_Down";
    QTest::newRow("clear") << "ログ表示クリア(&Z)"
                           << "Action_log_clear";
    QTest::newRow("small icons") << "小さいアイコン(&W)"
                                 << "Action_vsSmallIcon";
    QTest::newRow("row select") << "詳細で行選択(&V)"
                                << "Action_vsReportF";
}

// Looks through every menu under the menu bar for an entry with the caption and no object name; if
// there are several, the last one wins. Triggering it must fire the named action exactly once, and
// disabling the action must disable the entry. So the entry follows the action's state, and its
// shortcut is checked to equal the action's.
void MainWindowTest::menuCaptionsOfTheirOwnTriggerTheirAction() {
    QFETCH(QString, caption);
    QFETCH(QString, actionName);
    WindowTestHome home;
    TFrmMain window(kStandIn);
    QAction* target = window.findChild<QAction*>(actionName);
    QAction* entry = nullptr;
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
        for (QAction* item : menu->actions()) {
            if (item->text() == caption && item->objectName().isEmpty()) {
                entry = item;
            }
        }
    }
    QVERIFY(entry != nullptr);
    QSignalSpy triggered(target, &QAction::triggered);
    entry->trigger();
    QCOMPARE(triggered.size(), 1);
    // The entry follows the action's state.
    target->setEnabled(false);
    QVERIFY(!entry->isEnabled());
    QCOMPARE(entry->shortcut(), target->shortcut());
}

// The action's own caption can differ from the menu entry that reaches it; for example
// Action_Item_Up has no accelerator here, while its menu entry adds "(&Y)". An empty keys value
// means the action has no shortcut, since an empty sequence gives an empty PortableText.
void MainWindowTest::actionsCarryTheirCaptionsAndShortcuts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("keys");
    QTest::newRow("up") << "Action_Item_Up"
                        << "一つ上へ"
                        << "Ctrl+U";
    QTest::newRow("down") << "Action_Item_Down"
                          << "一つ下へ"
                          << "Ctrl+D";
    QTest::newRow("delete") << "Action_item_del"
                            << "選択項目削除(&D)"
                            << "Del";
    QTest::newRow("clear all") << "Action_item_alldel"
                               << "全クリア(&A)"
                               << "Shift+Del";
    QTest::newRow("save") << "Action_pat_koshin"
                          << "上書き保存(&S)"
                          << "Ctrl+S";
    QTest::newRow("log clear") << "Action_log_clear"
                               << "ログ表示クリア"
                               << "";
    QTest::newRow("small icons") << "Action_vsSmallIcon"
                                 << "小さいアイコン(&M)"
                                 << "";
    QTest::newRow("row select") << "Action_vsReportF"
                                << "詳細で行選択(&W)"
                                << "";
    QTest::newRow("view select") << "Action_vs_select"
                                 << "表示"
                                 << "";
    QTest::newRow("open here") << "Action_open_exp"
                               << "この場所をファイルマネージャで開く"
                               << "";
    QTest::newRow("search here") << "Action_open_findfile"
                                 << "この場所のファイルやフォルダを検索(&H)"
                                 << "";
    QTest::newRow("open destination") << "Action_open_exp_after"
                                      << "この場所をファイルマネージャで開く(&E)"
                                      << "";
    QTest::newRow("search destination") << "Action_open_after_findfile"
                                        << "この場所のファイルやフォルダを検索(&H)"
                                        << "";
}

void MainWindowTest::actionsCarryTheirCaptionsAndShortcuts() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, keys);
    WindowTestHome home;
    TFrmMain window(kStandIn);
    QAction* found = window.findChild<QAction*>(name);
    QVERIFY(found != nullptr);
    QCOMPARE(found->text(), caption);
    QCOMPARE(found->shortcut().toString(QKeySequence::PortableText), keys);
}

void MainWindowTest::contextMenusListTheirCommands() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    kasaneru::ui::MainActions& actions = window.actions();
    // Each context menu is compared item by item, with its separators and its one submenu, in the
    // same line form the menu bar uses.
    QCOMPARE(describe(*actions.sourceListMenu()),
             QStringList({
                 "この場所をファイルマネージャで開く <Action_open_exp>",
                 "この場所のファイルやフォルダを検索(&H) <Action_open_findfile>",
                 "バックアップ元(&B)/",
                 "バックアップ元(&B)/バックアップ元を追加(&F)... <Action_BItem_Add>",
                 "バックアップ元(&B)/バックアップ元を編集(&E)... <Action_BItem_Update>",
                 "バックアップ元(&B)/バックアップファイルサイズ容量確認(&K)... "
                 "<Action_filesize_kakunin>",
                 "-",
                 "一つ上へ [Ctrl+U] <Action_Item_Up>",
                 "一つ下へ [Ctrl+D] <Action_Item_Down>",
                 "-",
                 "選択項目削除(&D) [Del] <Action_item_del>",
                 "全クリア(&A) [Shift+Del] <Action_item_alldel>",
                 "-",
                 "プロパティ(&R) <Action_propreties>",
             }));
    QCOMPARE(describe(*actions.destinationListMenu()),
             QStringList({
                 "バックアップ先を選択(&A)... <Action_AItem_Add>",
                 "-",
                 "空き容量表示形式/",
                 "空き容量表示形式/Byte(&B) <Action_FreeDisk_Byte>",
                 "空き容量表示形式/MByte(&M) <Action_FreeDisk_MByte>",
                 "-",
                 "この場所をファイルマネージャで開く(&E) <Action_open_exp_after>",
                 "この場所のファイルやフォルダを検索(&H) <Action_open_after_findfile>",
             }));
    QCOMPARE(describe(*actions.logPaneMenu()),
             QStringList({
                 "自動更新時刻確認(&T) <Action_timer_kakunin>",
                 "ユーザーメモ確認(&M) <Action_Action_Memo_kakunin>",
                 "-",
                 "更新キャンセル(&C) [F7] <Action_koushin_cancel>",
                 "-",
                 "ログ表示クリア <Action_log_clear>",
                 "ログファイル参照(&L) <Action_logfile_sansyo>",
             }));
    // The tray menu opens with an unnamed show-window entry, which is also the menu's default
    // action.
    auto* tray = child<QSystemTrayIcon>(window, "TrayIcon1");
    QMenu* trayMenu = tray->contextMenu();
    QVERIFY(trayMenu != nullptr);
    QCOMPARE(describe(*trayMenu), QStringList({
                                      "メイン画面表示(&O) <>",
                                      "今すぐ更新(&U) [F5] <Action_koushin>",
                                      "更新キャンセル(&C) [F7] <Action_koushin_cancel>",
                                      "-",
                                      "ヘルプ/",
                                      "ヘルプ/トピックの検索(&H) [F1] <Action_help>",
                                      "ヘルプ/バージョン情報(&A)... <Action_version>",
                                      "-",
                                      "終了(&X) <Action_end>",
                                  }));
    QCOMPARE(trayMenu->defaultAction()->text(), QStringLiteral("メイン画面表示(&O)"));
}

// An empty actionName marks a button whose click is not checked here. dropDown lists the object
// names of the button's menu in order, with "-" for separators, and is empty for buttons with no
// menu.
void MainWindowTest::toolButtonsHaveCaptionsActionsAndDropDowns_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("actionName");  // what a click on the button runs
    QTest::addColumn<QStringList>("dropDown");
    QTest::newRow("source") << "TB_copymoto"
                            << "バックアップ元"
                            << ""
                            << QStringList({"Action_backup_wiz", "-", "Action_BItem_Add",
                                            "Action_BItem_Update", "-", "Action_Item_Up",
                                            "Action_Item_Down"});
    QTest::newRow("destination") << "TB_copysaki"
                                 << "バックアップ先"
                                 << "Action_AItem_Add" << QStringList();
    QTest::newRow("size") << "ToolButton4"
                          << "サイズ確認"
                          << "Action_filesize_kakunin" << QStringList();
    QTest::newRow("update") << "TB_koushin"
                            << "更新"
                            << "Action_koushin" << QStringList();
    QTest::newRow("automatic") << "TB_jidou_koushin"
                               << "自動更新"
                               << ""
                               << QStringList({"Action_jidou_koushin",
                                               "Action_jidou_koushin_kaijyo", "-",
                                               "Action_timer_kakunin"});
    QTest::newRow("stop") << "TB_koushin_cancel"
                          << "中止"
                          << "Action_koushin_cancel" << QStringList();
    QTest::newRow("options") << "TB_option"
                             << "共通設定"
                             << "Action_option" << QStringList();
    QTest::newRow("view") << "ToolButton10"
                          << "表示"
                          << "Action_vs_select"
                          << QStringList({"Action_vsIcon", "Action_vsSmallIcon", "Action_vsList",
                                          "Action_vsReport", "Action_vsReportF"});
}

void MainWindowTest::toolButtonsHaveCaptionsActionsAndDropDowns() {
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, actionName);
    QFETCH(QStringList, dropDown);
    WindowTestHome home;
    TFrmMain window(kStandIn);
    // The editor would wait for a person.
    window.listCommands().setEditor(
        [](QWidget*, kasaneru::TransferValues&, const QString&, const kasaneru::SettingsStore&) {});
    // Each button needs its caption and an icon; its drop-down menu, if it has one, is turned into
    // names the same way as the data rows.
    auto* tool = window.findChild<QToolButton*>(button);
    QVERIFY(tool != nullptr);
    QCOMPARE(tool->text(), caption);
    QVERIFY(!tool->icon().isNull());
    QStringList items;
    if (tool->menu() != nullptr) {
        for (QAction* item : tool->menu()->actions()) {
            items << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
        }
    }
    QCOMPARE(items, dropDown);
    if (!actionName.isEmpty()) {
        QAction* target = window.findChild<QAction*>(actionName);
        // Enabled first because FormCreate and FormActivate are not called here, so the command
        // may start disabled, and a disabled action would not fire on the click.
        target->setEnabled(true);
        QSignalSpy triggered(target, &QAction::triggered);
        // A command that opens a dialog finds it closed at once.
        QTimer::singleShot(0, [] {
            // Runs inside the event loop of a dialog a command opens, where the dialog is the
            // active modal widget. A modal widget that is not a QDialog is left alone, and when
            // nothing modal is open nothing happens.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
            }
        });
        // Clicks on the button's own part, not on a drop-down arrow.
        QTest::mouseClick(tool, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(triggered.size(), 1);
    }
}

// After show, compares the window-relative y of widget edges, so each check states that one widget
// ends at or above where the next begins: menu bar, tool bar band, pages; inside the page, source
// list, destination list, log, size bar and progress bar; and the status bar below the pages.
void MainWindowTest::layoutFromTopToBottom() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto bottomOf = [&window](const char* name) {
        QWidget* widget = child<QWidget>(window, name);
        return widget->mapTo(&window, QPoint(0, widget->height())).y();
    };
    auto topOf = [&window](const char* name) {
        return child<QWidget>(window, name)->mapTo(&window, QPoint(0, 0)).y();
    };
    QVERIFY(bottomOf("ActionMainMenuBar") <= topOf("CtBar1"));
    QVERIFY(bottomOf("CtBar1") <= topOf("PControl1"));
    QVERIFY(bottomOf("ListView_main") <= topOf("ListView_sub"));
    QVERIFY(bottomOf("ListView_sub") <= topOf("RichEdit1"));
    QVERIFY(bottomOf("RichEdit1") <= topOf("PBar_fsize"));
    QVERIFY(bottomOf("PBar_fsize") <= topOf("ProgressBar1"));
    QVERIFY(bottomOf("PControl1") <= topOf("StatusBar1"));
    // Both bars have a fixed height of 12 and the splitter handle a width of 5.
    QCOMPARE(child<QWidget>(window, "PBar_fsize")->height(), 12);
    QCOMPARE(child<QWidget>(window, "ProgressBar1")->height(), 12);
    QCOMPARE(child<QSplitter>(window, "Splitter2")->handleWidth(), 5);

    // Two pages; only the first page's icon is checked.
    auto* pages = child<QTabWidget>(window, "PControl1");
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(0), QStringLiteral("バックアップ"));
    QCOMPARE(pages->tabText(1), QStringLiteral("個別設定"));
    QVERIFY(!pages->tabIcon(0).isNull());
    auto* log = child<QPlainTextEdit>(window, "RichEdit1");
    QVERIFY(log->isReadOnly());
    QCOMPARE(log->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(log->toolTip(), QStringLiteral("更新の実行結果です。"));
    QCOMPARE(child<QWidget>(window, "ProgressBar1")->toolTip(),
             QStringLiteral("処理の進行状況です。"));

    // Panels 1 to 4 have fixed widths of 40, 50, 80 and 50.
    auto* status = child<StatusPanels>(window, "StatusBar1");
    // The first panel comes from the stored width (535 by default); the others are fixed.
    QCOMPARE(status->panelWidth(0), 535);
    QCOMPARE(status->panelWidth(1), 40);
    QCOMPARE(status->panelWidth(2), 50);
    QCOMPARE(status->panelWidth(3), 80);
    QCOMPARE(status->panelWidth(4), 50);
}

// With an empty folder FormCreate shows one error and asks for the program to end, yet still
// finishes creation, which writes the default pattern file. The window built on kStandIn asks for
// no end and shows nothing.
void MainWindowTest::missingCompanionLibraryEndsTheProgramAfterCreation() {
    WindowTestHome home;
    const std::string empty = home.dir.makeDir("nolibrary");
    TFrmMain window(QString::fromStdString(empty));
    window.FormCreate({});
    QVERIFY(window.terminationRequested());
    QCOMPARE(
        home.shownTexts(),
        QStringList({"libkasa.soが見つかりません。Kasaneru Liteの再インストールが必要です。"}));
    QCOMPARE(home.shown.front().kind, kasaneru::MessageKind::Error);
    // Creation went on to its end: the default pattern file was made.
    QVERIFY(std::filesystem::exists(home.defaultPatternPath()));

    WindowTestHome second;
    TFrmMain withLibrary(kStandIn);
    withLibrary.FormCreate({});
    QVERIFY(!withLibrary.terminationRequested());
    QVERIFY(second.shown.empty());
}

// The pattern file is stored under PatFile. FormCreate takes the title from the file's base name
// and the pattern folder, with a trailing slash, from its path, but leaves Sources empty. Only
// FormActivate loads the one source into the pattern and the list. Afterwards the run commands are
// enabled and the save command is not, since nothing has changed yet.
void MainWindowTest::creationChoosesTheCurrentPatternAndActivationLoadsIt() {
    WindowTestHome home;
    const std::string source = home.dir.makeDir("src");
    const std::string pattern = home.dir / "patterns/work.kpt";
    home.writePattern(pattern, {source}, home.dir.makeDir("dest"));
    home.settings().write(kasaneru::settings::PatFile, pattern);

    TFrmMain window(kStandIn);
    window.FormCreate({});
    QCOMPARE(window.windowTitle(), QStringLiteral("Kasaneru Lite - バックアップパターン(work)"));
    QCOMPARE(window.pattern().PatternFolder, home.dir / "patterns/");
    QVERIFY(window.pattern().Sources.empty());

    window.FormActivate();
    QCOMPARE(window.pattern().Sources.size(), std::size_t{1});
    QCOMPARE(window.pattern().Sources.front().Path, source);
    auto* sources = child<kasaneru::ui::SourceListView>(window, "ListView_main");
    QCOMPARE(sources->model().rowCount(), 1);
    QVERIFY(action(window, "Action_koushin")->isEnabled());
    QVERIFY(action(window, "Action_jidou_koushin")->isEnabled());
    QVERIFY(!action(window, "Action_pat_koshin")->isEnabled());
}

void MainWindowTest::commandLinePathsAreAddedToThePatternFile() {
    WindowTestHome home;
    home.writePattern(home.defaultPatternPath(), {}, home.dir.makeDir("dest"));
    const std::string folder = home.dir.makeDir("added");
    const std::string file = home.dir.writeFile("single.txt", "x");

    TFrmMain window(kStandIn);
    // The folder is passed without its trailing slash but read back with it, because the path from
    // makeDir ends in "/". The file path stays as given, and "-e" sets ShutdownAfterRun.
    window.FormCreate({folder.substr(0, folder.size() - 1), file, "-e"});
    QVERIFY(window.switches().ShutdownAfterRun);

    // Reads the file back with a fresh host, shell and settings, so the check sees what was
    // written to disk and not what the window holds in memory.
    BackupPattern onDisk;
    kasaneru::test::RecordingPatternHost host;
    kasaneru::platform::PlainShellInfo shell;
    const kasaneru::SettingsStore settings;
    QVERIFY(kasaneru::ReadPatternFile(onDisk, home.defaultPatternPath(), {host, shell, settings}));
    QCOMPARE(onDisk.Sources.size(), std::size_t{2});
    QCOMPARE(onDisk.Sources[0].Path, folder);
    QCOMPARE(onDisk.Sources[1].Path, file);
}

// After a row is deleted, activation replaces the unsaved lists by reloading the pattern from
// disk, but not while RunInProgress is set. Clearing the flag lets the next activation bring both
// sources back.
void MainWindowTest::activationReplacesUnsavedListsButNotDuringARun() {
    WindowTestHome home;
    home.writePattern(home.defaultPatternPath(), {home.dir.makeDir("a"), home.dir.makeDir("b")},
                      home.dir.makeDir("dest"));
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.FormActivate();
    QCOMPARE(window.pattern().Sources.size(), std::size_t{2});

    window.listCommands().deleteRow(0);
    QCOMPARE(window.pattern().Sources.size(), std::size_t{1});
    window.runState().RunInProgress = true;
    window.FormActivate();
    QCOMPARE(window.pattern().Sources.size(), std::size_t{1});

    window.runState().RunInProgress = false;
    window.FormActivate();
    QCOMPARE(window.pattern().Sources.size(), std::size_t{2});
}

// Save is disabled right after loading, enabled once a row is deleted, and disabled again after it
// is triggered. Reading the file back shows the deletion was written.
void MainWindowTest::saveCommandFollowsThePatternAndSaves() {
    WindowTestHome home;
    home.writePattern(home.defaultPatternPath(), {home.dir.makeDir("a"), home.dir.makeDir("b")},
                      home.dir.makeDir("dest"));
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.FormActivate();
    QAction* save = action(window, "Action_pat_koshin");
    QVERIFY(!save->isEnabled());

    window.listCommands().deleteRow(1);
    QVERIFY(save->isEnabled());
    save->trigger();
    QVERIFY(!save->isEnabled());

    BackupPattern onDisk;
    kasaneru::test::RecordingPatternHost host;
    kasaneru::platform::PlainShellInfo shell;
    const kasaneru::SettingsStore settings;
    QVERIFY(kasaneru::ReadPatternFile(onDisk, home.defaultPatternPath(), {host, shell, settings}));
    QCOMPARE(onDisk.Sources.size(), std::size_t{1});
}

// Panel 0 changes by exactly as much as the window width does: +100 and then -30 leave it at
// before + 70, while the fixed panels stay as they are.
void MainWindowTest::statusPanelZeroFollowsTheWindowWidth() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* status = child<StatusPanels>(window, "StatusBar1");
    const int before = status->panelWidth(0);
    window.resize(window.width() + 100, window.height());
    QCOMPARE(status->panelWidth(0), before + 100);
    window.resize(window.width() - 30, window.height());
    QCOMPARE(status->panelWidth(0), before + 70);
    // The other panels keep their widths.
    QCOMPARE(status->panelWidth(3), 80);
}

// Right after FormCreate the clock panel shows minutes without a leading zero (for example "9:5");
// after a tick of TimClock they have two digits ("9:05"). TimClock runs at 1000 ms from creation
// on, while Timer1 stays stopped until switched on.
void MainWindowTest::clockPanelShowsHoursAndMinutes() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    auto* status = child<StatusPanels>(window, "StatusBar1");
    // Before the clock's first tick: hours and minutes without leading zeros.
    QVERIFY(QRegularExpression("^([0-9]|1[0-9]|2[0-3]):([0-9]|[1-5][0-9])$")
                .match(status->panelText(StatusPanels::Clock))
                .hasMatch());
    auto* clock = child<QTimer>(window, "TimClock");
    QCOMPARE(clock->interval(), 1000);
    QVERIFY(clock->isActive());
    QVERIFY(!child<QTimer>(window, "Timer1")->isActive());
    window.findChild<kasaneru::ui::ScheduleTimers*>()->TimClockTimer();
    QVERIFY(QRegularExpression("^([0-9]|1[0-9]|2[0-3]):[0-5][0-9]$")
                .match(status->panelText(StatusPanels::Clock))
                .hasMatch());
}

// With no memo set, the command writes a header and a "not set" line. With a memo set, the next
// two lines follow the first two, so the pane adds lines and keeps the earlier ones. After a clear
// the pane is empty, and lines written later still appear.
void MainWindowTest::memoAndClearCommandsWorkOnTheLogPane() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    auto* log = child<LogPane>(window, "RichEdit1");

    action(window, "Action_Action_Memo_kakunin")->trigger();
    QCOMPARE(log->lines(),
             QStringList({"-- <ユーザーメモ> --", "メモは設定されていません。-- 【system】"}));
    window.pattern().Options.UserMemo = "週末に外付けへ";
    action(window, "Action_Action_Memo_kakunin")->trigger();
    QCOMPARE(log->lines().mid(2), QStringList({"-- <ユーザーメモ> --", "週末に外付けへ"}));

    action(window, "Action_log_clear")->trigger();
    QVERIFY(log->lines().isEmpty());
    // Lines that come after the clear still appear.
    window.runHost().appendPaneLine("next");
    QCOMPARE(log->lines(), QStringList({"next"}));
}

// The MByte command stores 2 under FreeDisk and the Byte command stores 1. Each one rewrites the
// first cell of the destination row in its format at once, with no reload needed.
void MainWindowTest::freeSpaceUnitIsStoredAndShown() {
    WindowTestHome home;
    home.writePattern(home.defaultPatternPath(), {home.dir.makeDir("a")}, home.dir.makeDir("dest"));
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.FormActivate();

    action(window, "Action_FreeDisk_MByte")->trigger();
    QCOMPARE(home.settings().read(kasaneru::settings::FreeDisk), 2);
    QVERIFY(QString::fromStdString(window.pattern().DestinationRows.front().Cells[0])
                .startsWith(QStringLiteral("約 ")));
    action(window, "Action_FreeDisk_Byte")->trigger();
    QCOMPARE(home.settings().read(kasaneru::settings::FreeDisk), 1);
    QVERIFY(QString::fromStdString(window.pattern().DestinationRows.front().Cells[0])
                .endsWith(QStringLiteral(" バイト")));
}

// With Nof not stored the icon is resident and shows image 0, and its show-window action brings a
// hidden window back, not minimised. With Nof stored as false the icon is not resident.
void MainWindowTest::trayIconFollowsNofAndRestoresTheWindow() {
    {
        WindowTestHome home;
        TFrmMain window(kStandIn);
        window.FormCreate({});
        auto* tray = window.findChild<kasaneru::ui::MainTray*>();
        QVERIFY(tray->resident());
        QCOMPARE(tray->image(), 0);
        window.hide();
        tray->showWindowAction().trigger();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
    }
    {
        WindowTestHome home;
        home.settings().write(kasaneru::settings::Nof, false);
        TFrmMain window(kStandIn);
        window.FormCreate({});
        QVERIFY(!window.findChild<kasaneru::ui::MainTray*>()->resident());
    }
}

// The destination is stored without its trailing slash, and files are counted at any depth, which
// also covers b.txt from the subfolder. F5 reaches the update command through the window. The run
// switches the pages back to TSheet1, sets the status line from the pattern's StatusLine, writes
// to the log, clears both run flags and shows no message.
void MainWindowTest::updateCommandRunsThePatternToTheStatusLine() {
    WindowTestHome home;
    const std::string source = home.dir.makeDir("src");
    home.dir.writeFile("src/a.txt", "alpha");
    home.dir.writeFile("src/sub/b.txt", "beta");
    const std::string destination = home.dir.makeDir("dest");
    home.writePattern(home.defaultPatternPath(), {source},
                      destination.substr(0, destination.size() - 1));

    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.FormActivate();
    auto* pages = child<QTabWidget>(window, "PControl1");
    pages->setCurrentIndex(1);

    QTest::keyClick(&window, Qt::Key_F5);

    QCOMPARE(pages->currentWidget(), child<QWidget>(window, "TSheet1"));
    QCOMPARE(countFilesNamed(destination, "a.txt"), 1);
    QCOMPARE(countFilesNamed(destination, "b.txt"), 1);
    auto* status = child<StatusPanels>(window, "StatusBar1");
    QVERIFY(status->panelText(StatusPanels::StatusLine).startsWith("最新バックアップ日 "));
    QCOMPARE(status->panelText(StatusPanels::StatusLine),
             QString::fromStdString(window.pattern().StatusLine));
    QVERIFY(!child<LogPane>(window, "RichEdit1")->lines().isEmpty());
    QCOMPARE(window.findChild<kasaneru::ui::MainTray*>()->image(), 0);
    QCOMPARE(child<kasaneru::ui::DestinationListView>(window, "ListView_sub")->captionText(),
             QStringLiteral("バックアップ先"));
    QVERIFY(!window.runState().RunInProgress);
    QVERIFY(!window.runState().CancelRequested);
    QVERIFY(home.shown.empty());
}

// With CopyDelay the run lets events through after each file, so the zero-time timer fires during
// the run and triggers cancel. trigger returns only when the run is over, so the checks after it
// see the end state: cancel requested, fewer than four files copied, and no run in progress.
void MainWindowTest::cancelCommandStopsARunningUpdate() {
    WindowTestHome home;
    const std::string source = home.dir.makeDir("src");
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"}) {
        home.dir.writeFile(std::string("src/") + name, name);
    }
    const std::string destination = home.dir.makeDir("dest");
    OptionSet options;
    // The copy delay waits with the window usable after every file.
    options.CopyDelay = 200;
    home.writePattern(home.defaultPatternPath(), {source},
                      destination.substr(0, destination.size() - 1), options);

    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.FormActivate();
    QTimer::singleShot(0, &window,
                       [&window] { action(window, "Action_koushin_cancel")->trigger(); });
    action(window, "Action_koushin")->trigger();

    QVERIFY(window.runState().CancelRequested);
    int copied = 0;
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"}) {
        copied += countFilesNamed(destination, name);
    }
    QVERIFY(copied < 4);
    QVERIFY(!window.runState().RunInProgress);
}

// MirrorSource with ConfirmDeletions: the first run copies keep.txt and has nothing to delete, so
// it asks nothing. gone.txt is then put next to the copy, using a path relative to the home folder
// because writeFile takes one. The second run asks exactly once about that file, and since the
// answerer says Yes, the file is removed.
void MainWindowTest::deletionQuestionGoesToTheHostsAnswer() {
    WindowTestHome home;
    const std::string source = home.dir.makeDir("src");
    home.dir.writeFile("src/keep.txt", "keep");
    const std::string destination = home.dir.makeDir("dest");
    OptionSet options;
    options.MirrorSource = true;
    options.ConfirmDeletions = true;
    home.writePattern(home.defaultPatternPath(), {source},
                      destination.substr(0, destination.size() - 1), options);

    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.FormActivate();
    QStringList asked;
    window.runHost().setDeletionAnswerer([&asked](const QString& text) {
        asked << text;
        return DeleteAnswer::Yes;
    });
    action(window, "Action_koushin")->trigger();
    const std::string mirror = folderHolding(destination, "keep.txt");
    QVERIFY(!mirror.empty());
    const std::string extra = mirror + "gone.txt";
    home.dir.writeFile(extra.substr(home.dir.path().size()), "old");
    QVERIFY(asked.isEmpty());

    action(window, "Action_koushin")->trigger();
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.front().endsWith(QStringLiteral("gone.txt を削除しますか?")));
    QVERIFY(!std::filesystem::exists(extra));
}

// With PgEnd on, the end of a run emits endRequested, hides the window and sets ExitConfirmed. It
// shows no exit question although DigChk is off, and it stores the window width under MainWidth.
void MainWindowTest::programEndAfterARunClosesWithoutAsking() {
    WindowTestHome home;
    const std::string source = home.dir.makeDir("src");
    home.dir.writeFile("src/a.txt", "alpha");
    const std::string destination = home.dir.makeDir("dest");
    home.writePattern(home.defaultPatternPath(), {source},
                      destination.substr(0, destination.size() - 1));
    auto store = home.settings();
    store.write(kasaneru::settings::PgEnd, true);
    store.write(kasaneru::settings::DigChk, false);

    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.FormActivate();
    QSignalSpy ending(&window, &TFrmMain::endRequested);
    action(window, "Action_koushin")->trigger();

    QVERIFY(!ending.isEmpty());
    QVERIFY(!window.isVisible());
    QVERIFY(window.exitFlags().ExitConfirmed);
    // No exit question although DigChk is off: the run asked for the close.
    QVERIFY(home.shown.empty());
    QCOMPARE(home.settings().read(kasaneru::settings::MainWidth), window.width());
}

// With DigChk on there is no question, and the window closes even though the prepared answer is
// No. With it off the question is shown and the answer decides.
void MainWindowTest::closeAsksOnlyWithoutDigChk_data() {
    QTest::addColumn<bool>("digChk");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");
    QTest::newRow("DigChk on") << true << int(kasaneru::Answer::No) << false << true;
    QTest::newRow("asked, yes") << false << int(kasaneru::Answer::Yes) << true << true;
    QTest::newRow("asked, no") << false << int(kasaneru::Answer::No) << true << false;
}

// The presence of MTBar1Top in the window group shows whether the window settings were stored,
// which happens only when the close goes ahead.
void MainWindowTest::closeAsksOnlyWithoutDigChk() {
    QFETCH(bool, digChk);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    WindowTestHome home;
    home.settings().write(kasaneru::settings::DigChk, digChk);
    home.answer = static_cast<kasaneru::Answer>(answer);
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy ending(&window, &TFrmMain::endRequested);

    action(window, "Action_end")->trigger();
    QCOMPARE(home.shownTexts().contains(QStringLiteral("Kasaneru Liteを終了しますか?")), asked);
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(ending.size(), closes ? 1 : 0);
    // The window settings are stored only by a close that goes ahead.
    QCOMPARE(home.settings()
                 .readRaw(kasaneru::settings::kWindow, kasaneru::settings::MTBar1Top)
                 .has_value(),
             closes);
}

// TimeCnt is stored as text. Switching on starts Timer1 at 60000 ms, disables the switch-on,
// options and wizard commands and enables the switch-off. A FormActivate while the timer runs
// leaves the switch-on disabled, and switching off restores all of them.
void MainWindowTest::intervalCommandsStartAndStopTimer1() {
    WindowTestHome home;
    home.writePattern(home.defaultPatternPath(), {home.dir.makeDir("a")}, home.dir.makeDir("dest"));
    home.settings().write(kasaneru::settings::TimeCnt, "3");
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.FormActivate();
    auto* timer = child<QTimer>(window, "Timer1");
    QVERIFY(!timer->isActive());
    QVERIFY(!action(window, "Action_jidou_koushin_kaijyo")->isEnabled());

    action(window, "Action_jidou_koushin")->trigger();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60000);
    QVERIFY(!action(window, "Action_jidou_koushin")->isEnabled());
    QVERIFY(!action(window, "Action_option")->isEnabled());
    QVERIFY(!action(window, "Action_backup_wiz")->isEnabled());
    QVERIFY(action(window, "Action_jidou_koushin_kaijyo")->isEnabled());
    // A reload of the pattern does not give the switch-on back while the timer runs.
    window.FormActivate();
    QVERIFY(!action(window, "Action_jidou_koushin")->isEnabled());

    action(window, "Action_jidou_koushin_kaijyo")->trigger();
    QVERIFY(!timer->isActive());
    QVERIFY(action(window, "Action_jidou_koushin")->isEnabled());
    QVERIFY(action(window, "Action_option")->isEnabled());
    QVERIFY(!action(window, "Action_jidou_koushin_kaijyo")->isEnabled());
}

// A TimeCnt that is not a number leaves Timer1 stopped and shows one warning with the allowed
// range.
void MainWindowTest::invalidIntervalIsRefusedWithItsMessage() {
    WindowTestHome home;
    home.settings().write(kasaneru::settings::TimeCnt, "abc");
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.timers().Action_jidou_koushinExecute();
    QVERIFY(!child<QTimer>(window, "Timer1")->isActive());
    QCOMPARE(home.shownTexts(), QStringList({"設定時間が正しくありません!(例)1～9999"}));
    QCOMPARE(home.shown.front().kind, kasaneru::MessageKind::Warning);
}

// With TimeCnt "2" the first tick copies nothing and the second runs the pattern. So a run comes
// every TimeCnt ticks of the 60000 ms timer, and the test calls Timer1Timer directly instead of
// waiting. While RunInProgress is set, two ticks copy nothing into the emptied destination.
void MainWindowTest::intervalTickRunsThePattern() {
    WindowTestHome home;
    const std::string source = home.dir.makeDir("src");
    home.dir.writeFile("src/tick.txt", "t");
    const std::string destination = home.dir.makeDir("dest");
    home.writePattern(home.defaultPatternPath(), {source},
                      destination.substr(0, destination.size() - 1));
    home.settings().write(kasaneru::settings::TimeCnt, "2");
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.FormActivate();
    action(window, "Action_jidou_koushin")->trigger();

    window.timers().Timer1Timer();
    QCOMPARE(countFilesNamed(destination, "tick.txt"), 0);
    window.timers().Timer1Timer();
    QCOMPARE(countFilesNamed(destination, "tick.txt"), 1);

    // No run starts while another is under way.
    std::filesystem::remove_all(destination);
    std::filesystem::create_directory(destination);
    window.runState().RunInProgress = true;
    window.timers().Timer1Timer();
    window.timers().Timer1Timer();
    window.runState().RunInProgress = false;
    QCOMPARE(countFilesNamed(destination, "tick.txt"), 0);
}

void MainWindowTest::scheduleReportGoesToTheLogPane() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    // With nothing scheduled, the report writes a "not set" line for the interval and one for the
    // fixed time into the log pane.
    action(window, "Action_timer_kakunin")->trigger();
    const QStringList lines = child<LogPane>(window, "RichEdit1")->lines();
    QVERIFY(lines.contains(QStringLiteral("【自動更新設定】現在は設定されていません")));
    QVERIFY(lines.contains(
        QStringLiteral("【指定した時刻にバックアップ設定】現在は設定されていません。")));
}

void MainWindowTest::toolBarMenuHasTheCaptionsCommand() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    // The tool bar's own menu holds only the captions command. The custom context-menu policy
    // means the window shows that menu itself instead of the default tool bar menu.
    QCOMPARE(describe(*child<QMenu>(window, "PopupMenu_toolbar")),
             QStringList({"ツールバーに文字を表示(&C) <Action_toolbar_Cap>"}));
    QCOMPARE(child<QWidget>(window, "TBar1")->contextMenuPolicy(), Qt::CustomContextMenu);
}

void MainWindowTest::minimisingHidesTheWindowOnlyWhenResident_data() {
    QTest::addColumn<bool>("nof");
    QTest::newRow("resident in the tray") << true;
    QTest::newRow("not resident") << false;
}

// After minimising, a resident window hides from view after a delay, and the 1500 ms wait leaves
// room for the one second the comment states. A window that is not resident stays visible.
// restoreWindow brings a hidden window back, not minimised.
void MainWindowTest::minimisingHidesTheWindowOnlyWhenResident() {
    QFETCH(bool, nof);
    WindowTestHome home;
    home.settings().write(kasaneru::settings::Nof, nof);
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(Qt::WindowMinimized);
    // The window leaves the task bar a second after it was minimised.
    QTest::qWait(1500);
    QCOMPARE(window.isVisible(), !nof);
    if (nof) {
        window.findChild<kasaneru::ui::MainTray*>()->restoreWindow();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
    }
}

// QTRY_COMPARE waits for the load that follows the first activation. While a dialog of the program
// is active, the deleted row stays deleted; once the dialog hides and the window is active again,
// the pattern is reloaded from disk.
void MainWindowTest::returningFromADialogOfTheProgramReloadsThePattern() {
    WindowTestHome home;
    home.writePattern(home.defaultPatternPath(), {home.dir.makeDir("a"), home.dir.makeDir("b")},
                      home.dir.makeDir("dest"));
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(window.pattern().Sources.size(), std::size_t{2});

    window.listCommands().deleteRow(0);
    QDialog dialog(&window);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(window.pattern().Sources.size(), std::size_t{1});
    // The reload comes as the dialog closes, before whatever the command does next.
    dialog.hide();
    QCOMPARE(window.pattern().Sources.size(), std::size_t{2});
}

// Focus moves away from every window of the program and back again. Unlike a return from one of
// its own dialogs, this does not reload, so the deleted row stays deleted.
void MainWindowTest::returningFromAnotherApplicationKeepsTheLists() {
    WindowTestHome home;
    home.writePattern(home.defaultPatternPath(), {home.dir.makeDir("a"), home.dir.makeDir("b")},
                      home.dir.makeDir("dest"));
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(window.pattern().Sources.size(), std::size_t{2});

    window.listCommands().deleteRow(0);
    QApplication::setActiveWindow(nullptr);
    QTRY_VERIFY(!window.isActiveWindow());
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.pattern().Sources.size(), std::size_t{1});
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
