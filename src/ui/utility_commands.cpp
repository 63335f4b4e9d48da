/*
 * Connects four main-window actions to small handlers. Two choose the free-space unit, passing 1
 * or 2 from the header's slots, and two act on the log pane. The pattern and widgets are held by
 * reference and must outlive this object.
 */
#include "ui/utility_commands.h"

#include <QAction>
#include <QWidget>

#include "core/destination_row.h"
#include "core/settings_store.h"
#include "ui/destination_list_view.h"
#include "ui/error_guard.h"
#include "ui/log_pane.h"
#include "ui/main_actions.h"

namespace kasaneru::ui {

UtilityCommands::UtilityCommands(MainActions& actions, BackupPattern& pattern, Widgets widgets,
                                 QObject* parent)
    : QObject(parent), pattern_(pattern), widgets_(widgets) {
    connect(actions["Action_FreeDisk_Byte"], &QAction::triggered, this,
            &UtilityCommands::Action_FreeDisk_ByteExecute);
    connect(actions["Action_FreeDisk_MByte"], &QAction::triggered, this,
            &UtilityCommands::Action_FreeDisk_MByteExecute);
    connect(actions["Action_log_clear"], &QAction::triggered, this,
            &UtilityCommands::Action_log_clearExecute);
    connect(actions["Action_Action_Memo_kakunin"], &QAction::triggered, this,
            &UtilityCommands::Action_Action_Memo_kakuninExecute);
}

void UtilityCommands::chooseFreeSpaceUnit(int unit) {
    RunGuarded(&widgets_.window, [this, unit] {
        SettingsStore settings;
        // The unit goes to ChooseFreeSpaceUnit with a fresh SettingsStore and the pattern. If that
        // throws, the reload below does not run.
        ChooseFreeSpaceUnit(settings, pattern_, unit);
        widgets_.destination.reload();
    });
}

void UtilityCommands::Action_log_clearExecute() {
    // Unlike the unit commands, this runs outside RunGuarded.
    widgets_.log.clearLines();
}

void UtilityCommands::Action_Action_Memo_kakuninExecute() {
    // Appends the pattern's current Options.UserMemo as it is at the moment of the click.
    widgets_.log.appendMemo(pattern_.Options.UserMemo);
}

}  // namespace kasaneru::ui
