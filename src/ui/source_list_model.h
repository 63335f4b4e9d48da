#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "core/backup_pattern.h"

namespace kasaneru::ui {

class QtShellInfo;

// The pattern's source rows as the twelve columns of the source list: the path with its check
// box and icon, then the eleven cells. The model reads the pattern directly; reload() after the
// pattern's rows were changed elsewhere.
class SourceListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 12;
    // Columns 0 to 4 are shown; the login and encryption columns from here on stay closed.
    static constexpr int kFirstClosedColumn = 5;

    enum Role {
        // The row's tick, for every column.
        EnabledRole = Qt::UserRole + 1,
        // Whether the path has the compressed attribute, for every column.
        CompressedRole,
    };

    SourceListModel(BackupPattern& pattern, const QtShellInfo& shell, QObject* parent = nullptr);

    // Re-reads the rows and their compressed attributes.
    void reload();

    static QString columnCaption(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The check box of column 0 ticks and unticks the row.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void checkToggled(int row);

private:
    const SourceItem* itemAt(int row) const;

    BackupPattern& pattern_;
    const QtShellInfo& shell_;
    // The row count as of the last reload: the views must not see rows appear or vanish
    // between resets.
    int rows_ = 0;
    // Read once per reload rather than at every paint.
    std::vector<bool> compressed_;
};

}  // namespace kasaneru::ui
