/*
 * Event filter on a header's viewport that lets a press just past the end of the last section drag
 * open a trailing zero-width column. install parents the filter to the header and turns on mouse
 * tracking, so moves arrive with no button held, which the hover cursor needs. A press inside
 * inGrip records the column from openableColumn and the press x. Later moves resize that column to
 * the distance from the press point, and the release ends the drag.
 */
#include "ui/trailing_column_grip.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

namespace kasaneru::ui {

TrailingColumnGrip::TrailingColumnGrip(QHeaderView& header) : QObject(&header), header_(header) {}

TrailingColumnGrip* TrailingColumnGrip::install(QHeaderView& header) {
    auto* grip = new TrailingColumnGrip(header);
    header.viewport()->installEventFilter(grip);
    header.viewport()->setMouseTracking(true);
    return grip;
}

int TrailingColumnGrip::openableColumn() const {
    // Walks visual positions from the last one. Hidden sections are skipped. The first visible
    // section wider than 0 ends the search with -1. A zero-width section that is not Interactive
    // is passed over, and the search continues to its left.
    for (int visual = header_.count() - 1; visual >= 0; --visual) {
        const int logical = header_.logicalIndex(visual);
        if (header_.isSectionHidden(logical)) {
            continue;
        }
        if (header_.sectionSize(logical) > 0) {
            return -1;
        }
        if (header_.sectionResizeMode(logical) == QHeaderView::Interactive) {
            return logical;
        }
    }
    return -1;
}

int TrailingColumnGrip::gripStart() const {
    // Converts the header's total length into viewport x when the header is scrolled: length 500
    // with offset 120 puts the grip at x 380.
    return header_.length() - header_.offset();
}

bool TrailingColumnGrip::inGrip(int x) const {
    const int margin = header_.style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, &header_);
    const int start = gripStart();
    // The grip is at least 2 px wide even when the style's margin is smaller. It exists only on
    // horizontal, left-to-right headers.
    return header_.orientation() == Qt::Horizontal && !header_.isRightToLeft() && x >= start &&
           x < start + std::max(margin, 2) && openableColumn() >= 0;
}

bool TrailingColumnGrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != header_.viewport()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int x = mouse->position().toPoint().x();
            if (mouse->button() != Qt::LeftButton || !inGrip(x)) {
                return false;
            }
            dragged_ = openableColumn();
            dragStart_ = x;
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int x = mouse->position().toPoint().x();
            if (dragged_ >= 0) {
                // Moving left of the press point clamps the width to 0. For example, a press at
                // 380 and a move to 430 gives a width of 50.
                header_.resizeSection(dragged_, std::max(0, x - dragStart_));
                return true;
            }
            // The split cursor is shown only while hovering with no button held.
            if (mouse->buttons() == Qt::NoButton && inGrip(x)) {
                header_.setCursor(Qt::SplitHCursor);
                cursorSet_ = true;
                return true;
            }
            // The cursor is unset only if this filter set it, so a cursor set elsewhere is left
            // alone.
            if (cursorSet_) {
                header_.unsetCursor();
                cursorSet_ = false;
            }
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (dragged_ < 0) {
                return false;
            }
            // A release is consumed only when it ends a drag of this filter.
            dragged_ = -1;
            return true;
        default:
            return false;
    }
}

}  // namespace kasaneru::ui
