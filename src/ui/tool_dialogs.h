#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "core/backup_pattern.h"

class QWidget;

namespace kasaneru::ui {

class MainActions;
class QtShellInfo;

// The commands that open the program's tool dialogs, each modal and placed against the main
// window: common options, shortcuts, the size check, the wizard and the about box.
class ToolDialogs : public QObject {
    Q_OBJECT

public:
    // What the main window does around them.
    struct Hooks {
        // The options were confirmed: fonts, list styles and the timed schedule are taken again.
        std::function<void()> optionsConfirmed;
        // A dialog that may change the lists has gone: the window handles the focus coming
        // back before the dialog's result is applied.
        std::function<void()> dialogClosed;
        // The pattern's lists or destination changed.
        std::function<void()> patternChanged;
    };

    ToolDialogs(MainActions& actions, QWidget& window, BackupPattern& pattern,
                const QtShellInfo& shell, QString libraryFolder, Hooks hooks,
                QObject* parent = nullptr);

public slots:
    void Action_optionExecute();
    void Action_setupExecute();
    void Action_filesize_kakuninExecute();
    void Action_backup_wizExecute();
    void Action_versionExecute();

private:
    QWidget& window_;
    BackupPattern& pattern_;
    const QtShellInfo& shell_;
    QString libraryFolder_;
    Hooks hooks_;
};

}  // namespace kasaneru::ui
