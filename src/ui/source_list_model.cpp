/*
 * Presents the pattern's source rows to Qt views as a flat table, reading straight from
 * pattern_.Sources without copying the rows. reload() takes a snapshot of the row count and each
 * path's compressed attribute inside a model reset. Every later lookup goes through itemAt, which
 * checks both that snapshot and the live vector. Only the check box of column 0 can be changed;
 * setData writes the tick into the pattern and then emits checkToggled.
 */
#include "ui/source_list_model.h"

#include "core/column_captions.h"

#include <array>

#include "platform/file_attributes.h"
#include "ui/qt_shell_info.h"

namespace kasaneru::ui {

namespace {

// The caption table must have exactly one caption for each column.
static_assert(SourceListModel::kColumnCount == kSourceColumnCaptions.size());

constexpr int kSizeColumn = 1;

// A path whose attributes cannot be read counts as not compressed.
bool hasCompressedAttribute(const std::string& path) {
    const auto attributes = platform::readAttributes(path);
    return attributes && (*attributes & platform::kAttrCompressed) != 0;
}

}  // namespace

SourceListModel::SourceListModel(BackupPattern& pattern, const QtShellInfo& shell, QObject* parent)
    : QAbstractTableModel(parent), pattern_(pattern), shell_(shell) {
    reload();
}

void SourceListModel::reload() {
    beginResetModel();
    // compressed_ is filled in the same order, so index i of it belongs to row i.
    rows_ = static_cast<int>(pattern_.Sources.size());
    compressed_.clear();
    for (const auto& item : pattern_.Sources) {
        compressed_.push_back(hasCompressedAttribute(item.Path));
    }
    endResetModel();
}

QString SourceListModel::columnCaption(int column) {
    if (column < 0 || column >= kColumnCount) {
        return {};
    }
    return QString::fromUtf8(kSourceColumnCaptions[static_cast<std::size_t>(column)]);
}

const SourceItem* SourceListModel::itemAt(int row) const {
    // Checks against the live vector too: if the pattern lost rows without a reload, the missing
    // ones read as nothing instead of past the end.
    if (row < 0 || row >= rows_ || row >= static_cast<int>(pattern_.Sources.size())) {
        return nullptr;
    }
    return &pattern_.Sources[static_cast<std::size_t>(row)];
}

int SourceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int SourceListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant SourceListModel::data(const QModelIndex& index, int role) const {
    const SourceItem* item = itemAt(index.row());
    if (item == nullptr || index.column() < 0 || index.column() >= kColumnCount) {
        return {};
    }
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            if (column == 0) {
                return QString::fromStdString(item->Path);
            }
            // Cells are shifted by one against the columns: column 1 (size) reads Cells[0] and
            // column 11 reads Cells[10], so every item needs eleven cells.
            return QString::fromStdString(item->Cells[static_cast<std::size_t>(column - 1)]);
        case Qt::DecorationRole:
            if (column == 0) {
                return shell_.iconAt(item->IconIndex);
            }
            return {};
        case Qt::CheckStateRole:
            if (column == 0) {
                return item->Enabled ? Qt::Checked : Qt::Unchecked;
            }
            return {};
        case Qt::TextAlignmentRole:
            if (column == kSizeColumn) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return {};
        case EnabledRole:
            return item->Enabled;
        case CompressedRole:
            // Safe to index here because itemAt limited the row to rows_, which is the size of
            // compressed_ after each reload.
            return compressed_[static_cast<std::size_t>(index.row())];
        default:
            return {};
    }
}

QVariant SourceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return columnCaption(section);
    }
    if (role == Qt::TextAlignmentRole && section == kSizeColumn) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags SourceListModel::flags(const QModelIndex& index) const {
    if (itemAt(index.row()) == nullptr) {
        return Qt::NoItemFlags;
    }
    // Every valid cell is selectable; only column 0 also gets the check box.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

bool SourceListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Text edits and clicks on other columns are refused, and so are rows outside the snapshot.
    if (role != Qt::CheckStateRole || index.column() != 0 || itemAt(index.row()) == nullptr) {
        return false;
    }
    auto& item = pattern_.Sources[static_cast<std::size_t>(index.row())];
    // Anything other than Qt::Checked, a partial check included, unticks the row.
    item.Enabled = value.toInt() == Qt::Checked;
    // The whole row changes its look, not only the check box.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumnCount - 1));
    // Sent after dataChanged, so a slot listening to it sees the row already repainted.
    emit checkToggled(index.row());
    return true;
}

}  // namespace kasaneru::ui
