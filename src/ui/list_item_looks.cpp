/*
 * Tracks, for each watched view, the row under the pointer and turns the common list options into
 * behaviour. An event filter on each viewport feeds pointer moves and leaves into pointerAt, which
 * updates the hot row and the cursor and, with hot tracking on, selects the row through the
 * selectRow callback. Each setter stores its option and calls refresh, which switches mouse
 * tracking on every viewport and repaints it. LookingSourceRowDelegate asks this object at paint
 * time whether a caption is underlined and whether grid lines are drawn, so a changed option shows
 * with the repaint that refresh requests.
 */
#include "ui/list_item_looks.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace kasaneru::ui {

ListItemLooks::ListItemLooks(std::function<void(int row)> selectRow, QObject* parent)
    : QObject(parent), selectRow_(std::move(selectRow)) {}

// The filter goes on the viewport rather than the view because the mouse events over the rows are
// delivered to the viewport; refresh then sets that viewport's tracking from the current options.
void ListItemLooks::watch(QAbstractItemView& view, bool details) {
    views_.push_back({&view, details, -1});
    view.viewport()->installEventFilter(this);
    refresh();
}

void ListItemLooks::setGridLines(bool on) {
    gridLines_ = on;
    refresh();
}

void ListItemLooks::setHotTracking(bool on) {
    hotTracking_ = on;
    refresh();
}

void ListItemLooks::setHotTrackStyles(HotTrackStyles styles) {
    styles_ = styles;
    refresh();
}

// Accepts the view or its viewport: the delegate passes option.widget, the event filter passes the
// viewport. An entry whose view was destroyed holds a null QPointer and is skipped; it is never
// removed from views_.
ListItemLooks::Watched* ListItemLooks::find(const QWidget* viewOrViewport) {
    for (Watched& watched : views_) {
        if (watched.view != nullptr &&
            (watched.view == viewOrViewport || watched.view->viewport() == viewOrViewport)) {
            return &watched;
        }
    }
    return nullptr;
}

// Shares the lookup with the non-const overload; the cast only reaches it, and the result goes
// back out as const.
const ListItemLooks::Watched* ListItemLooks::find(const QWidget* viewOrViewport) const {
    return const_cast<ListItemLooks*>(this)->find(viewOrViewport);
}

int ListItemLooks::hotRow(const QWidget* view) const {
    const Watched* watched = find(view);
    return watched == nullptr ? -1 : watched->hotRow;
}

// Row -1, or any row other than the hot one, counts as cold. With both underline flags set every
// caption is underlined; with neither, none is.
bool ListItemLooks::underlined(const QWidget* view, int row) const {
    const bool hot = row >= 0 && row == hotRow(view);
    return hot ? styles_.testFlag(UnderlineHot) : styles_.testFlag(UnderlineCold);
}

bool ListItemLooks::drawsGrid(const QWidget* view) const {
    const Watched* watched = find(view);
    return gridLines_ && watched != nullptr && watched->details;
}

void ListItemLooks::refresh() {
    // The pointer is only followed while a look depends on it.
    const bool follow = hotTracking_ || styles_ != HotTrackStyles();
    for (Watched& watched : views_) {
        if (watched.view == nullptr) {
            continue;
        }
        QWidget* viewport = watched.view->viewport();
        viewport->setMouseTracking(follow);
        if (!follow) {
            watched.hotRow = -1;
        }
        // Clears a hand cursor left over from before HandPoint was switched off; while HandPoint
        // is on, the cursor is left for pointerAt to set.
        if (!styles_.testFlag(HandPoint)) {
            viewport->unsetCursor();
        }
        viewport->update();
    }
}

// The cursor is set on every call, and row -1 (leaving the viewport, or empty space) gives the
// normal cursor. Repaint and selection only happen when the hot row changes, so moving within one
// row does not reselect it on each move event.
void ListItemLooks::pointerAt(Watched& watched, int row) {
    QWidget* viewport = watched.view->viewport();
    if (styles_.testFlag(HandPoint) && row >= 0) {
        viewport->setCursor(Qt::PointingHandCursor);
    } else {
        viewport->unsetCursor();
    }
    if (row == watched.hotRow) {
        return;
    }
    watched.hotRow = row;
    // Only the underline looks depend on the hot row, so without them a change of hot row needs no
    // repaint.
    if (styles_.testFlag(UnderlineHot) || styles_.testFlag(UnderlineCold)) {
        viewport->update();
    }
    // When the pointer leaves the rows (row -1) the last selection stays.
    if (hotTracking_ && row >= 0 && selectRow_) {
        selectRow_(row);
    }
}

bool ListItemLooks::eventFilter(QObject* watchedObject, QEvent* event) {
    // Only pointer moves and leaving the viewport matter here; every event, these included, is
    // passed on to the base filter, so none is consumed.
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::Leave) {
        return QObject::eventFilter(watchedObject, event);
    }
    Watched* watched = find(qobject_cast<QWidget*>(watchedObject));
    // With no look following the pointer the event is left alone; this also covers moves that
    // still arrive while a button is held and tracking is off.
    if (watched == nullptr || (!hotTracking_ && styles_ == HotTrackStyles())) {
        return QObject::eventFilter(watchedObject, event);
    }
    int row = -1;
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Over empty space below the last row indexAt gives an invalid index whose row is -1, so
        // that space counts as no hot row.
        row = watched->view->indexAt(move->position().toPoint()).row();
    }
    pointerAt(*watched, row);
    return QObject::eventFilter(watchedObject, event);
}

LookingSourceRowDelegate::LookingSourceRowDelegate(const ListItemLooks& looks, QObject* parent)
    : SourceRowDelegate(parent), looks_(looks) {}

void LookingSourceRowDelegate::initStyleOption(QStyleOptionViewItem* option,
                                               const QModelIndex& index) const {
    // The base options come first so that the underline is added on top of the font they set.
    SourceRowDelegate::initStyleOption(option, index);
    // The caption is what gets underlined, as in the icon views where it is all there is.
    if (index.column() == 0 && looks_.underlined(option->widget, index.row())) {
        option->font.setUnderline(true);
    }
}

void LookingSourceRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    SourceRowDelegate::paint(painter, option, index);
    // The grid is drawn after the base painting so the cell's background does not cover it.
    if (!looks_.drawsGrid(option.widget)) {
        return;
    }
    // The grid colour comes from the style's table grid-line hint, read as an RGB value; without a
    // widget to ask, the palette's Mid colour is used.
    const QStyle* style = option.widget != nullptr ? option.widget->style() : nullptr;
    const QColor grid = style != nullptr
                            ? QColor(static_cast<QRgb>(style->styleHint(
                                  QStyle::SH_Table_GridLineColor, &option, option.widget)))
                            : option.palette.color(QPalette::Mid);
    painter->save();
    painter->setPen(grid);
    const QRect cell = option.rect;
    // Each cell draws only its right and bottom edges; the neighbouring cells supply the left and
    // top, so no line is drawn twice. Saving and restoring the painter keeps the pen from reaching
    // the next cell.
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
}

}  // namespace kasaneru::ui
