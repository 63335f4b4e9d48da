/*
 * Builds the source list from two views stacked on one model: a QTreeView for the two details
 * styles and a QListView for the two icon styles and the list style. Both views share the same
 * delegate, the same hot-track looks and one selection model, so switching the style keeps the
 * selected row. Drops, clicks, double-clicks and context-menu requests from either view come back
 * to this widget, which hands them on as its own signals. A click or a tick goes to
 * ListView_mainClick, which tells the pattern before clicked is emitted. The columns past the
 * attributes column are kept hidden on the details header.
 */
#include "ui/source_list_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QMimeData>
#include <QStackedLayout>
#include <QTreeView>
#include <QUrl>

#include "ui/list_item_looks.h"
#include "ui/qt_shell_info.h"
#include "ui/source_list_model.h"
#include "ui/source_row_delegate.h"

namespace kasaneru::ui {

namespace {

constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;
constexpr int kLargeIconCell = 96;

}  // namespace

// Fixed mode stops the user from dragging the hidden sections open by their edges.
void KeepColumnsClosed(QHeaderView& header, int first, int last) {
    for (int column = first; column <= last; ++column) {
        header.setSectionResizeMode(column, QHeaderView::Fixed);
        header.hideSection(column);
    }
    // Connected once per header: a dragged or re-shown column is closed again at once.
    if (header.property("kasaneruColumnsClosed").toBool()) {
        return;
    }
    header.setProperty("kasaneruColumnsClosed", true);
    QObject::connect(&header, &QHeaderView::sectionResized, &header,
                     [&header, first, last](int column, int, int newSize) {
                         // Hiding a section reports its new size as 0, so the newSize > 0 test
                         // keeps the lambda from acting on its own resize.
                         if (column >= first && column <= last && newSize > 0) {
                             header.hideSection(column);
                         }
                     });
}

SourceListView::SourceListView(BackupPattern& pattern, QtShellInfo& shell, QWidget* parent)
    : QWidget(parent),
      pattern_(pattern),
      model_(new SourceListModel(pattern, shell, this)),
      looks_(new ListItemLooks([this](int row) { selectRow(row); }, this)),
      delegate_(new LookingSourceRowDelegate(*looks_, this)),
      stack_(new QStackedLayout(this)),
      details_(new QTreeView(this)),
      icons_(new QListView(this)) {
    setObjectName(QStringLiteral("ListView_main"));
    setAcceptDrops(true);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(details_);
    stack_->addWidget(icons_);
    setUpDetails();
    setUpIcons();
    // The second argument tells the looks which of the two views is the details one.
    looks_->watch(*details_, true);
    looks_->watch(*icons_, false);

    // One selection for both views, so switching the style keeps the selected row.
    QItemSelectionModel* ownSelection = icons_->selectionModel();
    icons_->setSelectionModel(details_->selectionModel());
    // Qt does not delete a replaced selection model, so the list view's own one is deleted here.
    delete ownSelection;

    // A tick made through the model counts as a click, the same as a mouse click on a row.
    connect(model_, &SourceListModel::checkToggled, this, &SourceListView::ListView_mainClick);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(icons_)}) {
        // Drops go to this widget, which hands them on as paths.
        view->setAcceptDrops(false);
        // The viewports receive drops by default, so it is turned off on them too; otherwise they
        // would take the drops before this widget.
        view->viewport()->setAcceptDrops(false);
        connect(view, &QAbstractItemView::clicked, this, &SourceListView::ListView_mainClick);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
            emit contextMenuRequested(view->viewport()->mapToGlobal(pos));
        });
        // Watched for double-clicks; see eventFilter.
        view->viewport()->installEventFilter(this);
    }
    // Even though style_ already starts as DetailsRowSelect, this call is still needed: it sets
    // the row selection and puts the details view on top of the stack.
    setViewStyle(DetailsRowSelect);
}

SourceListView::~SourceListView() = default;

void SourceListView::setUpDetails() {
    details_->setObjectName(QStringLiteral("ListView_main_details"));
    details_->setModel(model_);
    details_->setItemDelegate(delegate_);
    details_->setRootIsDecorated(false);
    details_->setItemsExpandable(false);
    details_->setUniformRowHeights(true);
    details_->setAllColumnsShowFocus(false);
    details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    details_->setSelectionMode(QAbstractItemView::SingleSelection);
    details_->setIconSize(QSize(kSmallIcon, kSmallIcon));
    details_->setSortingEnabled(false);
    details_->setDragDropMode(QAbstractItemView::NoDragDrop);

    QHeaderView* header = details_->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { emit headerClicked(column + 1); });
    // The widths are set first; the hidden columns are then closed again, whatever width they were
    // given.
    setColumnWidths(kDefaultColumnWidths);
    resetHiddenColumns();
}

void SourceListView::setUpIcons() {
    icons_->setObjectName(QStringLiteral("ListView_main_icons"));
    icons_->setModel(model_);
    // The list view shows only the path column, with its icon and check box.
    icons_->setModelColumn(0);
    icons_->setItemDelegate(delegate_);
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_->setSelectionMode(QAbstractItemView::SingleSelection);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setDragDropMode(QAbstractItemView::NoDragDrop);
}

void SourceListView::reload() {
    model_->reload();
    // The model reset may show the hidden sections again, so they are closed once more.
    resetHiddenColumns();
}

void SourceListView::resetHiddenColumns() {
    KeepColumnsClosed(*details_->header(), SourceListModel::kFirstClosedColumn,
                      SourceListModel::kColumnCount - 1);
}

int SourceListView::selectedRow() const {
    const QModelIndexList selected = details_->selectionModel()->selectedIndexes();
    // In row-select style the selection holds one index for each column of the same row, so the
    // first index is enough to tell the row.
    return selected.isEmpty() ? -1 : selected.front().row();
}

void SourceListView::selectRow(int row) {
    QItemSelectionModel* selection = details_->selectionModel();
    // Checked against the model's snapshot row count, so -1, which stands for no selection, simply
    // clears it.
    if (row < 0 || row >= model_->rowCount()) {
        selection->clear();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (style_ == DetailsRowSelect) {
        // Only the whole-row style selects every column; the others select column 0 alone.
        flags |= QItemSelectionModel::Rows;
    }
    selection->setCurrentIndex(index, flags);
    // Scrolls whichever view is on top of the stack: styles 4 and 5 show the tree, styles 1 to 3
    // the list view.
    if (style_ >= Details) {
        details_->scrollTo(index);
    } else {
        icons_->scrollTo(index);
    }
}

bool SourceListView::setViewStyle(int style) {
    // Styles outside 1 to 5 leave the view and style_ as they were.
    if (style < LargeIcons || style > DetailsRowSelect) {
        return false;
    }
    // The row is read before the views change and selected again at the end.
    const int row = selectedRow();
    style_ = style;
    switch (style) {
        case LargeIcons:
            icons_->setViewMode(QListView::IconMode);
            icons_->setFlow(QListView::LeftToRight);
            icons_->setIconSize(QSize(kLargeIcon, kLargeIcon));
            // Each cell is 96 wide and 32 * 2 + 16 = 80 high, which leaves room for about two
            // wrapped lines under the 32-pixel icon.
            icons_->setGridSize(QSize(kLargeIconCell, kLargeIcon * 2 + kSmallIcon));
            icons_->setWordWrap(true);
            break;
        case SmallIcons:
        case List:
            icons_->setViewMode(QListView::ListMode);
            // Small icons fill rows, the list fills columns; both wrap.
            icons_->setFlow(style == SmallIcons ? QListView::LeftToRight : QListView::TopToBottom);
            icons_->setIconSize(QSize(kSmallIcon, kSmallIcon));
            // An empty size drops the grid that the large-icon style set.
            icons_->setGridSize(QSize());
            icons_->setWordWrap(false);
            break;
        // Reached for Details and DetailsRowSelect.
        default:
            details_->setSelectionBehavior(style == DetailsRowSelect
                                               ? QAbstractItemView::SelectRows
                                               : QAbstractItemView::SelectItems);
            break;
    }
    if (style < Details) {
        // Icons stay where the list puts them: the user sorts by the headers, not by dragging.
        icons_->setMovement(QListView::Static);
        icons_->setWrapping(true);
        // Large icons wrap their captions to different heights, so their items cannot all be the
        // same size.
        icons_->setUniformItemSizes(style != LargeIcons);
        stack_->setCurrentWidget(icons_);
    } else {
        stack_->setCurrentWidget(details_);
    }
    selectRow(row);
    return true;
}

SourceListView::ColumnWidths SourceListView::columnWidths() const {
    ColumnWidths widths{};
    // Covers only the five shown columns; the hidden ones are neither read nor stored.
    for (std::size_t column = 0; column < widths.size(); ++column) {
        widths[column] = details_->header()->sectionSize(static_cast<int>(column));
    }
    return widths;
}

void SourceListView::setColumnWidths(const ColumnWidths& widths) {
    for (std::size_t column = 0; column < widths.size(); ++column) {
        // A negative width read from settings becomes 0.
        details_->header()->resizeSection(static_cast<int>(column), std::max(0, widths[column]));
    }
}

void SourceListView::ListView_mainClick() {
    pattern_.SourceListClicked();
    emit clicked();
}

QStringList SourceListView::droppedPaths(const QMimeData& data) {
    QStringList paths;
    // URLs that are not local files are left out, so a drag that carries only remote URLs is
    // refused in dragEnterEvent and dragMoveEvent.
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile());
        }
    }
    return paths;
}

void SourceListView::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedPaths(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void SourceListView::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedPaths(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

// Accepts the drop only when at least one local path is left, and then emits the paths in the
// drag's order.
void SourceListView::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPaths(*event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}

bool SourceListView::eventFilter(QObject* watched, QEvent* event) {
    // Any double-click on either viewport counts, on a row or on the empty area; the event is
    // still passed on to the view.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == details_->viewport() || watched == icons_->viewport())) {
        emit doubleClicked();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kasaneru::ui
