/*
 * Carries out the commands on the source list and the destination of a backup pattern: add, edit,
 * delete, clear, move, sort, file drops and the destination choice. Each command changes
 * pattern_.Sources or the destination rows directly and marks the pattern modified where the
 * content changed. It then calls refresh, which reloads both list views and emits patternEdited.
 * Editing goes through the editor_ and settings_ function objects, and runEditor emits
 * editorClosed after each editor run. Commands that open the editor run inside guarded, so a
 * std::exception becomes an error message box rather than leaving the command.
 */
#include "ui/list_commands.h"

#include <QApplication>
#include <QCollator>
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <numeric>
#include <vector>

#include "core/destination_row.h"
#include "core/pattern_text.h"
#include "run/run_host.h"
#include "ui/destination_list_view.h"
#include "ui/item_editor.h"
#include "ui/message_box.h"
#include "ui/qt_shell_info.h"
#include "ui/source_list_view.h"

namespace kasaneru::ui {

namespace {

QString clearAllQuestion() {
    return QStringLiteral("バックアップリストが全クリアされます。よろしいですか？");
}


// The whole text as a decimal number; `def` when it is not one or does not fit 32 bits.
int integerOr(const QString& text, int def) {
    bool ok = false;
    // For example "12" gives 12, while "12a", "" or "3000000000" give def.
    const int value = text.toInt(&ok, 10);
    return ok ? value : def;
}

// A dropped name as a source path: a folder gets exactly one trailing separator.
std::string droppedSourcePath(QString name) {
    // Trailing separators are stripped first, keeping at least one character, so that a folder
    // ends with exactly one. For example "/data/docs//" becomes "/data/docs", and then
    // "/data/docs/" if it is a folder; the root "/" is left unchanged.
    while (name.size() > 1 && name.endsWith(QLatin1Char('/'))) {
        name.chop(1);
    }
    if (name != QLatin1String("/") && QFileInfo(name).isDir()) {
        name += QLatin1Char('/');
    }
    return name.toStdString();
}

}  // namespace

void MessageBoxPatternHost::beep() {
    QApplication::beep();
}

void MessageBoxPatternHost::showMessage(MessageKind kind, const std::string& text) {
    MessageBox::show(parent_, kind, QString::fromStdString(text));
}

QString SizeSortKey(const std::string& sizeText) {
    // Turns a size cell into text that sorts like its number. The last two characters are dropped
    // and the commas removed, then the value is zero-padded to nine digits: "1,234KB" gives
    // "000001234" and "56KB" gives "000000056". A cell that does not parse counts as 0, and a
    // negative value gets a leading minus.
    QString number = QString::fromStdString(sizeText);
    number.chop(2);
    number.remove(QLatin1Char(','));
    const int value = integerOr(number, 0);
    const QString digits =
        QStringLiteral("%1").arg(std::abs(static_cast<long long>(value)), 9, 10, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

int ListView_mainCompare(const SourceItem& a, const SourceItem& b, int sortState,
                         const QCollator& collator) {
    // The sign of sortState gives the direction and its magnitude the column. Column 1 is the
    // path, column 2 is the size cell by its padded key, and 3 and up are the cell at column - 2;
    // for example -4 compares cell 2 in descending order. Column 0, or a column past the cells,
    // makes every pair equal.
    const int column = std::abs(sortState);
    if (column == 0) {
        return 0;
    }
    QString left;
    QString right;
    if (column == 1) {
        left = QString::fromStdString(a.Path);
        right = QString::fromStdString(b.Path);
    } else if (column == 2) {
        left = SizeSortKey(a.Cells[SourceItem::SizeText]);
        right = SizeSortKey(b.Cells[SourceItem::SizeText]);
    } else {
        const auto cell = static_cast<std::size_t>(column - 2);
        if (cell >= SourceItem::CellCount) {
            return 0;
        }
        left = QString::fromStdString(a.Cells[cell]);
        right = QString::fromStdString(b.Cells[cell]);
    }
    // Size keys of up to nine digits have equal length, so comparing them character by character
    // follows their numbers; names follow the collator's locale rules.
    const int result = collator.compare(left, right);
    return sortState < 0 ? -result : result;
}

ListCommands::ListCommands(BackupPattern& pattern, QtShellInfo& shell, SourceListView& sources,
                           DestinationListView& destination, QWidget* window, QObject* parent)
    : QObject(parent),
      pattern_(pattern),
      shell_(shell),
      sources_(sources),
      destination_(destination),
      window_(window),
      host_(window),
      editor_([](QWidget* mainWindow, TransferValues& values, const QString& title,
                 const SettingsStore& settings) {
          // The editor's return value is dropped; callers read the outcome from values.State.
          TFrmItemEdit::Edit(mainWindow, values, title, settings);
      }),
      settings_([] { return SettingsStore(); }) {}

void ListCommands::guarded(const std::function<void()>& command) {
    try {
        // Exceptions not derived from std::exception are not caught here and pass on to the
        // caller.
        command();
    } catch (const std::exception& error) {
        MessageBox::show(window_, MessageKind::Error, QString::fromStdString(error.what()));
    }
}

void ListCommands::runEditor(TransferValues& values, const QString& title) {
    const SettingsStore settings = settings_();
    editor_(window_, values, title, settings);
    // editorClosed is emitted whether the user confirmed or cancelled.
    emit editorClosed();
}

void ListCommands::refresh() {
    sources_.reload();
    destination_.reload();
    emit patternEdited();
}

void ListCommands::addSource() {
    guarded([this] {
        TransferValues values;
        values.Reset();
        values.State = EditorState::NewSource;
        runEditor(values, TFrmItemEdit::sourceTitle());
        // Any other state, Cancelled in particular, means the user backed out, so nothing is
        // added.
        if (values.State != EditorState::NewSource) {
            return;
        }
        if (AddSourceItem(pattern_, values.Path, values, shell_, host_)) {
            refresh();
        }
    });
}

void ListCommands::editSource() {
    editSourceRow(sources_.selectedRow());
}

void ListCommands::editSourceRow(int row) {
    // A negative or too-large row does nothing.
    if (row < 0 || row >= static_cast<int>(pattern_.Sources.size())) {
        return;
    }
    guarded([this, row] {
        const SourceItem& item = pattern_.Sources[static_cast<std::size_t>(row)];
        TransferValues values;
        values.Reset();
        values.State = EditorState::EditSource;
        values.Path = item.Path;
        values.Login = IsTrueText(item.Cells[SourceItem::Login]);
        values.Logoff = IsTrueText(item.Cells[SourceItem::Logoff]);
        values.LoginName = item.Cells[SourceItem::LoginName];
        values.Password = item.Cells[SourceItem::Password];
        values.Encrypt = IsTrueText(item.Cells[SourceItem::Encrypt]);
        // An encryption mode cell that is not a whole number reads as mode 1.
        values.EncryptMode =
            integerOr(QString::fromStdString(item.Cells[SourceItem::EncryptMode]), 1);
        values.EncryptKey = item.Cells[SourceItem::EncryptKey];
        runEditor(values, TFrmItemEdit::sourceTitle());
        // The window may have reloaded the pattern while the editor was open.
        if (values.State != EditorState::EditSource ||
            row >= static_cast<int>(pattern_.Sources.size())) {
            return;
        }
        // The display cells and the icon keep describing the old path until the next load.
        SourceItem& edited = pattern_.Sources[static_cast<std::size_t>(row)];
        edited.Path = values.Path;
        SetLoginCells(edited, values);
        pattern_.MarkSourcesModified();
        refresh();
        sources_.selectRow(row);
    });
}

void ListCommands::deleteSelected() {
    deleteRow(sources_.selectedRow());
}

void ListCommands::deleteRow(int row) {
    if (row < 0 || row >= static_cast<int>(pattern_.Sources.size())) {
        return;
    }
    // The row is removed without a confirmation, unlike the whole list in clearAll.
    pattern_.Sources.erase(pattern_.Sources.begin() + row);
    pattern_.MarkSourcesModified();
    refresh();
}

void ListCommands::clearAll() {
    host_.beep();
    // Only an explicit Yes clears the list; any other answer leaves it unchanged.
    if (MessageBox::ask(window_, MessageKind::Confirmation, clearAllQuestion()) != Answer::Yes) {
        return;
    }
    pattern_.Sources.clear();
    pattern_.MarkSourcesModified();
    refresh();
}

void ListCommands::moveUp() {
    moveRow(sources_.selectedRow(), -1);
}

void ListCommands::moveDown() {
    moveRow(sources_.selectedRow(), +1);
}

void ListCommands::moveRow(int row, int delta) {
    const int count = static_cast<int>(pattern_.Sources.size());
    const int target = row + delta;
    // Moving the first row up or the last row down does nothing, as does a row out of range; for
    // example, with 3 rows, row 2 with delta +1 gives target 3, which is out of range.
    if (row < 0 || row >= count || target < 0 || target >= count) {
        return;
    }
    auto& sources = pattern_.Sources;
    SourceItem moved = std::move(sources[static_cast<std::size_t>(row)]);
    sources.erase(sources.begin() + row);
    // The icon index is looked up again for the moved row's path before the row is reinserted.
    moved.IconIndex = shell_.iconIndex(moved.Path);
    sources.insert(sources.begin() + target, std::move(moved));
    // Only the order changed: the pattern does not count as modified for that.
    refresh();
    sources_.selectRow(target);
}

void ListCommands::sortByColumn(int column) {
    // Valid columns run from 1, the path, to 1 + CellCount, the last cell; any other column is
    // ignored and leaves the sort state unchanged.
    if (column < 1 || column > 1 + static_cast<int>(SourceItem::CellCount)) {
        return;
    }
    // Clicking the current column again flips its direction: with sortState_ at 3, column 3 gives
    // -3 and then 3 again, while column 2 starts ascending at 2.
    sortState_ = std::abs(sortState_) == column ? -sortState_ : column;

    const QCollator collator;
    auto& sources = pattern_.Sources;
    // Sorting indices instead of the items lets the loop below find where the selected row went.
    // stable_sort keeps rows that compare equal in their present order, including all rows when
    // the compare returns 0.
    std::vector<std::size_t> order(sources.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return ListView_mainCompare(sources[a], sources[b], sortState_, collator) < 0;
    });
    const int selected = sources_.selectedRow();
    int selectedAfter = -1;
    std::vector<SourceItem> sorted;
    sorted.reserve(sources.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // For example, if the selected row 4 comes first in the order, selectedAfter becomes 0;
        // with no selected row among the indices it stays -1.
        if (static_cast<int>(order[i]) == selected) {
            selectedAfter = static_cast<int>(i);
        }
        sorted.push_back(std::move(sources[order[i]]));
    }
    sources = std::move(sorted);
    // Unlike moveRow, a sort counts as a modification of the pattern.
    pattern_.MarkSourcesModified();
    refresh();
    sources_.selectRow(selectedAfter);
}

void ListCommands::dropFiles(const QStringList& paths) {
    bool added = false;
    for (const QString& name : paths) {
        // Pending events are handled between names, so the window keeps responding during a large
        // drop.
        QCoreApplication::processEvents();
        // Drops bring no login: the row gets the values of a fresh item.
        const TransferValues values;
        // The call comes before "|| added" so that AddSourceItem runs for every name; with added
        // first, a true value would short-circuit and skip the remaining names.
        added = AddSourceItem(pattern_, droppedSourcePath(name), values, shell_, host_) || added;
    }
    if (added) {
        refresh();
    }
}

void ListCommands::chooseDestination() {
    guarded([this] {
        TransferValues values;
        values.Reset();
        values.State = EditorState::NewDestination;
        // With an existing destination the editor opens in the edit state with its path and login;
        // otherwise it starts empty as a new destination.
        if (const DestinationItem* current = pattern_.Destination()) {
            values.State = EditorState::EditDestination;
            values.Path = current->Path;
            values.Login = IsTrueText(current->Cells[DestinationItem::Login]);
            values.Logoff = IsTrueText(current->Cells[DestinationItem::Logoff]);
            values.LoginName = current->Cells[DestinationItem::LoginName];
            values.Password = current->Cells[DestinationItem::Password];
        }
        runEditor(values, TFrmItemEdit::destinationTitle());
        // Cancelled, or any other state, leaves the destination unchanged.
        if (values.State != EditorState::NewDestination &&
            values.State != EditorState::EditDestination) {
            return;
        }
        // Read before anything changes, so that an unreadable setting leaves the list as it was.
        const int unit = FreeSpaceUnit(settings_());
        DestinationItem row;
        row.Path = values.Path;
        row.IconIndex = shell_.iconIndex(values.Path);
        // After this the destination list holds exactly one row, replacing any earlier ones.
        pattern_.DestinationRows.assign(1, row);
        pattern_.DestinationLogin = {FlagText(values.Login), FlagText(values.Logoff),
                                     values.LoginName, values.Password};
        RefreshDestinationRow(pattern_, unit);
        pattern_.MarkSourcesModified();
        pattern_.EnableRunCommands();
        refresh();
    });
}

}  // namespace kasaneru::ui
