/*
 * Wires five main-window actions to slots that each open one modal tool dialog inside RunGuarded,
 * parented to the main window. The constructor looks the actions up by name in MainActions and
 * connects their triggered signals to the slots. The window, pattern and shell are held by
 * reference, so they must outlive this object. Only the wizard slot passes the pattern on and
 * refreshes the destination row afterwards.
 */
#include "ui/tool_dialogs.h"

#include <QAction>

#include "core/destination_row.h"
#include "core/settings_store.h"
#include "ui/about_box.h"
#include "ui/backup_wizard.h"
#include "ui/error_guard.h"
#include "ui/main_actions.h"
#include "ui/option_dialog.h"
#include "ui/setup_dialog.h"
#include "ui/size_dialog.h"

namespace kasaneru::ui {

ToolDialogs::ToolDialogs(MainActions& actions, QWidget& window, BackupPattern& pattern,
                         const QtShellInfo& shell, QString libraryFolder, Hooks hooks,
                         QObject* parent)
    : QObject(parent),
      window_(window),
      pattern_(pattern),
      shell_(shell),
      libraryFolder_(std::move(libraryFolder)),
      hooks_(std::move(hooks)) {
    connect(actions["Action_option"], &QAction::triggered, this,
            &ToolDialogs::Action_optionExecute);
    connect(actions["Action_setup"], &QAction::triggered, this, &ToolDialogs::Action_setupExecute);
    connect(actions["Action_filesize_kakunin"], &QAction::triggered, this,
            &ToolDialogs::Action_filesize_kakuninExecute);
    connect(actions["Action_backup_wiz"], &QAction::triggered, this,
            &ToolDialogs::Action_backup_wizExecute);
    connect(actions["Action_version"], &QAction::triggered, this,
            &ToolDialogs::Action_versionExecute);
}

void ToolDialogs::Action_optionExecute() {
    RunGuarded(&window_, [this] {
        // The hook runs only when Open returns true and the hook is set, so a cancelled option
        // dialog triggers nothing.
        if (TFrmOption::Open(&window_) && hooks_.optionsConfirmed) {
            hooks_.optionsConfirmed();
        }
    });
}

void ToolDialogs::Action_setupExecute() {
    RunGuarded(&window_, [this] { TFrmSetup::Open(&window_); });
}

void ToolDialogs::Action_filesize_kakuninExecute() {
    RunGuarded(&window_, [this] { TFrmSize::Open(&window_, pattern_); });
}

void ToolDialogs::Action_backup_wizExecute() {
    RunGuarded(&window_, [this] {
        // dialogClosed is handed to the wizard as it is, without the emptiness check the other
        // hooks get here.
        TFrmWiz::Run(&window_, pattern_, shell_, hooks_.dialogClosed);
        // Finished or not, the destination row shows its free space afresh.
        RefreshDestinationRow(pattern_, FreeSpaceUnit(SettingsStore()));
        // Called after every wizard run unless the hook is empty.
        if (hooks_.patternChanged) {
            hooks_.patternChanged();
        }
    });
}

void ToolDialogs::Action_versionExecute() {
    RunGuarded(&window_, [this] { TAboutBox::Open(&window_, libraryFolder_); });
}

}  // namespace kasaneru::ui
