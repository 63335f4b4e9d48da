#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "core/backup_pattern.h"
#include "core/pattern_host.h"
#include "core/settings_store.h"
#include "core/source_rows.h"

class QCollator;
class QWidget;

namespace kasaneru::ui {

class DestinationListView;
class QtShellInfo;
class SourceListView;

// Pattern messages as the program's dialogs, with the system beep.
class MessageBoxPatternHost final : public PatternHost {
public:
    explicit MessageBoxPatternHost(QWidget* parent) : parent_(parent) {}
    void beep() override;
    void showMessage(MessageKind kind, const std::string& text) override;
    // The lists never show balloons; the tray icon belongs to the main window.
    void showBalloon(const std::string&, const std::string&, int) override {}

private:
    QWidget* parent_;
};

// The size column sorts by the number of KB as nine zero-padded digits (cell text less its "KB",
// without separators; "<DIR>" and anything else that is not a number count as 0).
QString SizeSortKey(const std::string& sizeText);

// The comparison of two source rows for a sort state (+k ascending by the 1-based column k,
// -k descending): the path, the size key, or the cell text, by the user's locale.
int ListView_mainCompare(const SourceItem& a, const SourceItem& b, int sortState,
                         const QCollator& collator);

// The user's commands on the source and destination lists. Every command that changes the
// pattern reloads both lists and then emits patternEdited(), so the window can update the save
// and run commands from the pattern's flags.
class ListCommands : public QObject {
    Q_OBJECT

public:
    // Opens the item editor on the transfer values; their state says what came of it.
    using Editor = std::function<void(QWidget* window, TransferValues& values, const QString& title,
                                      const SettingsStore& settings)>;
    // The settings store for the free-space unit and the editor.
    using SettingsFactory = std::function<SettingsStore()>;

    ListCommands(BackupPattern& pattern, QtShellInfo& shell, SourceListView& sources,
                 DestinationListView& destination, QWidget* window, QObject* parent = nullptr);

    // The item editor dialog unless replaced (tests script it).
    void setEditor(Editor editor) { editor_ = std::move(editor); }
    // The user's settings file unless replaced.
    void setSettingsFactory(SettingsFactory factory) { settings_ = std::move(factory); }

    // 0 before the first sort, +k ascending by column k, -k descending.
    int sortState() const { return sortState_; }

    // The row commands for a given row; the selection commands below call them.
    void editSourceRow(int row);
    void deleteRow(int row);
    // Moves a row by one place up (-1) or down (+1) and selects it; nothing at the ends.
    void moveRow(int row, int delta);

public slots:
    // Action_BItem_Add: the editor for a new source, then AddSourceItem.
    void addSource();
    // Action_BItem_Update (and a double-click on the source list): the selected row.
    void editSource();
    // Action_item_del (Del), without asking.
    void deleteSelected();
    // Action_item_alldel (Shift+Del): asks, then empties the source list; the destination stays.
    void clearAll();
    // Action_Item_Up (Ctrl+U), Action_Item_Down (Ctrl+D).
    void moveUp();
    void moveDown();
    // A click on the source list's header, 1-based: the same column again flips the direction.
    void sortByColumn(int column);
    // Files dropped on the window, in the order given: folders get their trailing "/".
    void dropFiles(const QStringList& paths);
    // Action_AItem_Add (and a double-click on the destination list).
    void chooseDestination();

signals:
    // Right after the editor closed and before its result is applied. The window's reload on
    // activation belongs here: Qt delivers the activation only after the command has finished,
    // where it would throw the result away.
    void editorClosed();
    // After any change of the pattern by a command; the lists are reloaded by then.
    void patternEdited();

private:
    void runEditor(TransferValues& values, const QString& title);
    void refresh();
    // Shows an error that escaped a command (an unreadable settings file) as the program's
    // error dialog instead of letting it leave the event loop.
    void guarded(const std::function<void()>& command);

    BackupPattern& pattern_;
    QtShellInfo& shell_;
    SourceListView& sources_;
    DestinationListView& destination_;
    QWidget* window_;
    MessageBoxPatternHost host_;
    Editor editor_;
    SettingsFactory settings_;
    int sortState_ = 0;
};

}  // namespace kasaneru::ui
