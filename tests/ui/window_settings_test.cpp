/*
 * Tests how the main window reads geometry, splitter, column, tab, view and toolbar-position
 * settings at start and writes them back through SaveWindowSettings or on close. Tests write
 * values into the home's settings store before constructing the window, run FormCreate and
 * showAndWait, then inspect widgets or reread the store. The kKept table serves both directions:
 * one test applies its values and checks the widgets, and another checks that they come back
 * unchanged after a save. The toolbar position is stored as two raw numbers in the kWindow section
 * and is used only when both are numbers.
 */
#include <QSplitter>
#include <QToolBar>
#include <QtTest>

#include "ui/destination_list_view.h"
#include "ui/main_window.h"
#include "ui/source_list_view.h"
#include "ui/status_panels.h"
#include "ui/window_settings.h"
#include "widget_lookup.h"
#include "window_test_home.h"

using kasaneru::NumberSetting;
using kasaneru::test::child;
using kasaneru::test::WindowTestHome;
using kasaneru::ui::DestinationListView;
using kasaneru::ui::SourceListView;
using kasaneru::ui::StatusPanels;
using kasaneru::ui::TFrmMain;
namespace settings = kasaneru::settings;

namespace {

const QString kStandIn = QStringLiteral(KASANERU_STANDIN_DIR);

// The values whose widgets keep what they are given, with one stored value each.
struct Kept {
    // Points at a setting object in the settings namespace; the table owns nothing.
    const NumberSetting* setting;
    int value;
};
// Each value whose default is fixed in defaultsAreWrittenBackOnAFirstStart differs from that
// default, so applying or writing a default instead of the stored value fails.
const Kept kKept[] = {
    {&settings::MainHeight, 610}, {&settings::MainLeft, 40},  {&settings::MainTop, 30},
    {&settings::MainWidth, 820},  {&settings::Column0, 180},  {&settings::Column2, 64},
    {&settings::Column6, 400},    {&settings::Column7, 210},  {&settings::Column8, 70},
    {&settings::Column9, 90},     {&settings::Column10, 130}, {&settings::Column11, 300},
    {&settings::Column12, 140},   {&settings::Column13, 55},  {&settings::Column14, 95},
    {&settings::MainTab, 2},      {&settings::Viewmode, 3},
};

void showAndWait(TFrmMain& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets pending layout and resize events run, so widget sizes are settled before they are read
    // or saved.
    QCoreApplication::processEvents();
}

}  // namespace

class WindowSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void defaultsAreWrittenBackOnAFirstStart();
    void storedValuesAreAppliedAtStart();
    void storedValuesComeBackUnchanged();
    void writtenValuesFollowTheWindow();
    void toolBarPositionNeedsBothNumbers_data();
    void toolBarPositionNeedsBothNumbers();
    void closingStoresTheWindowSettings();
};

void WindowSettingsTest::defaultsAreWrittenBackOnAFirstStart() {
    WindowTestHome home;
    int dateWidth = 0;
    int freeSpaceWidth = 0;
    {
        TFrmMain window(kStandIn);
        window.FormCreate({});
        showAndWait(window);
        window.SaveWindowSettings();
        // The size, date and free-space columns show their longest texts whole in the
        // desktop's font, however narrow their designed widths.
        dateWidth = child<QWidget>(window, "ListView_main")
                        ->fontMetrics()
                        .horizontalAdvance(QStringLiteral("2026/12/12 18:11:59 土曜日"));
        freeSpaceWidth = child<QWidget>(window, "ListView_sub")
                             ->fontMetrics()
                             .horizontalAdvance(QStringLiteral("63,789,383,680 バイト"));
    }
    const auto store = home.settings();
    QCOMPARE(store.read(settings::MainHeight), 567);
    QCOMPARE(store.read(settings::MainWidth), 700);
    QCOMPARE(store.read(settings::MainLeft), 0);
    QCOMPARE(store.read(settings::MainTop), 0);
    QCOMPARE(store.read(settings::Column0), 135);
    QCOMPARE(store.read(settings::Column2), 52);
    QCOMPARE(store.read(settings::Column6), 535);
    QCOMPARE(store.read(settings::Column7), 346);
    // Columns 8, 10 and 12 have only a lower bound because they depend on the font: column 10 must
    // be at least 119 or the measured date width, whichever is larger.
    QVERIFY(store.read(settings::Column8) >= 50);
    QCOMPARE(store.read(settings::Column9), 105);
    QVERIFY(store.read(settings::Column10) >= qMax(119, dateWidth));
    QCOMPARE(store.read(settings::Column11), 346);
    QVERIFY(store.read(settings::Column12) >= qMax(118, freeSpaceWidth));
    QCOMPARE(store.read(settings::Column13), 60);
    QCOMPARE(store.read(settings::Column14), 110);
    QCOMPARE(store.read(settings::MainTab), 1);
    QCOMPARE(store.read(settings::Viewmode), 4);
    // A first start writes the toolbar position as a raw number zero in both entries.
    QCOMPARE(store.readRaw(settings::kWindow, settings::MTBar1Top), std::optional<uint32_t>(0));
    QCOMPARE(store.readRaw(settings::kWindow, settings::MTBar1Left), std::optional<uint32_t>(0));
}

void WindowSettingsTest::storedValuesAreAppliedAtStart() {
    WindowTestHome home;
    auto store = home.settings();
    for (const Kept& kept : kKept) {
        store.write(*kept.setting, kept.value);
    }
    store.writeRaw(settings::kWindow, settings::MTBar1Top, 4);
    store.writeRaw(settings::kWindow, settings::MTBar1Left, 12);

    TFrmMain window(kStandIn);
    window.FormCreate({});
    showAndWait(window);
    // Each stored value lands on a widget: MainHeight, MainWidth, MainLeft and MainTop set the
    // geometry, Column0 and Column2 set the heights of the two lists, and Column6 sets the first
    // status panel.
    QCOMPARE(window.height(), 610);
    QCOMPARE(window.width(), 820);
    QCOMPARE(window.pos(), QPoint(40, 30));
    auto* sources = child<SourceListView>(window, "ListView_main");
    auto* destination = child<DestinationListView>(window, "ListView_sub");
    QCOMPARE(sources->height(), 180);
    QCOMPARE(destination->height(), 64);
    QCOMPARE(child<StatusPanels>(window, "StatusBar1")->panelWidth(0), 400);
    // Columns 7, 8, 9, 10 and 13 set the source list's columns in that order, and 11, 12 and 14
    // set the destination's.
    QCOMPARE(sources->columnWidths(), (SourceListView::ColumnWidths{210, 70, 90, 130, 55}));
    QCOMPARE(destination->columnWidths(), (DestinationListView::ColumnWidths{300, 140, 95}));
    // The toolbar goes to (MTBar1Left, MTBar1Top), here (12, 4).
    QCOMPARE(child<QToolBar>(window, "TBar1")->pos(), QPoint(12, 4));
}

void WindowSettingsTest::storedValuesComeBackUnchanged() {
    WindowTestHome home;
    auto store = home.settings();
    for (const Kept& kept : kKept) {
        store.write(*kept.setting, kept.value);
    }
    {
        TFrmMain window(kStandIn);
        window.FormCreate({});
        showAndWait(window);
        // Every value is written, the kept ones as they were read.
        store.deleteSection(settings::kWindow);
        // Deleting the whole section first means that each value read below can only come from
        // this save.
        window.SaveWindowSettings();
    }
    for (const Kept& kept : kKept) {
        QCOMPARE(store.read(*kept.setting), kept.value);
    }
}

void WindowSettingsTest::writtenValuesFollowTheWindow() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    showAndWait(window);
    window.resize(900, 650);
    window.move(25, 35);
    auto* splitter = child<QSplitter>(window, "Splitter2");
    // The two panes' total is kept so only the split moves: the first pane becomes 200, and
    // Column0 is expected to follow it.
    const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
    splitter->setSizes({200, total - 200});
    // The first and last of these widths come back as Column7 and Column13.
    child<SourceListView>(window, "ListView_main")->setColumnWidths({300, 60, 100, 120, 70});
    QCoreApplication::processEvents();
    window.SaveWindowSettings();

    const auto store = home.settings();
    QCOMPARE(store.read(settings::MainWidth), 900);
    QCOMPARE(store.read(settings::MainHeight), 650);
    QCOMPARE(store.read(settings::MainLeft), 25);
    QCOMPARE(store.read(settings::MainTop), 35);
    QCOMPARE(store.read(settings::Column0), 200);
    QCOMPARE(store.read(settings::Column7), 300);
    QCOMPARE(store.read(settings::Column13), 70);
    // The status panel grew with the window, and the filling sizes are written as they are.
    QCOMPARE(store.read(settings::Column6), 535 + 200);
    QCOMPARE(store.read(settings::Column1), child<QWidget>(window, "ListView_main")->width());
    QCOMPARE(store.read(settings::Column4), child<QWidget>(window, "RichEdit1")->height());
    QCOMPARE(store.read(settings::Column5), child<QWidget>(window, "RichEdit1")->width());
}

void WindowSettingsTest::toolBarPositionNeedsBothNumbers_data() {
    QTest::addColumn<bool>("topAsNumber");
    QTest::addColumn<bool>("leftAsNumber");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("both") << true << true << QPoint(20, 2);
    // Top stored as text, or left missing, leaves the toolbar at (0, 0); with both numbers it goes
    // to (left 20, top 2).
    QTest::newRow("top as text") << false << true << QPoint(0, 0);
    QTest::newRow("left missing") << true << false << QPoint(0, 0);
}

void WindowSettingsTest::toolBarPositionNeedsBothNumbers() {
    QFETCH(bool, topAsNumber);
    QFETCH(bool, leftAsNumber);
    QFETCH(QPoint, position);
    WindowTestHome home;
    auto store = home.settings();
    if (topAsNumber) {
        store.writeRaw(settings::kWindow, settings::MTBar1Top, 2);
    } else {
        // The same digit stored as text, which the window must not take as a number.
        store.writeText(settings::kWindow, settings::MTBar1Top, "2");
    }
    if (leftAsNumber) {
        store.writeRaw(settings::kWindow, settings::MTBar1Left, 20);
    }
    TFrmMain window(kStandIn);
    window.FormCreate({});
    QCOMPARE(child<QToolBar>(window, "TBar1")->pos(), position);
}

void WindowSettingsTest::closingStoresTheWindowSettings() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    window.FormCreate({});
    showAndWait(window);
    window.resize(760, 600);
    // Closing must emit endRequested exactly once and store the window settings, here the width
    // set just before.
    QSignalSpy ending(&window, &TFrmMain::endRequested);
    QVERIFY(window.close());
    QCOMPARE(ending.size(), 1);
    QCOMPARE(home.settings().read(settings::MainWidth), 760);
}

QTEST_MAIN(WindowSettingsTest)
#include "window_settings_test.moc"
