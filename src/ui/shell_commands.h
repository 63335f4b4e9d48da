#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "app/exit_flags.h"
#include "core/backup_pattern.h"

class QWidget;

namespace kasaneru::ui {

class DestinationListView;
class MainActions;
class SourceListView;
class TSHBrowseForFolderEx;

// The folder a source row stands for in the desktop commands: a folder row ("/a/b/") itself, a
// file row the folder that holds it.
std::string SourceRowFolder(const std::string& path);
// A destination as a folder to search in: with its trailing "/", a root as it is.
std::string DestinationSearchFolder(const std::string& path);

// The main window's commands that hand a place to the desktop (file manager, search tool,
// properties view, log editor, help pages) and the two clean-ups of the program's settings.
// Every desktop call goes through Desktop() and is fire-and-forget.
class ShellCommands : public QObject {
    Q_OBJECT

public:
    struct Targets {
        // The main window: owner of the questions, closed after a clean-up.
        QWidget& window;
        SourceListView& sources;
        DestinationListView& destination;
        // The main window's folder picker, shared with its other commands so that each opens
        // where the last one left off.
        TSHBrowseForFolderEx& picker;
    };

    ShellCommands(MainActions& actions, const BackupPattern& pattern, Targets targets,
                  ExitFlags& exitFlags, QObject* parent = nullptr);

public slots:
    void Action_expExecute();
    void Action_findfileExecute();
    void Action_open_expExecute();
    void Action_open_findfileExecute();
    void Action_open_exp_afterExecute();
    void Action_open_after_findfileExecute();
    void Action_propretiesExecute();
    void Action_logfile_sansyoExecute();
    void Action_helpExecute();
    void Action_gamensize_delExecute();
    void Action_kasa_regdelExecute();

private:
    // The path of the selected row, nullopt without a selection.
    std::optional<std::string> selectedSourcePath() const;
    std::optional<std::string> selectedDestinationPath() const;
    // The picker with this title; the chosen folder, nullopt when cancelled.
    std::optional<std::string> pickFolder(const QString& title);
    // Asks, deletes, tells and closes the window; `deleteAll` decides between the whole settings
    // and the window's section.
    void deleteSettings(bool deleteAll, const QString& question, const QString& done);

    const BackupPattern& pattern_;
    Targets targets_;
    ExitFlags& exitFlags_;
};

}  // namespace kasaneru::ui
