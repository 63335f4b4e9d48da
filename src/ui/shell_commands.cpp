/*
 * Binds the window's shell actions to handlers that open folders, searches, properties, help and
 * the log file through Desktop, plus the two commands that delete stored settings. Source paths
 * come from the source list's selected row, and destination paths from the first selected row of
 * the destination tree. Each row is used as an index into the pattern's lists and dropped when out
 * of range. Free folder choices go through the shared picker. deleteSettings works with
 * exitFlags_, so the window close it starts neither asks nor saves.
 */
#include "ui/shell_commands.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QWidget>

#include "core/settings_store.h"
#include "core/settings_table.h"
#include "platform/app_paths.h"
#include "platform/path_style.h"
#include "run/run_log.h"
#include "run/run_settings.h"
#include "ui/desktop.h"
#include "ui/destination_list_view.h"
#include "ui/error_guard.h"
#include "ui/folder_picker.h"
#include "ui/main_actions.h"
#include "ui/message_box.h"
#include "ui/source_list_view.h"

namespace kasaneru::ui {

namespace {

// The opener the options dialog offers; also taken when the setting is empty, as an empty
// program would start nothing and the command would silently do nothing.
constexpr const char* kDefaultLogEditor = "xdg-open";

}  // namespace

// The folder that holds a source row's path, as the native path style splits it, so the file
// manager or search opens where the source lies.
std::string SourceRowFolder(const std::string& path) {
    return platform::nativePathStyle().folderPart(path);
}

std::string DestinationSearchFolder(const std::string& path) {
    const platform::PathStyle& style = platform::nativePathStyle();
    // A root is passed unchanged; any other path gets the style's trailing separator, so the
    // search starts inside the folder and the root's separator is not doubled.
    return style.isRoot(path) ? path : style.withTrailingSeparator(path);
}

ShellCommands::ShellCommands(MainActions& actions, const BackupPattern& pattern, Targets targets,
                             ExitFlags& exitFlags, QObject* parent)
    : QObject(parent), pattern_(pattern), targets_(targets), exitFlags_(exitFlags) {
    // Each name is looked up in MainActions, and the action's triggered signal is connected to the
    // given member handler.
    const auto bind = [this, &actions](const char* name, void (ShellCommands::*handler)()) {
        connect(actions[name], &QAction::triggered, this, handler);
    };
    bind("Action_exp", &ShellCommands::Action_expExecute);
    bind("Action_findfile", &ShellCommands::Action_findfileExecute);
    bind("Action_open_exp", &ShellCommands::Action_open_expExecute);
    bind("Action_open_findfile", &ShellCommands::Action_open_findfileExecute);
    bind("Action_open_exp_after", &ShellCommands::Action_open_exp_afterExecute);
    bind("Action_open_after_findfile", &ShellCommands::Action_open_after_findfileExecute);
    bind("Action_propreties", &ShellCommands::Action_propretiesExecute);
    bind("Action_logfile_sansyo", &ShellCommands::Action_logfile_sansyoExecute);
    bind("Action_help", &ShellCommands::Action_helpExecute);
    bind("Action_gamensize_del", &ShellCommands::Action_gamensize_delExecute);
    bind("Action_kasa_regdel", &ShellCommands::Action_kasa_regdelExecute);
}

std::optional<std::string> ShellCommands::selectedSourcePath() const {
    const int row = targets_.sources.selectedRow();
    // selectedRow is negative without a selection; the upper bound also covers a list that shows
    // more rows than pattern_.Sources holds.
    if (row < 0 || row >= static_cast<int>(pattern_.Sources.size())) {
        return std::nullopt;
    }
    return pattern_.Sources[static_cast<std::size_t>(row)].Path;
}

std::optional<std::string> ShellCommands::selectedDestinationPath() const {
    const QItemSelectionModel* selection = targets_.destination.treeView().selectionModel();
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    // Only the first selected row counts when several are selected.
    const int row = rows.front().row();
    if (row < 0 || row >= static_cast<int>(pattern_.DestinationRows.size())) {
        return std::nullopt;
    }
    return pattern_.DestinationRows[static_cast<std::size_t>(row)].Path;
}

std::optional<std::string> ShellCommands::pickFolder(const QString& title) {
    TSHBrowseForFolderEx& picker = targets_.picker;
    picker.setCaption(title);
    // A cancelled picker or an empty choice yields nullopt, so the calling command does nothing.
    if (!picker.Execute() || picker.SelectedPath().isEmpty()) {
        return std::nullopt;
    }
    return picker.SelectedPath().toStdString();
}

void ShellCommands::Action_expExecute() {
    if (const auto folder = pickFolder(QStringLiteral("ファイルマネージャで開くフォルダの選択"))) {
        Desktop().openFolder(*folder);
    }
}

void ShellCommands::Action_findfileExecute() {
    if (const auto folder = pickFolder(QStringLiteral("検索ダイアログの開くフォルダ選択"))) {
        Desktop().searchFolder(*folder);
    }
}

void ShellCommands::Action_open_expExecute() {
    // Without a selection the file manager opens at its usual place.
    const auto path = selectedSourcePath();
    Desktop().openFolder(path ? SourceRowFolder(*path) : std::string());
}

void ShellCommands::Action_open_findfileExecute() {
    // Unlike opening, searching needs a selection; without one the command does nothing.
    if (const auto path = selectedSourcePath()) {
        Desktop().searchFolder(SourceRowFolder(*path));
    }
}

void ShellCommands::Action_open_exp_afterExecute() {
    // With no valid destination row, the empty path lets the file manager open at its usual place.
    Desktop().openFolder(selectedDestinationPath().value_or(std::string()));
}

void ShellCommands::Action_open_after_findfileExecute() {
    if (const auto path = selectedDestinationPath()) {
        Desktop().searchFolder(DestinationSearchFolder(*path));
    }
}

void ShellCommands::Action_propretiesExecute() {
    if (const auto path = selectedSourcePath()) {
        Desktop().showProperties(*path);
    }
}

void ShellCommands::Action_logfile_sansyoExecute() {
    // Pending events are handled before the store is read and the editor is started.
    QApplication::processEvents();
    RunGuarded(&targets_.window, [] {
        const SettingsStore store;
        // The file the runs write, under the same defaults as theirs.
        RunSettings names;
        names.logdir = store.read(settings::logdir);
        names.LogFile = store.read(settings::LogFile);
        std::string editor = store.read(settings::LogEditDialog);
        // An empty or blank setting, such as "  ", counts as unset and is replaced by the default
        // opener.
        if (editor.find_first_not_of(" \t") == std::string::npos) {
            editor = kDefaultLogEditor;
        }
        Desktop().openInEditor(editor, LogPath(names), platform::programFolder());
    });
}

void ShellCommands::Action_helpExecute() {
    // Opens help at topic 0.
    Desktop().openHelp(0);
}

void ShellCommands::Action_gamensize_delExecute() {
    deleteSettings(false, QStringLiteral("画面のサイズ情報を削除しますか？"),
                   QStringLiteral("画面のサイズ情報を削除しました。"));
}

void ShellCommands::Action_kasa_regdelExecute() {
    deleteSettings(true, QStringLiteral("Kasaneru Liteのレジストリ情報を削除しますか？"),
                   QStringLiteral("Kasaneru Liteレジストリ情報を削除しました。"));
}

// The flow is: ask, set the exit flag, delete the window section or all settings, then confirm and
// close the window. On a refusal or a failure it returns early and the window stays open.
void ShellCommands::deleteSettings(bool deleteAll, const QString& question, const QString& done) {
    QWidget& window = targets_.window;
    QApplication::beep();
    // Any answer but Yes returns before the flag or the store is touched.
    if (MessageBox::ask(&window, MessageKind::Confirmation, question) != Answer::Yes) {
        return;
    }
    // Set first: the close that follows must neither ask nor write the window settings back.
    exitFlags_.SettingsDeleted = true;
    bool deleted = false;
    // deleted becomes true only when the whole deletion finished; RunGuarded shows any error and
    // returns normally, so the flag is checked afterwards.
    RunGuarded(&window, [deleteAll, &deleted] {
        SettingsStore store;
        if (deleteAll) {
            store.deleteAll();
        } else {
            store.deleteSection(settings::kWindow);
        }
        deleted = true;
    });
    if (!deleted) {
        // The error has been shown; nothing was deleted, so the window stays and closes as
        // usual later on.
        exitFlags_.SettingsDeleted = false;
        return;
    }
    QApplication::beep();
    MessageBox::show(&window, MessageKind::Information, done);
    // The close runs with SettingsDeleted still set, so the deleted settings are not written back.
    window.close();
}

}  // namespace kasaneru::ui
