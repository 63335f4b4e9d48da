#pragma once

#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <array>

#include "core/backup_pattern.h"

class QHeaderView;
class QListView;
class QMimeData;
class QStackedLayout;
class QTreeView;

namespace kasaneru::ui {

class ListItemLooks;
class QtShellInfo;
class SourceListModel;
class SourceRowDelegate;

// Keeps the header's columns first..last at width 0 whatever the user or a rebuild does: they
// hold values the lists carry but never show (logins, passwords, encryption).
void KeepColumnsClosed(QHeaderView& header, int first, int last);

// The source list "ListView_main": the pattern's source rows in one of five view styles, each
// row with a check box that ticks the source for the run. Icons and the plain list show the path
// column only; the two details styles show the size, type, modified and attributes columns too.
class SourceListView : public QWidget {
    Q_OBJECT

public:
    enum ViewStyle { LargeIcons = 1, SmallIcons, List, Details, DetailsRowSelect };
    // The shown columns 0 to 4 (path, size, type, modified, attributes).
    using ColumnWidths = std::array<int, 5>;
    static constexpr ColumnWidths kDefaultColumnWidths = {346, 50, 105, 119, 60};

    SourceListView(BackupPattern& pattern, QtShellInfo& shell, QWidget* parent = nullptr);
    ~SourceListView() override;

    // After the pattern's rows changed; the selection is dropped.
    void reload();

    // The selected row, -1 for none.
    int selectedRow() const;
    // Selects a row (and makes it current); out of range clears the selection.
    void selectRow(int row);

    // 1 large icons, 2 small icons, 3 list, 4 details, 5 details with whole-row selection.
    // Any other value changes nothing and returns false.
    bool setViewStyle(int style);
    int viewStyle() const { return style_; }

    ColumnWidths columnWidths() const;
    void setColumnWidths(const ColumnWidths& widths);
    // Closes the hidden columns again; harmless to call after anything that rebuilds the list.
    void resetHiddenColumns();

    SourceListModel& model() { return *model_; }
    QTreeView& detailsView() { return *details_; }
    QListView& iconView() { return *icons_; }
    // Grid lines, hot tracking and the hot-track looks of the rows.
    ListItemLooks& itemLooks() { return *looks_; }

    // The local paths of a drop, in the order the drag carries them.
    static QStringList droppedPaths(const QMimeData& data);

public slots:
    // A click on the list: the ticks may have changed, so the check text is rebuilt and compared
    // with the stored one.
    void ListView_mainClick();

signals:
    // After ListView_mainClick: the pattern may now need saving.
    void clicked();
    // A double-click anywhere on the list.
    void doubleClicked();
    void filesDropped(const QStringList& paths);
    // A click on a column header, 1-based.
    void headerClicked(int column);
    // Right-click or the menu key, in global coordinates.
    void contextMenuRequested(const QPoint& globalPos);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpDetails();
    void setUpIcons();

    BackupPattern& pattern_;
    SourceListModel* model_;
    ListItemLooks* looks_;
    SourceRowDelegate* delegate_;
    QStackedLayout* stack_;
    QTreeView* details_;
    QListView* icons_;
    int style_ = DetailsRowSelect;
};

}  // namespace kasaneru::ui
