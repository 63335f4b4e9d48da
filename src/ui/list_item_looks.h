#pragma once

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "ui/source_row_delegate.h"

class QAbstractItemView;

namespace kasaneru::ui {

// The looks of a list that the common options switch: grid lines between the cells of the
// details views, hot tracking (the row under the pointer becomes the selected one) and the
// hot-track looks (a pointing hand over rows, the rows other than the hot one underlined, the hot
// row underlined). The hot row is the one under the pointer; it is tracked per view.
class ListItemLooks : public QObject {
    Q_OBJECT

public:
    enum HotTrackStyle { HandPoint = 0x1, UnderlineCold = 0x2, UnderlineHot = 0x4 };
    Q_DECLARE_FLAGS(HotTrackStyles, HotTrackStyle)

    // `selectRow` selects a row of the list when hot tracking follows the pointer.
    ListItemLooks(std::function<void(int row)> selectRow, QObject* parent = nullptr);

    // Watches the pointer over this view's rows; `details` says grid lines belong to it.
    void watch(QAbstractItemView& view, bool details);

    bool gridLines() const { return gridLines_; }
    void setGridLines(bool on);
    bool hotTracking() const { return hotTracking_; }
    void setHotTracking(bool on);
    HotTrackStyles hotTrackStyles() const { return styles_; }
    void setHotTrackStyles(HotTrackStyles styles);

    // The row under the pointer in `view`, -1 when there is none.
    int hotRow(const QWidget* view) const;
    // Whether the caption of `row` in `view` is drawn underlined.
    bool underlined(const QWidget* view, int row) const;
    // Whether `view` draws grid lines now.
    bool drawsGrid(const QWidget* view) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        QPointer<QAbstractItemView> view;
        bool details = false;
        int hotRow = -1;
    };
    Watched* find(const QWidget* viewOrViewport);
    const Watched* find(const QWidget* viewOrViewport) const;
    void pointerAt(Watched& watched, int row);
    void refresh();

    std::function<void(int)> selectRow_;
    std::vector<Watched> views_;
    bool gridLines_ = false;
    bool hotTracking_ = false;
    HotTrackStyles styles_;
};

// The source row delegate with the looks above: grid lines and underlined captions.
class LookingSourceRowDelegate : public SourceRowDelegate {
    Q_OBJECT

public:
    LookingSourceRowDelegate(const ListItemLooks& looks, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const ListItemLooks& looks_;
};

}  // namespace kasaneru::ui

Q_DECLARE_OPERATORS_FOR_FLAGS(kasaneru::ui::ListItemLooks::HotTrackStyles)
