/*
 * Shows the backup pattern's destination rows in a seven-column tree view that the widget owns
 * together with its model. The constructor sets the captions, the view's behaviour and the default
 * widths, then calls reload. reload rebuilds every row from pattern_.DestinationRows and passes
 * the login columns to KeepColumnsClosed after each rebuild. Double-clicks and context-menu
 * requests on the view are passed on as the widget's own signals, the double-click through an
 * event filter on the viewport. Only the three shown columns have widths that can be read and
 * restored.
 */
#include "ui/destination_list_view.h"

#include "core/column_captions.h"

#include <QEvent>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/qt_shell_info.h"
#include "ui/source_list_view.h"

namespace kasaneru::ui {

namespace {

// Keeps the column count in step with the caption table, which columnCaption indexes directly
// after its range check.
static_assert(DestinationListView::kColumnCount == kDestinationColumnCaptions.size());

// Column 1 holds the free space, which is right-aligned both in its header and in each row's cell.
constexpr int kFreeSpaceColumn = 1;
constexpr Qt::Alignment kRightAligned = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

DestinationListView::DestinationListView(BackupPattern& pattern, QtShellInfo& shell,
                                         QWidget* parent)
    : QWidget(parent),
      pattern_(pattern),
      shell_(shell),
      model_(new QStandardItemModel(0, kColumnCount, this)),
      view_(new QTreeView(this)) {
    setObjectName(QStringLiteral("ListView_sub"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    for (int column = 0; column < kColumnCount; ++column) {
        model_->setHeaderData(column, Qt::Horizontal, columnCaption(column));
    }
    // Only the alignment role is set here, so the caption from the loop above stays.
    model_->setHeaderData(kFreeSpaceColumn, Qt::Horizontal, QVariant::fromValue(kRightAligned),
                          Qt::TextAlignmentRole);

    view_->setObjectName(QStringLiteral("ListView_sub_details"));
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setIconSize(QSize(16, 16));
    view_->setMouseTracking(true);  // hot tracking
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // customContextMenuRequested gives viewport coordinates; they are mapped to global ones before
    // the signal goes out.
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        emit contextMenuRequested(view_->viewport()->mapToGlobal(pos));
    });
    // Filtering the viewport catches double-clicks where there is no row. The view's own
    // doubleClicked signal needs a valid index and would miss them.
    view_->viewport()->installEventFilter(this);

    QHeaderView* header = view_->header();
    // The last section does not stretch, so restored widths of the shown columns stay as set.
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    // Widths are set before the first reload, which then closes columns 3 to 6.
    setColumnWidths(kDefaultColumnWidths);
    reload();
}

QString DestinationListView::defaultCaption() {
    return columnCaption(0);
}

QString DestinationListView::columnCaption(int column) {
    if (column < 0 || column >= kColumnCount) {
        return {};
    }
    return QString::fromUtf8(kDestinationColumnCaptions[static_cast<std::size_t>(column)]);
}

void DestinationListView::reload() {
    // Clearing all rows first makes reload a full rebuild. Each row gets the path with its icon in
    // column 0, then one item per cell.
    model_->setRowCount(0);
    for (const auto& row : pattern_.DestinationRows) {
        QList<QStandardItem*> items;
        auto* caption =
            new QStandardItem(shell_.iconAt(row.IconIndex), QString::fromStdString(row.Path));
        items.push_back(caption);
        for (const auto& cell : row.Cells) {
            items.push_back(new QStandardItem(QString::fromStdString(cell)));
        }
        // Index 1 must exist, so each destination row needs at least one cell besides its path.
        items[kFreeSpaceColumn]->setTextAlignment(kRightAligned);
        for (QStandardItem* item : items) {
            // Rows can be selected whole but not edited or expanded.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
        }
        model_->appendRow(items);
    }
    resetHiddenColumns();
}

void DestinationListView::resetHiddenColumns() {
    // Passes columns kFirstClosedColumn (3) through 6 to KeepColumnsClosed.
    KeepColumnsClosed(*view_->header(), kFirstClosedColumn, kColumnCount - 1);
}

DestinationListView::ColumnWidths DestinationListView::columnWidths() const {
    // Only the three shown columns are read; the closed ones are not saved.
    ColumnWidths widths{};
    for (std::size_t column = 0; column < widths.size(); ++column) {
        widths[column] = view_->header()->sectionSize(static_cast<int>(column));
    }
    return widths;
}

void DestinationListView::setColumnWidths(const ColumnWidths& widths) {
    for (std::size_t column = 0; column < widths.size(); ++column) {
        // Negative widths are raised to 0 before resizing.
        view_->header()->resizeSection(static_cast<int>(column), std::max(0, widths[column]));
    }
}

void DestinationListView::setCaptionText(const QString& text) {
    // The caption lives in the model's header data for column 0; defaultCaption gives the text to
    // put back.
    model_->setHeaderData(0, Qt::Horizontal, text);
}

QString DestinationListView::captionText() const {
    return model_->headerData(0, Qt::Horizontal).toString();
}

bool DestinationListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        emit doubleClicked();
    }
    // The event is not consumed here, so the view still handles the double-click itself.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kasaneru::ui
