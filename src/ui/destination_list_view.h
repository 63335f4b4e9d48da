#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>

#include "core/backup_pattern.h"

class QStandardItemModel;
class QTreeView;

namespace kasaneru::ui {

class QtShellInfo;

// The destination list "ListView_sub": the destination row with its free space and file system.
// The four login columns carry the program-wide login and stay closed.
class DestinationListView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 7;
    static constexpr int kFirstClosedColumn = 3;
    // The shown columns 0 to 2 (destination, free space, file system).
    using ColumnWidths = std::array<int, 3>;
    static constexpr ColumnWidths kDefaultColumnWidths = {346, 118, 110};

    DestinationListView(BackupPattern& pattern, QtShellInfo& shell, QWidget* parent = nullptr);

    // After the pattern's destination changed.
    void reload();

    ColumnWidths columnWidths() const;
    void setColumnWidths(const ColumnWidths& widths);
    void resetHiddenColumns();

    // The first column's caption; a run shows which pattern it is working on there.
    void setCaptionText(const QString& text);
    QString captionText() const;
    static QString defaultCaption();
    static QString columnCaption(int column);

    QTreeView& treeView() { return *view_; }

signals:
    // A double-click anywhere on the list, also where there is no row yet.
    void doubleClicked();
    // Right-click or the menu key, in global coordinates.
    void contextMenuRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BackupPattern& pattern_;
    QtShellInfo& shell_;
    QStandardItemModel* model_;
    QTreeView* view_;
};

}  // namespace kasaneru::ui
