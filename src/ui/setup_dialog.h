#pragma once

#include <QDialog>
#include <memory>

#include "core/settings_store.h"
#include "platform/shortcut_files.h"

namespace Ui {
class TFrmSetup;
}

namespace kasaneru::ui {

// "ショートカットアイコン作成": creates or removes the program's shortcuts on the desktop, in the
// file manager's context menu (the counterpart of the send-to menu) and in the session's
// autostart, and remembers the three choices in section Setup.
class TFrmSetup : public QDialog {
    Q_OBJECT

public:
    // The boxes are ticked from the stored choices; `target` is what the shortcuts start.
    TFrmSetup(const SettingsStore& settings, platform::ShortcutTarget target,
              QWidget* parent = nullptr);
    ~TFrmSetup() override;

    // Opens the dialog modally, 150 pixels right of and 100 below the main window's top-left
    // corner, for the running program and the user's settings.
    static void Open(QWidget* mainWindow);

private:
    void FormCreate();
    void Button_createClick();

    std::unique_ptr<Ui::TFrmSetup> ui_;
    SettingsStore settings_;
    platform::ShortcutTarget target_;
};

}  // namespace kasaneru::ui
