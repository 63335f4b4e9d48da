// The source list's looks from settings BackStyle1 … BackStyle5, and what each look does.

#include <QImage>
#include <QListView>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "core/backup_pattern.h"
#include "core/settings_store.h"
#include "support/temp_dir.h"
#include "ui/list_item_looks.h"
#include "ui/list_styles.h"
#include "ui/qt_shell_info.h"
#include "ui/source_list_view.h"

using kasaneru::BackupPattern;
using kasaneru::SettingsError;
using kasaneru::SettingsStore;
using kasaneru::SourceItem;
using kasaneru::ui::ApplyListStyles;
using kasaneru::ui::ListItemLooks;
using kasaneru::ui::QtShellInfo;
using kasaneru::ui::SourceListView;
using Styles = ListItemLooks::HotTrackStyles;

// Registers the flag set as a metatype so QTest::addColumn and QFETCH can carry it in the data
// table of stylesFollowTheSettings.
Q_DECLARE_METATYPE(Styles)

namespace {

// Builds an enabled source row for the given path with eleven fixed cell texts, so the three rows
// of the fixture differ only in their path.
SourceItem sourceRow(const std::string& path) {
    SourceItem item;
    item.Path = path;
    item.Enabled = true;
    item.Cells = {
        "1KB", "テキスト", "2008/03/05 10:00:00 水曜日", "A ", "False", "False", "", "", "False",
        "1",   ""};
    return item;
}

// Sends a mouse move with no button held straight to the viewport, with both the local and the
// global position filled in. sendEvent delivers it at once, so a check right after the call
// already sees its effect on hot row, selection and cursor.
void movePointer(QWidget& viewport, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport.mapToGlobal(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&viewport, &move);
}

// A plain Leave event, as the viewport gets when the pointer goes outside it; after it no row
// counts as hot.
void leavePointer(QWidget& viewport) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&viewport, &leave);
}

}  // namespace

class ListStylesTest : public QObject {
    Q_OBJECT

private slots:
    // Each test function gets its own temporary folder and settings file, so values written by one
    // test never reach the next. SavedCheckText is taken from the three sources so the pattern
    // starts out matching its saved state. The list is shown and exposed before any test runs,
    // because visualRect, grab and pointer positions need real geometry.
    void init() {
        dir_ = std::make_unique<kasaneru::test::TempDir>();
        settings_ = std::make_unique<SettingsStore>(*dir_ / "settings.reg");
        pattern_ = std::make_unique<BackupPattern>();
        pattern_->Sources = {sourceRow("/data/a/"), sourceRow("/data/b.txt"),
                             sourceRow("/data/c/")};
        pattern_->SavedCheckText = kasaneru::CheckTextOf(pattern_->Sources);
        shell_ = std::make_unique<QtShellInfo>();
        list_ = std::make_unique<SourceListView>(*pattern_, *shell_);
        list_->resize(700, 200);
        list_->show();
        QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
    }
    // Destroys in the reverse order of creation: the list is built from the pattern and the shell,
    // so it has to go before them.
    void cleanup() {
        list_.reset();
        shell_.reset();
        pattern_.reset();
        settings_.reset();
        dir_.reset();
    }

    // The rows show the mapping from settings to looks: BackStyle1 sets grid lines, BackStyle2 hot
    // tracking, BackStyle3 HandPoint, BackStyle4 UnderlineCold and BackStyle5 UnderlineHot. With
    // nothing stored, hot tracking is on and the rest are off. Rows with all three style flags off
    // expect an empty set only because a fresh list starts with none (see
    // hotTrackStylesReplacedOnlyWhenOneIsOn).
    void stylesFollowTheSettings_data() {
        QTest::addColumn<QList<int>>("stored");  // BackStyle1..5, -1 for missing
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("hot");
        QTest::addColumn<Styles>("styles");

        QTest::newRow("nothing stored: hot tracking only")
            << QList<int>{-1, -1, -1, -1, -1} << false << true << Styles();
        QTest::newRow("all on") << QList<int>{1, 1, 1, 1, 1} << true << true
                                << (ListItemLooks::HandPoint | ListItemLooks::UnderlineCold |
                                    ListItemLooks::UnderlineHot);
        QTest::newRow("grid, no hot tracking")
            << QList<int>{1, 0, 0, 0, 0} << true << false << Styles();
        QTest::newRow("hand point")
            << QList<int>{0, 0, 1, 0, 0} << false << false << Styles(ListItemLooks::HandPoint);
        QTest::newRow("underline cold and hot, \"2\" counts as on")
            << QList<int>{0, 1, 0, 2, 1} << false << true
            << (ListItemLooks::UnderlineCold | ListItemLooks::UnderlineHot);
    }
    // Writes only the entries that are not -1, so a missing value and a stored 0 are told apart,
    // then applies the settings once and checks all three properties of the looks.
    void stylesFollowTheSettings() {
        QFETCH(QList<int>, stored);
        QFETCH(bool, grid);
        QFETCH(bool, hot);
        QFETCH(Styles, styles);
        // The index into this array matches the position in the "stored" column, so stored[0] goes
        // to BackStyle1 and stored[4] to BackStyle5.
        const char* names[] = {"BackStyle1", "BackStyle2", "BackStyle3", "BackStyle4",
                               "BackStyle5"};
        for (int i = 0; i < 5; ++i) {
            if (stored[i] >= 0) {
                settings_->writeNumber("Settings", names[i], stored[i]);
            }
        }
        ApplyListStyles(*settings_, *list_);
        const ListItemLooks& looks = list_->itemLooks();
        QCOMPARE(looks.gridLines(), grid);
        QCOMPARE(looks.hotTracking(), hot);
        QCOMPARE(looks.hotTrackStyles(), styles);
    }

    // Presets HandPoint|UnderlineHot and applies settings with no BackStyle value stored: the
    // preset stays. Once BackStyle4 alone is on, the set becomes UnderlineCold only, so the stored
    // flags replace the earlier set instead of adding to it.
    void hotTrackStylesReplacedOnlyWhenOneIsOn() {
        list_->itemLooks().setHotTrackStyles(ListItemLooks::HandPoint |
                                             ListItemLooks::UnderlineHot);
        // All three off: the set stays as it was.
        ApplyListStyles(*settings_, *list_);
        QCOMPARE(list_->itemLooks().hotTrackStyles(),
                 ListItemLooks::HandPoint | ListItemLooks::UnderlineHot);
        // One on: the set becomes exactly that one.
        settings_->writeFlag("Settings", "BackStyle4", true);
        ApplyListStyles(*settings_, *list_);
        QCOMPARE(list_->itemLooks().hotTrackStyles(), Styles(ListItemLooks::UnderlineCold));
    }

    // The value is written raw instead of as a flag, and reading it through ApplyListStyles has to
    // throw SettingsError rather than treat it as on.
    void flagOfTheWrongTypeIsAnError() {
        settings_->writeRaw("Settings", "BackStyle3", 1);
        QVERIFY_THROWS_EXCEPTION(SettingsError, ApplyListStyles(*settings_, *list_));
    }

    // With hot tracking off, moving over row 1 selects nothing. With it on, the row under the
    // pointer becomes the selection and follows the pointer from row to row. Mouse tracking on the
    // viewport is checked because without it real moves with no button held would not reach the
    // viewport.
    void hotTrackingSelectsTheRowUnderThePointer() {
        QTreeView& details = list_->detailsView();
        QWidget& viewport = *details.viewport();
        const QPoint row1 = details.visualRect(details.model()->index(1, 0)).center();
        const QPoint row2 = details.visualRect(details.model()->index(2, 0)).center();

        list_->itemLooks().setHotTracking(false);
        movePointer(viewport, row1);
        QCOMPARE(list_->selectedRow(), -1);

        list_->itemLooks().setHotTracking(true);
        QVERIFY(viewport.hasMouseTracking());
        movePointer(viewport, row1);
        QCOMPARE(list_->selectedRow(), 1);
        movePointer(viewport, row2);
        QCOMPARE(list_->selectedRow(), 2);
        // Below the rows nothing is hot and the selection stays.
        movePointer(viewport, QPoint(row2.x(), viewport.height() - 2));
        QCOMPARE(list_->selectedRow(), 2);
        // hotRow gives -1 when no row is hot, while the selection from row 2 is kept.
        QCOMPARE(list_->itemLooks().hotRow(&details), -1);
    }

    // HandPoint shows the pointing-hand cursor over a row even with hot tracking off, and it does
    // so without changing the selection. Below the rows, and with HandPoint left out of the set,
    // the cursor is not the hand.
    void handPointOverRowsOnly() {
        QTreeView& details = list_->detailsView();
        QWidget& viewport = *details.viewport();
        const QPoint row0 = details.visualRect(details.model()->index(0, 0)).center();
        list_->itemLooks().setHotTracking(false);
        list_->itemLooks().setHotTrackStyles(ListItemLooks::HandPoint);
        movePointer(viewport, row0);
        QCOMPARE(viewport.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(list_->selectedRow(), -1);
        movePointer(viewport, QPoint(row0.x(), viewport.height() - 2));
        QVERIFY(viewport.cursor().shape() != Qt::PointingHandCursor);
        // Without the style no hand appears.
        list_->itemLooks().setHotTrackStyles(ListItemLooks::UnderlineHot);
        movePointer(viewport, row0);
        QVERIFY(viewport.cursor().shape() != Qt::PointingHandCursor);
    }

    // UnderlineHot underlines only the hot row (row 1 here). UnderlineCold underlines every row
    // except the hot one. Changing the set needs no new pointer move, because underlined reads the
    // current set and the current hot row.
    void underlinesFollowTheHotRow() {
        QTreeView& details = list_->detailsView();
        QWidget& viewport = *details.viewport();
        ListItemLooks& looks = list_->itemLooks();
        const QPoint row1 = details.visualRect(details.model()->index(1, 0)).center();

        looks.setHotTrackStyles(ListItemLooks::UnderlineHot);
        movePointer(viewport, row1);
        QVERIFY(looks.underlined(&details, 1));
        QVERIFY(!looks.underlined(&details, 0));

        looks.setHotTrackStyles(ListItemLooks::UnderlineCold);
        QVERIFY(!looks.underlined(&details, 1));
        QVERIFY(looks.underlined(&details, 0));
        QVERIFY(looks.underlined(&details, 2));

        // Once the pointer leaves, every row is cold.
        leavePointer(viewport);
        QVERIFY(looks.underlined(&details, 1));
    }

    // Grabs row 0 before and after UnderlineCold is turned on. The pixels have to differ, which
    // shows the underline reaches the painting and not only the underlined query.
    void underlineIsDrawn() {
        QTreeView& details = list_->detailsView();
        const QRect row0 = details.visualRect(details.model()->index(0, 0));
        const QImage plain = details.viewport()->grab(row0).toImage();
        list_->itemLooks().setHotTrackStyles(ListItemLooks::UnderlineCold);
        const QImage underlined = details.viewport()->grab(row0).toImage();
        QVERIFY(plain != underlined);
    }

    // Samples the pixel on the bottom edge of the cell in row 0, column 1, where a grid line would
    // run. It must not have the grid colour before grid lines are on and must have it after.
    // drawsGrid then shows that only the details view draws the grid and the icon view does not.
    void gridLinesInTheDetailsOnly() {
        QTreeView& details = list_->detailsView();
        const QRect cell = details.visualRect(details.model()->index(0, 1));
        const QPoint onBottomEdge(cell.center().x(), cell.bottom());
        QStyleOptionViewItem option;
        option.initFrom(&details);
        // For SH_Table_GridLineColor the int returned by styleHint holds a QRgb, so it is cast
        // back to build the expected colour.
        const QColor grid(static_cast<QRgb>(
            details.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &details)));

        const QColor before = details.viewport()->grab().toImage().pixelColor(onBottomEdge);
        QVERIFY(before.rgb() != grid.rgb());
        list_->itemLooks().setGridLines(true);
        const QColor after = details.viewport()->grab().toImage().pixelColor(onBottomEdge);
        QCOMPARE(after.rgb(), grid.rgb());

        QVERIFY(list_->itemLooks().drawsGrid(&details));
        QVERIFY(!list_->itemLooks().drawsGrid(&list_->iconView()));
    }

private:
    // Held in unique_ptrs so that init can build a fresh set for each test function and cleanup
    // can tear it down in a fixed order.
    std::unique_ptr<kasaneru::test::TempDir> dir_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<BackupPattern> pattern_;
    std::unique_ptr<QtShellInfo> shell_;
    std::unique_ptr<SourceListView> list_;
};

QTEST_MAIN(ListStylesTest)
#include "list_styles_test.moc"
