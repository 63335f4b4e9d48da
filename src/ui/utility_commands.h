#pragma once

#include <QObject>

#include "core/backup_pattern.h"

class QWidget;

namespace kasaneru::ui {

class DestinationListView;
class LogPane;
class MainActions;

// The main window's small commands that need no dialog of their own: the free-space unit, the
// log pane's clear and memo commands.
class UtilityCommands : public QObject {
    Q_OBJECT

public:
    struct Widgets {
        QWidget& window;
        LogPane& log;
        DestinationListView& destination;
    };

    UtilityCommands(MainActions& actions, BackupPattern& pattern, Widgets widgets,
                    QObject* parent = nullptr);

public slots:
    void Action_FreeDisk_ByteExecute() { chooseFreeSpaceUnit(1); }
    void Action_FreeDisk_MByteExecute() { chooseFreeSpaceUnit(2); }
    void Action_log_clearExecute();
    void Action_Action_Memo_kakuninExecute();

private:
    void chooseFreeSpaceUnit(int unit);

    BackupPattern& pattern_;
    Widgets widgets_;
};

}  // namespace kasaneru::ui
