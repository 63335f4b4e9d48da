/*
 * Changes how source rows look by changing their style option before the default item painting
 * runs, using the two roles the source model gives for each cell. lookOf decides the look: an
 * unticked row gets grey and a strike-out even when it is also compressed, a ticked compressed row
 * gets blue, and any other row keeps the list's own look.
 */
#include "ui/source_row_delegate.h"

#include "ui/source_list_model.h"

namespace kasaneru::ui {

SourceRowDelegate::Look SourceRowDelegate::lookOf(bool enabled, bool compressed) {
    if (!enabled) {
        return {uncheckedColor(), true};
    }
    if (compressed) {
        return {compressedColor(), false};
    }
    return {};
}

void SourceRowDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant enabled = index.data(SourceListModel::EnabledRole);
    // An index with no EnabledRole, such as one from another model, counts as ticked.
    const Look look = lookOf(!enabled.isValid() || enabled.toBool(),
                             index.data(SourceListModel::CompressedRole).toBool());
    if (look.textColor) {
        option->palette.setColor(QPalette::Text, *look.textColor);
    }
    if (look.struckOut) {
        option->font.setStrikeOut(true);
    }
}

}  // namespace kasaneru::ui
