/*
 * Tests the view commands of the main window: the five list styles and the style-cycling command,
 * the four tab-side commands, the show/hide toggles, toolbar captions and always-on-top. Each test
 * builds a window under its own WindowTestHome, often after writing a setting first, and runs
 * FormCreate. It then triggers actions found by object name and checks both the widgets and what
 * was written to the home's settings store. Style and side commands are checked through ticked(),
 * expecting exactly one ticked member of the group, or none when a stored value is out of range.
 */
#include <QAction>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "ui/main_toolbar.h"
#include "ui/main_window.h"
#include "ui/source_list_view.h"
#include "ui/status_panels.h"
#include "widget_lookup.h"
#include "window_test_home.h"

using kasaneru::test::action;
using kasaneru::test::child;
using kasaneru::test::WindowTestHome;
using kasaneru::ui::SourceListView;
using kasaneru::ui::TFrmMain;
namespace settings = kasaneru::settings;

namespace {

const QString kStandIn = QStringLiteral(KASANERU_STANDIN_DIR);
// Ordered so that index viewmode - 1 is the style action for that stored value; viewmode 3, for
// instance, is Action_vsList.
const QStringList kStyleActions = {"Action_vsIcon", "Action_vsSmallIcon", "Action_vsList",
                                   "Action_vsReport", "Action_vsReportF"};
// Ordered so that index MainTab - 1 is the side command: 1 top, 2 bottom, 3 right, 4 left, which
// the tab tests pair with North, South, East and West.
const QStringList kSideActions = {"Action_menu_up", "Action_menu_down", "Action_menu_right",
                                  "Action_menu_left"};

// The names of the ticked actions among these.
QStringList ticked(TFrmMain& window, const QStringList& names) {
    QStringList on;
    // Keeps the order of the given names, so comparing with a one-item list also proves that no
    // other member of the group is ticked.
    for (const QString& name : names) {
        if (action(window, name)->isChecked()) {
            on << name;
        }
    }
    return on;
}

}  // namespace

// Each slot with a _data partner runs once per row, and every run starts with a fresh home and
// window, so no setting carries over between rows.
class ViewCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void styleCommandTicksItselfAndStoresViewmode_data();
    void styleCommandTicksItselfAndStoresViewmode();
    void viewSelectGoesToTheNextStyle_data();
    void viewSelectGoesToTheNextStyle();
    void viewSelectDoesNothingWithoutATick();
    void storedViewmodeIsAppliedAtStart_data();
    void storedViewmodeIsAppliedAtStart();
    void tabCommandMovesTheTabsAndStoresMainTab_data();
    void tabCommandMovesTheTabsAndStoresMainTab();
    void storedMainTabIsAppliedAtStart_data();
    void storedMainTabIsAppliedAtStart();
    void togglesShowHideAndStoreTheirFlags_data();
    void togglesShowHideAndStoreTheirFlags();
    void captionsToggleSetsTheToolBarWidth();
    void storedFlagsAreReadAtStart();
    void alwaysOnTopIsNotStored();
};

void ViewCommandsTest::styleCommandTicksItselfAndStoresViewmode_data() {
    QTest::addColumn<int>("viewmode");
    QTest::addColumn<bool>("rowSelect");
    QTest::newRow("large icons") << 1 << false;
    QTest::newRow("small icons") << 2 << false;
    QTest::newRow("list") << 3 << false;
    QTest::newRow("details") << 4 << false;
    // Only value 5 selects whole rows in the details view; value 4 is the same details style
    // without it.
    QTest::newRow("details, whole row") << 5 << true;
}

void ViewCommandsTest::styleCommandTicksItselfAndStoresViewmode() {
    QFETCH(int, viewmode);
    QFETCH(bool, rowSelect);
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    // For example, viewmode 5 picks kStyleActions[4], Action_vsReportF.
    const QString name = kStyleActions[viewmode - 1];
    action(window, name)->trigger();
    QCOMPARE(ticked(window, kStyleActions), QStringList({name}));
    QCOMPARE(home.settings().read(settings::Viewmode), viewmode);
    auto* list = child<SourceListView>(window, "ListView_main");
    QCOMPARE(list->viewStyle(), viewmode);
    // Row selection is checked only for styles 4 and 5, the two details rows of the table.
    if (viewmode >= 4) {
        QCOMPARE(list->detailsView().selectionBehavior() == QAbstractItemView::SelectRows,
                 rowSelect);
    }
    // Triggering a ticked style again keeps it ticked.
    action(window, name)->trigger();
    QCOMPARE(ticked(window, kStyleActions), QStringList({name}));
}

void ViewCommandsTest::viewSelectGoesToTheNextStyle_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("large to small") << 1 << 2;
    QTest::newRow("small to list") << 2 << 3;
    QTest::newRow("list to details") << 3 << 4;
    QTest::newRow("details to row select") << 4 << 5;
    // The cycle wraps: from 5 the next style is 1.
    QTest::newRow("row select back to large") << 5 << 1;
}

void ViewCommandsTest::viewSelectGoesToTheNextStyle() {
    QFETCH(int, from);
    QFETCH(int, to);
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    action(window, kStyleActions[from - 1])->trigger();
    // Action_vs_select moves on from whichever style is ticked and stores the new value.
    action(window, "Action_vs_select")->trigger();
    QCOMPARE(ticked(window, kStyleActions), QStringList({kStyleActions[to - 1]}));
    QCOMPARE(home.settings().read(settings::Viewmode), to);
}

void ViewCommandsTest::viewSelectDoesNothingWithoutATick() {
    WindowTestHome home;
    // Zero matches none of the five styles, so nothing is ticked at start and the select command
    // has no style to move on from; the stored 0 must stay as it is.
    home.settings().write(settings::Viewmode, 0);
    TFrmMain window(kStandIn);
    window.FormCreate({});
    action(window, "Action_vs_select")->trigger();
    QVERIFY(ticked(window, kStyleActions).isEmpty());
    QCOMPARE(home.settings().read(settings::Viewmode), 0);
}

void ViewCommandsTest::storedViewmodeIsAppliedAtStart_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<int>("style");
    QTest::newRow("large icons") << 1 << QStringList({"Action_vsIcon"}) << 1;
    QTest::newRow("details") << 4 << QStringList({"Action_vsReport"}) << 4;
    QTest::newRow("details, whole row") << 5 << QStringList({"Action_vsReportF"}) << 5;
    // Out of range: nothing ticked, the designed style (details with row selection) stays.
    QTest::newRow("zero") << 0 << QStringList() << 5;
    // Six is one past the last style, the upper edge of the range, as zero is the lower.
    QTest::newRow("six") << 6 << QStringList() << 5;
}

void ViewCommandsTest::storedViewmodeIsAppliedAtStart() {
    QFETCH(int, stored);
    QFETCH(QStringList, ticks);
    QFETCH(int, style);
    WindowTestHome home;
    home.settings().write(settings::Viewmode, stored);
    TFrmMain window(kStandIn);
    window.FormCreate({});
    QCOMPARE(ticked(window, kStyleActions), ticks);
    QCOMPARE(child<SourceListView>(window, "ListView_main")->viewStyle(), style);
}

void ViewCommandsTest::tabCommandMovesTheTabsAndStoresMainTab_data() {
    QTest::addColumn<int>("mainTab");
    QTest::addColumn<int>("position");
    QTest::newRow("top") << 1 << int(QTabWidget::North);
    QTest::newRow("bottom") << 2 << int(QTabWidget::South);
    QTest::newRow("right") << 3 << int(QTabWidget::East);
    QTest::newRow("left") << 4 << int(QTabWidget::West);
}

void ViewCommandsTest::tabCommandMovesTheTabsAndStoresMainTab() {
    QFETCH(int, mainTab);
    QFETCH(int, position);
    WindowTestHome home;
    // Start from another side so that every command has something to change.
    home.settings().write(settings::MainTab, mainTab == 1 ? 2 : 1);
    TFrmMain window(kStandIn);
    window.FormCreate({});
    // For example, mainTab 3 triggers Action_menu_right and expects QTabWidget::East.
    action(window, kSideActions[mainTab - 1])->trigger();
    QCOMPARE(int(child<QTabWidget>(window, "PControl1")->tabPosition()), position);
    QCOMPARE(ticked(window, kSideActions), QStringList({kSideActions[mainTab - 1]}));
    QCOMPARE(home.settings().read(settings::MainTab), mainTab);
}

void ViewCommandsTest::storedMainTabIsAppliedAtStart_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("ticks");
    QTest::newRow("top") << 1 << int(QTabWidget::North) << QStringList({"Action_menu_up"});
    QTest::newRow("right") << 3 << int(QTabWidget::East) << QStringList({"Action_menu_right"});
    // Out-of-range values tick no side and leave the tabs on the West side.
    QTest::newRow("zero") << 0 << int(QTabWidget::West) << QStringList();
    QTest::newRow("five") << 5 << int(QTabWidget::West) << QStringList();
}

void ViewCommandsTest::storedMainTabIsAppliedAtStart() {
    QFETCH(int, stored);
    QFETCH(int, position);
    QFETCH(QStringList, ticks);
    WindowTestHome home;
    home.settings().write(settings::MainTab, stored);
    TFrmMain window(kStandIn);
    window.FormCreate({});
    QCOMPARE(int(child<QTabWidget>(window, "PControl1")->tabPosition()), position);
    QCOMPARE(ticked(window, kSideActions), ticks);
    // An out-of-range value goes back as it was read.
    window.SaveWindowSettings();
    QCOMPARE(home.settings().read(settings::MainTab), stored);
}

void ViewCommandsTest::togglesShowHideAndStoreTheirFlags_data() {
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QStringList>("widgets");
    QTest::addColumn<QString>("setting");
    QTest::newRow("toolbar") << "Action_toolbar" << QStringList({"CtBar1"}) << "ToolBar";
    QTest::newRow("status bar") << "Action_StatusBar" << QStringList({"StatusBar1"}) << "StatusBar";
    // One toggle can cover several widgets: the progress flag hides and shows both progress bars.
    QTest::newRow("progress") << "Action_shori_hyoji" << QStringList({"ProgressBar1", "PBar_fsize"})
                              << "Progress";
}

void ViewCommandsTest::togglesShowHideAndStoreTheirFlags() {
    QFETCH(QString, actionName);
    QFETCH(QStringList, widgets);
    QFETCH(QString, setting);
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAction* toggle = action(window, actionName);
    // All three toggles start ticked in a fresh home.
    QVERIFY(toggle->isChecked());
    const QByteArray settingName = setting.toLatin1();
    // A flag in the kSettings section under the row's setting name that reads true when missing,
    // so reading false below proves the toggle wrote it.
    const kasaneru::FlagSetting flag{settings::kSettings, settingName.constData(), true};

    // Toggling off must untick the action, hide every listed widget and store false.
    toggle->trigger();
    QVERIFY(!toggle->isChecked());
    for (const QString& name : widgets) {
        QVERIFY2(!window.findChild<QWidget*>(name)->isVisible(), qPrintable(name));
    }
    QCOMPARE(home.settings().read(flag), false);

    // Toggling on again restores visibility and stores true.
    toggle->trigger();
    for (const QString& name : widgets) {
        QVERIFY2(window.findChild<QWidget*>(name)->isVisible(), qPrintable(name));
    }
    QCOMPARE(home.settings().read(flag), true);
}

void ViewCommandsTest::captionsToggleSetsTheToolBarWidth() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* bar = child<QToolBar>(window, "TBar1");
    // 690 is the width with captions under the icons and 410 the width without; the toggle
    // switches the style of the bar and of its buttons, checked here on TB_koushin.
    QCOMPARE(bar->width(), 690);
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    action(window, "Action_toolbar_Cap")->trigger();
    QCOMPARE(bar->width(), 410);
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(child<QToolButton>(window, "TB_koushin")->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(home.settings().read(settings::ToolBar_Cap), false);

    action(window, "Action_toolbar_Cap")->trigger();
    QCOMPARE(bar->width(), 690);
    QCOMPARE(home.settings().read(settings::ToolBar_Cap), true);
}

void ViewCommandsTest::storedFlagsAreReadAtStart() {
    WindowTestHome home;
    auto store = home.settings();
    // All four flags are stored false before the window exists, so FormCreate must read them
    // rather than keep its designed state.
    store.write(settings::ToolBar, false);
    store.write(settings::ToolBar_Cap, false);
    store.write(settings::StatusBar, false);
    store.write(settings::Progress, false);
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const char* name :
         {"Action_toolbar", "Action_toolbar_Cap", "Action_StatusBar", "Action_shori_hyoji"}) {
        QVERIFY2(!action(window, name)->isChecked(), name);
    }
    for (const char* name : {"CtBar1", "StatusBar1", "ProgressBar1", "PBar_fsize"}) {
        QVERIFY2(!child<QWidget>(window, name)->isVisible(), name);
    }
    // Captions off at start give the narrower 410 width, the same width the captions test sees
    // after toggling.
    QCOMPARE(child<QToolBar>(window, "TBar1")->width(), 410);
}

void ViewCommandsTest::alwaysOnTopIsNotStored() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The settings file's full text before toggling; it must be exactly the same after two
    // toggles, so always-on-top writes nothing.
    const QString before =
        QString::fromStdString(kasaneru::test::readFile(home.settings().filePath()));
    action(window, "Action_temae")->trigger();
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // In Qt, changing the window flags of a shown top-level widget hides it, so this checks that
    // the command shows the window again.
    QVERIFY(window.isVisible());
    action(window, "Action_temae")->trigger();
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(QString::fromStdString(kasaneru::test::readFile(home.settings().filePath())), before);
}

QTEST_MAIN(ViewCommandsTest)
#include "view_commands_test.moc"
