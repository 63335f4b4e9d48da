// The two lists of the backup tab: view styles, closed columns, ticks, drawing, signals.

#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <memory>

#include "core/backup_pattern.h"
#include "support/temp_dir.h"
#include "ui/destination_list_view.h"
#include "ui/qt_shell_info.h"
#include "ui/source_list_model.h"
#include "ui/source_list_view.h"
#include "ui/source_row_delegate.h"

using kasaneru::BackupPattern;
using kasaneru::DestinationItem;
using kasaneru::SourceItem;
using kasaneru::ui::DestinationListView;
using kasaneru::ui::QtShellInfo;
using kasaneru::ui::SourceListModel;
using kasaneru::ui::SourceListView;
using kasaneru::ui::SourceRowDelegate;

namespace {

// Fills eleven cell texts, one for each column after the path, so every column has something to
// show and compare.
SourceItem sourceRow(const std::string& path, bool enabled = true) {
    SourceItem item;
    item.Path = path;
    item.Enabled = enabled;
    item.Cells = {"1KB",  "テキスト", "2008/03/05 10:00:00 水曜日",
                  "A ",   "True",     "False",
                  "user", "secret",   "False",
                  "1",    ""};
    return item;
}

// The delegate's style option for a cell, as it would draw it.
class ProbeDelegate : public SourceRowDelegate {
public:
    using SourceRowDelegate::initStyleOption;
};

// Where a row's check box sits in the details view.
QPoint checkBoxCentre(QTreeView& view, int row) {
    // Builds the item option as the details view would for the first column, including the check
    // indicator, display and decoration features, so the style returns the same check-box
    // rectangle that the view uses for hit tests.
    const QModelIndex index = view.model()->index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                      QStyleOptionViewItem::HasDecoration;
    option.decorationSize = view.iconSize();
    option.text = index.data().toString();
    option.checkState = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
    return view.style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view)
        .center();
}

// Counts exact RGB matches and ignores alpha; anti-aliased edges blend colours and are not
// counted, which is why callers use lower bounds rather than exact counts.
int countPixels(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgb() == colour.rgb()) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace

// Covers SourceListView with its model and delegate, the desktop shell information, and
// DestinationListView, all built over one BackupPattern.
class SourceListTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void viewStyles_data();
    void viewStyles();
    void viewStyleOutsideRangeChangesNothing_data();
    void viewStyleOutsideRangeChangesNothing();
    void selectionSurvivesStyleChanges();
    void columnCaptionsAndAlignment();
    void cellsShowTheRow();
    void hiddenColumnsStayClosed();
    void draggingTheLastDividerOpensNoHiddenColumn();
    void columnWidths();
    void clickOnCheckBoxTicksAndMarksModified();
    void checkBoxThroughTheModelCountsAsClick();
    void delegateLook_data();
    void delegateLook();
    void delegateDrawsColoursIntoTheImage();
    void headerClickGivesOneBasedColumn();
    void doubleClickAnywhere();
    void dropGivesLocalPaths();
    void contextMenuInGlobalCoordinates();
    void shellInfoNamesAndIcons();

    void destinationColumnsAndRow();
    void destinationHiddenColumnsStayClosed();
    void destinationWidthsAndCaption();
    void destinationDoubleClickOnEmptyList();

private:
    // The views hold references to the pattern and the shell info, so these are heap-held and
    // rebuilt for every test.
    std::unique_ptr<BackupPattern> pattern_;
    std::unique_ptr<QtShellInfo> shell_;
    std::unique_ptr<SourceListView> view_;
};

void SourceListTest::init() {
    pattern_ = std::make_unique<BackupPattern>();
    pattern_->Sources = {sourceRow("/data/a/"), sourceRow("/data/b.txt"), sourceRow("/data/c/")};
    // The saved tick text is taken from the starting rows, all ticked, so it begins as
    // TrueTrueTrue and no row starts out modified.
    pattern_->SavedCheckText = kasaneru::CheckTextOf(pattern_->Sources);
    shell_ = std::make_unique<QtShellInfo>();
    view_ = std::make_unique<SourceListView>(*pattern_, *shell_);
    view_->resize(800, 300);
}

// The view goes first because it refers to the pattern and the shell info; freeing them first
// would leave it with dangling references.
void SourceListTest::cleanup() {
    view_.reset();
    shell_.reset();
    pattern_.reset();
}

// A column that does not apply to a row holds -1: the list columns for the details styles, and the
// selection behaviour for the icon styles.
void SourceListTest::viewStyles_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("details");
    QTest::addColumn<int>("viewMode");
    QTest::addColumn<int>("flow");
    QTest::addColumn<int>("behaviour");

    QTest::newRow("1 large icons")
        << 1 << false << int(QListView::IconMode) << int(QListView::LeftToRight) << -1;
    QTest::newRow("2 small icons")
        << 2 << false << int(QListView::ListMode) << int(QListView::LeftToRight) << -1;
    QTest::newRow("3 list") << 3 << false << int(QListView::ListMode) << int(QListView::TopToBottom)
                            << -1;
    QTest::newRow("4 details") << 4 << true << -1 << -1 << int(QAbstractItemView::SelectItems);
    QTest::newRow("5 details, row select")
        << 5 << true << -1 << -1 << int(QAbstractItemView::SelectRows);
}

void SourceListTest::viewStyles() {
    QFETCH(int, style);
    QFETCH(bool, details);
    QFETCH(int, viewMode);
    QFETCH(int, flow);
    QFETCH(int, behaviour);

    // Start from the other family, so that every switch really changes the shown view.
    view_->setViewStyle(details ? 1 : 5);
    // setViewStyle returns true for a style in the range 1 to 5.
    QVERIFY(view_->setViewStyle(style));
    QCOMPARE(view_->viewStyle(), style);

    // The view switches styles by changing the current widget of a stacked layout that holds the
    // icon list and the details tree.
    auto* stack = qobject_cast<QStackedLayout*>(view_->layout());
    QVERIFY(stack != nullptr);
    if (details) {
        QCOMPARE(stack->currentWidget(), &view_->detailsView());
        QCOMPARE(int(view_->detailsView().selectionBehavior()), behaviour);
    } else {
        QListView& icons = view_->iconView();
        QCOMPARE(stack->currentWidget(), &icons);
        QCOMPARE(int(icons.viewMode()), viewMode);
        QCOMPARE(int(icons.flow()), flow);
        QVERIFY(icons.isWrapping());
        QCOMPARE(icons.movement(), QListView::Static);
        // Style 1 uses 32-pixel icons and the other list styles 16; every list style wraps, keeps
        // items in place, and shows the same three rows as the details view.
        QCOMPARE(icons.iconSize().width(), style == 1 ? 32 : 16);
        QCOMPARE(icons.model()->rowCount(), 3);
    }
}

void SourceListTest::viewStyleOutsideRangeChangesNothing_data() {
    QTest::addColumn<int>("style");
    QTest::newRow("0") << 0;
    QTest::newRow("6") << 6;
    QTest::newRow("-1") << -1;
}

void SourceListTest::viewStyleOutsideRangeChangesNothing() {
    QFETCH(int, style);
    // Out of the box the list shows details with whole-row selection.
    QCOMPARE(view_->viewStyle(), 5);
    // Moving to style 2 first makes the unchanged style distinguishable from the default 5.
    view_->setViewStyle(2);
    QVERIFY(!view_->setViewStyle(style));
    QCOMPARE(view_->viewStyle(), 2);
}

void SourceListTest::selectionSurvivesStyleChanges() {
    view_->selectRow(2);
    for (int style : {1, 2, 3, 4, 5, 1}) {
        view_->setViewStyle(style);
        QCOMPARE(view_->selectedRow(), 2);
    }
    // With row 2 selected, style 5 selects all kColumnCount cells of the row, while style 4
    // selects only the path cell.
    view_->setViewStyle(5);
    // Whole-row selection covers every column, the plain details view only the path.
    QCOMPARE(view_->detailsView().selectionModel()->selectedIndexes().size(),
             SourceListModel::kColumnCount);
    view_->setViewStyle(4);
    QCOMPARE(view_->detailsView().selectionModel()->selectedIndexes().size(), 1);

    // A row outside the three present clears the selection, as does a reload.
    view_->selectRow(7);
    QCOMPARE(view_->selectedRow(), -1);
    view_->selectRow(0);
    view_->reload();
    QCOMPARE(view_->selectedRow(), -1);
}

void SourceListTest::columnCaptionsAndAlignment() {
    // Twelve captions; only the size column, index 1, is right-aligned.
    const QStringList expected = {"バックアップ元（ファイル・フォルダ）",
                                  "サイズ",
                                  "ファイルの種類",
                                  "更新日時",
                                  "属性",
                                  "ログイン処理CHK",
                                  "ログオフ処理CHK",
                                  "ログイン名",
                                  "パスワード",
                                  "暗号化処理CHK",
                                  "暗号化モード",
                                  "暗号キー"};
    SourceListModel& model = view_->model();
    QCOMPARE(model.columnCount(), expected.size());
    for (int column = 0; column < expected.size(); ++column) {
        QCOMPARE(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                 expected[column]);
        const bool right =
            model.data(model.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>() &
            Qt::AlignRight;
        QCOMPARE(right, column == 1);
    }
}

void SourceListTest::cellsShowTheRow() {
    SourceListModel& model = view_->model();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QString("/data/b.txt"));
    // Column 0 shows the path, so cell i of a row appears in column i + 1.
    for (int cell = 0; cell < int(SourceItem::CellCount); ++cell) {
        QCOMPARE(model.data(model.index(1, cell + 1), Qt::DisplayRole).toString(),
                 QString::fromStdString(pattern_->Sources[1].Cells[std::size_t(cell)]));
    }
    // Only the path column has a check box.
    QCOMPARE(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(!model.data(model.index(1, 1), Qt::CheckStateRole).isValid());
    QVERIFY(model.flags(model.index(1, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(!(model.flags(model.index(1, 2)) & Qt::ItemIsUserCheckable));
    QVERIFY(!(model.flags(model.index(1, 0)) & Qt::ItemIsEditable));

    // Rows added behind the model's back appear only with the reload.
    pattern_->Sources.push_back(sourceRow("/data/d/"));
    QCOMPARE(model.rowCount(), 3);
    view_->reload();
    QCOMPARE(model.rowCount(), 4);
}

void SourceListTest::hiddenColumnsStayClosed() {
    QHeaderView& header = *view_->detailsView().header();
    // Every column from kFirstClosedColumn on must be hidden with width 0, and every earlier
    // column shown.
    const auto expectClosed = [&header] {
        for (int column = 0; column < SourceListModel::kColumnCount; ++column) {
            const bool closed = column >= SourceListModel::kFirstClosedColumn;
            if (header.isSectionHidden(column) != closed) {
                return false;
            }
            if (closed && header.sectionSize(column) != 0) {
                return false;
            }
        }
        return true;
    };
    view_->show();
    QVERIFY(expectClosed());

    // Resizing or showing a closed section must not open it, and the last section keeps a fixed
    // resize mode so it cannot be dragged wider.
    header.resizeSection(11, 80);
    QVERIFY(expectClosed());
    header.showSection(7);
    QVERIFY(expectClosed());
    QCOMPARE(header.sectionResizeMode(11), QHeaderView::Fixed);

    view_->reload();
    QVERIFY(expectClosed());
    view_->setViewStyle(1);
    view_->setViewStyle(4);
    // Only five widths are given, one per open column, and applying them must leave the closed
    // columns alone.
    view_->setColumnWidths({100, 100, 100, 100, 100});
    QVERIFY(expectClosed());
    view_->resetHiddenColumns();
    QVERIFY(expectClosed());
}

void SourceListTest::draggingTheLastDividerOpensNoHiddenColumn() {
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    QHeaderView& header = *view_->detailsView().header();
    // Column 4 is the last open column, so dragging its right divider must widen it and nothing
    // else.
    const int before = header.sectionSize(4);
    // The divider at the right end of the attributes column, where the closed ones would start.
    const int x = header.sectionViewportPosition(4) + header.sectionSize(4) - 1;
    const int y = header.height() / 2;
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(x, y));
    // The move is built by hand with the left button in its buttons state, so the header sees a
    // drag in progress.
    QMouseEvent move(QEvent::MouseMove, QPointF(x + 60, y),
                     header.viewport()->mapToGlobal(QPointF(x + 60, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header.viewport(), &move);
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(x + 60, y));

    QCOMPARE(header.sectionSize(4), before + 60);
    for (int column = SourceListModel::kFirstClosedColumn; column < SourceListModel::kColumnCount;
         ++column) {
        QVERIFY(header.isSectionHidden(column));
        QCOMPARE(header.sectionSize(column), 0);
    }
}

void SourceListTest::columnWidths() {
    // The defaults are the widths of the five open columns.
    const SourceListView::ColumnWidths defaults = {346, 50, 105, 119, 60};
    QCOMPARE(view_->columnWidths(), defaults);
    const SourceListView::ColumnWidths chosen = {200, 61, 72, 83, 94};
    view_->setColumnWidths(chosen);
    QCOMPARE(view_->columnWidths(), chosen);
    // The chosen widths must survive both a reload and switching to the icon view and back.
    view_->reload();
    view_->setViewStyle(1);
    view_->setViewStyle(5);
    QCOMPARE(view_->columnWidths(), chosen);
}

void SourceListTest::clickOnCheckBoxTicksAndMarksModified() {
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    QTreeView& details = view_->detailsView();
    QSignalSpy clicked(view_.get(), &SourceListView::clicked);

    // Unticking row 1 rewrites the saved tick text, one True or False per row in order, and marks
    // the sources modified with the save command enabled.
    QTest::mouseClick(details.viewport(), Qt::LeftButton, {}, checkBoxCentre(details, 1));
    QVERIFY(!pattern_->Sources[1].Enabled);
    QCOMPARE(pattern_->SavedCheckText, std::string("TrueFalseTrue"));
    QVERIFY(pattern_->SourcesModified);
    QVERIFY(pattern_->SaveCommandEnabled);
    QVERIFY(clicked.count() >= 1);

    // Ticking it again restores the text but the pattern stays modified.
    QTest::mouseClick(details.viewport(), Qt::LeftButton, {}, checkBoxCentre(details, 1));
    QVERIFY(pattern_->Sources[1].Enabled);
    QCOMPARE(pattern_->SavedCheckText, std::string("TrueTrueTrue"));
    QVERIFY(pattern_->SourcesModified);
}

void SourceListTest::checkBoxThroughTheModelCountsAsClick() {
    // Changing the check state through the model follows the same path as a mouse click and emits
    // clicked exactly once.
    QSignalSpy clicked(view_.get(), &SourceListView::clicked);
    SourceListModel& model = view_->model();
    QVERIFY(model.setData(model.index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!pattern_->Sources[2].Enabled);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(pattern_->SavedCheckText, std::string("TrueTrueFalse"));
    QVERIFY(pattern_->SourcesModified);
    // EnabledRole can be read on any column of the row, here the date column.
    QCOMPARE(model.data(model.index(2, 3), SourceListModel::EnabledRole).toBool(), false);
    // Other columns take no check state.
    QVERIFY(!model.setData(model.index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(pattern_->Sources[0].Enabled);

    // A click on a row that changes no tick leaves a saved pattern unmodified.
    pattern_->MarkSaved();
    pattern_->SavedCheckText = kasaneru::CheckTextOf(pattern_->Sources);
    view_->ListView_mainClick();
    QVERIFY(!pattern_->SourcesModified);
}

void SourceListTest::delegateLook_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<QColor>("colour");  // invalid: the list's own text colour
    QTest::addColumn<bool>("struckOut");

    // Compressed ticked rows turn blue; unticked rows are grey and struck out whether compressed
    // or not.
    QTest::newRow("ticked") << true << false << QColor() << false;
    QTest::newRow("ticked, compressed") << true << true << QColor(0, 0, 255) << false;
    QTest::newRow("unticked") << false << false << QColor(192, 192, 192) << true;
    QTest::newRow("unticked, compressed") << false << true << QColor(192, 192, 192) << true;
}

void SourceListTest::delegateLook() {
    QFETCH(bool, enabled);
    QFETCH(bool, compressed);
    QFETCH(QColor, colour);
    QFETCH(bool, struckOut);

    // A standard item model feeds the two roles directly, with no pattern or source list involved.
    QStandardItemModel model(1, 3);
    for (int column = 0; column < 3; ++column) {
        model.setData(model.index(0, column), "text");
        model.setData(model.index(0, column), enabled, SourceListModel::EnabledRole);
        model.setData(model.index(0, column), compressed, SourceListModel::CompressedRole);
    }
    ProbeDelegate delegate;
    QPalette base;
    // An unusual text colour in the base palette shows whether the delegate left the palette
    // alone.
    base.setColor(QPalette::Text, QColor(1, 2, 3));
    for (int column = 0; column < 3; ++column) {
        QStyleOptionViewItem option;
        option.palette = base;
        // The probe subclass exposes the protected initStyleOption, so the option can be read
        // before any drawing.
        delegate.initStyleOption(&option, model.index(0, column));
        QCOMPARE(option.palette.color(QPalette::Text), colour.isValid() ? colour : QColor(1, 2, 3));
        QCOMPARE(option.font.strikeOut(), struckOut);
    }
}

void SourceListTest::delegateDrawsColoursIntoTheImage() {
    QStandardItemModel model(3, 1);
    const bool enabled[] = {true, true, false};
    const bool compressed[] = {false, true, true};
    for (int row = 0; row < 3; ++row) {
        // Solid block characters at a 40-pixel size leave many pixels in exactly the text colour,
        // which keeps the counts well above 50.
        model.setData(model.index(row, 0), QString::fromUtf8("■■■■"));
        model.setData(model.index(row, 0), enabled[row], SourceListModel::EnabledRole);
        model.setData(model.index(row, 0), compressed[row], SourceListModel::CompressedRole);
    }
    SourceRowDelegate delegate;
    const auto paint = [&](int row) {
        QImage image(240, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        option.font.setPixelSize(40);
        option.palette.setColor(QPalette::Text, Qt::black);
        delegate.paint(&painter, option, model.index(row, 0));
        painter.end();
        return image;
    };
    const QColor grey(192, 192, 192);
    const QColor blue(0, 0, 255);

    const QImage plain = paint(0);
    // Row 0 draws in the palette's black, row 1 in blue and row 2 in grey, and each image holds no
    // pixels of the colour the others would use.
    QVERIFY(countPixels(plain, Qt::black) > 50);
    QCOMPARE(countPixels(plain, blue), 0);
    const QImage blueRow = paint(1);
    QVERIFY(countPixels(blueRow, blue) > 50);
    QCOMPARE(countPixels(blueRow, Qt::black), 0);
    const QImage greyRow = paint(2);
    QVERIFY(countPixels(greyRow, grey) > 50);
    QCOMPARE(countPixels(greyRow, blue), 0);
}

void SourceListTest::headerClickGivesOneBasedColumn() {
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    QHeaderView& header = *view_->detailsView().header();
    QSignalSpy spy(view_.get(), &SourceListView::headerClicked);
    // Clicks land in the middle of columns 0, 1 and 3 and must be reported as 1, 2 and 4.
    for (int column : {0, 1, 3}) {
        const QPoint point(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                           header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, point);
    }
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy[0][0].toInt(), 1);
    QCOMPARE(spy[1][0].toInt(), 2);
    QCOMPARE(spy[2][0].toInt(), 4);
    // The list itself does not reorder: sorting is the command's business.
    QCOMPARE(pattern_->Sources[0].Path, std::string("/data/a/"));
    QCOMPARE(view_->model().data(view_->model().index(0, 0)).toString(), QString("/data/a/"));
}

void SourceListTest::doubleClickAnywhere() {
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    QSignalSpy spy(view_.get(), &SourceListView::doubleClicked);
    QTreeView& details = view_->detailsView();
    const QRect row = details.visualRect(details.model()->index(1, 2));
    // A double click on any cell selects that row and signals; clicks below the last row and in
    // the icon view signal too.
    QTest::mouseDClick(details.viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(view_->selectedRow(), 1);
    // Below the last row, too.
    QTest::mouseDClick(details.viewport(), Qt::LeftButton, {},
                       QPoint(20, details.viewport()->height() - 5));
    QCOMPARE(spy.count(), 2);

    view_->setViewStyle(1);
    QTest::mouseDClick(view_->iconView().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(spy.count(), 3);
}

void SourceListTest::dropGivesLocalPaths() {
    QSignalSpy spy(view_.get(), &SourceListView::filesDropped);
    QMimeData data;
    // Only local file URLs become paths; the web URL is dropped and the non-ASCII folder name
    // comes through unchanged.
    data.setUrls({QUrl::fromLocalFile("/tmp/x y"), QUrl("https://example.org/a"),
                  QUrl::fromLocalFile("/home/u/新しいフォルダ")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view_.get(), &drop);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toStringList(), QStringList({"/tmp/x y", "/home/u/新しいフォルダ"}));

    // Nothing local, nothing taken.
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/a")});
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    // The event starts out refused, so staying refused shows the view turned down a drag with no
    // local files; the drop that follows emits nothing.
    refused.setAccepted(false);
    QApplication::sendEvent(view_.get(), &refused);
    QVERIFY(!refused.isAccepted());
    QDropEvent remoteDrop(QPointF(5, 5), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view_.get(), &remoteDrop);
    QCOMPARE(spy.count(), 1);
}

void SourceListTest::contextMenuInGlobalCoordinates() {
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    QSignalSpy spy(view_.get(), &SourceListView::contextMenuRequested);
    QWidget* viewport = view_->detailsView().viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(7, 9),
                            viewport->mapToGlobal(QPoint(7, 9)));
    QApplication::sendEvent(viewport, &event);
    QCOMPARE(spy.count(), 1);
    // The signal carries the point already mapped to global coordinates, ready for placing a popup
    // menu.
    QCOMPARE(spy[0][0].toPoint(), viewport->mapToGlobal(QPoint(7, 9)));
}

void SourceListTest::shellInfoNamesAndIcons() {
    kasaneru::test::TempDir dir;
    const std::string text = dir.writeFile("note.txt", "plain words\n");
    const std::string folder = dir.makeDir("sub");
    const QtShellInfo& shell = *shell_;

    QVERIFY(!shell.typeName(text).empty());
    QVERIFY(!shell.typeName(folder).empty());
    QVERIFY(shell.typeName(text) != shell.typeName(folder));
    // The desktop knows nothing of a missing path or of bytes it cannot identify: the caller's
    // own extension text takes over.
    QCOMPARE(shell.typeName(dir / "missing.txt"), std::string());
    const std::string binary = dir.writeFile("blob.zzq", std::string("\x01\x02\xff\x00\x7f", 5));
    QCOMPARE(shell.typeName(binary), std::string());

    // One index per kind of file; the same kind gives the same index.
    const std::string other = dir.writeFile("other.txt", "more words\n");
    QCOMPARE(shell.iconIndex(text), shell.iconIndex(other));
    // A missing path gives icon index 0, and a negative index returns the same icon as index 0.
    QCOMPARE(shell.iconIndex(dir / "missing.txt"), 0);
    QCOMPARE(shell.iconAt(shell.iconIndex(text)).cacheKey(),
             shell.iconAt(shell.iconIndex(other)).cacheKey());
    QCOMPARE(shell.iconAt(-4).cacheKey(), shell.iconAt(0).cacheKey());
}

void SourceListTest::destinationColumnsAndRow() {
    DestinationListView destination(*pattern_, *shell_);
    // The destination list has its own object name and seven captions, and starts with no rows
    // because the pattern has none.
    QCOMPARE(destination.objectName(), QString("ListView_sub"));
    QAbstractItemModel& model = *destination.treeView().model();
    const QStringList captions = {"バックアップ先",  "空き領域",        "ファイルシステム",
                                  "ログイン処理CHK", "ログオフ処理CHK", "ログイン名",
                                  "パスワード"};
    QCOMPARE(model.columnCount(), captions.size());
    for (int column = 0; column < captions.size(); ++column) {
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), captions[column]);
    }
    QCOMPARE(model.rowCount(), 0);

    DestinationItem row;
    row.Path = "/media/u/BACKUP";
    // Six cell texts follow the path; the free-space column is right-aligned in both its cells and
    // its header.
    row.Cells = {"1,234 バイト", "ext4", "True", "False", "name", "pass"};
    pattern_->DestinationRows = {row};
    destination.reload();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString("/media/u/BACKUP"));
    for (int cell = 0; cell < int(DestinationItem::CellCount); ++cell) {
        QCOMPARE(model.data(model.index(0, cell + 1)).toString(),
                 QString::fromStdString(row.Cells[std::size_t(cell)]));
    }
    QVERIFY(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() &
            Qt::AlignRight);
    QVERIFY(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
            Qt::AlignRight);
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

    // Emptying the rows takes effect only on reload, which leaves the model with no rows.
    pattern_->DestinationRows.clear();
    destination.reload();
    QCOMPARE(model.rowCount(), 0);
}

void SourceListTest::destinationHiddenColumnsStayClosed() {
    DestinationListView destination(*pattern_, *shell_);
    destination.show();
    QHeaderView& header = *destination.treeView().header();
    const auto closed = [&header] {
        for (int column = 0; column < DestinationListView::kColumnCount; ++column) {
            // Columns from index 3 onward are closed, and resizing or showing one must leave it
            // hidden with width 0.
            if (header.isSectionHidden(column) != (column >= 3)) {
                return false;
            }
        }
        return true;
    };
    QVERIFY(closed());
    header.resizeSection(6, 120);
    header.showSection(4);
    QVERIFY(closed());
    QCOMPARE(header.sectionSize(6), 0);
    destination.reload();
    QVERIFY(closed());
}

void SourceListTest::destinationWidthsAndCaption() {
    DestinationListView destination(*pattern_, *shell_);
    // Three defaults, one per open column; chosen widths survive a reload.
    const DestinationListView::ColumnWidths defaults = {346, 118, 110};
    QCOMPARE(destination.columnWidths(), defaults);
    const DestinationListView::ColumnWidths chosen = {300, 90, 80};
    destination.setColumnWidths(chosen);
    destination.reload();
    QCOMPARE(destination.columnWidths(), chosen);

    // A caption set while a run is shown survives a reload until it is set back to the default
    // text.
    destination.setCaptionText("バックアップ先 日次 処理中...");
    QCOMPARE(destination.treeView().model()->headerData(0, Qt::Horizontal).toString(),
             QString("バックアップ先 日次 処理中..."));
    destination.reload();
    QCOMPARE(destination.captionText(), QString("バックアップ先 日次 処理中..."));
    destination.setCaptionText(DestinationListView::defaultCaption());
    QCOMPARE(destination.captionText(), QString("バックアップ先"));
}

void SourceListTest::destinationDoubleClickOnEmptyList() {
    DestinationListView destination(*pattern_, *shell_);
    destination.resize(400, 100);
    destination.show();
    QVERIFY(QTest::qWaitForWindowExposed(&destination));
    QSignalSpy spy(&destination, &DestinationListView::doubleClicked);
    // A double click on an empty list still signals, since there is no row to hit.
    QTest::mouseDClick(destination.treeView().viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(SourceListTest)
#include "source_list_test.moc"
