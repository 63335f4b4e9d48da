#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <optional>

namespace kasaneru::ui {

// Draws a source row: a compressed path in blue, an unticked row struck out in grey. The grey
// wins over the blue, so that a row the run will skip always looks skipped.
class SourceRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    struct Look {
        std::optional<QColor> textColor;  // none: the list's own colour
        bool struckOut = false;
    };
    static Look lookOf(bool enabled, bool compressed);

    static QColor uncheckedColor() { return QColor(192, 192, 192); }
    static QColor compressedColor() { return QColor(0, 0, 255); }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace kasaneru::ui
