/*
 * A dialog that shows the three stored shortcut choices as check boxes. Create applies them
 * through platform::UpdateShortcuts, writes them to the settings, beeps and closes the dialog as
 * accepted. Open builds the settings store and the current program's target, places the dialog
 * near the main window and runs it modally. RunGuarded catches errors from reading or writing the
 * settings and reports them against the given window.
 */
#include "ui/setup_dialog.h"

#include <QApplication>

#include "ui/error_guard.h"
#include "ui_setup_dialog.h"

namespace kasaneru::ui {

TFrmSetup::TFrmSetup(const SettingsStore& settings, platform::ShortcutTarget target,
                     QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TFrmSetup>()),
      settings_(settings),
      target_(std::move(target)) {
    ui_->setupUi(this);
    // A fixed-size hint, and the context help button is removed from the title bar.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);

    connect(ui_->Button_create, &QAbstractButton::clicked, this, &TFrmSetup::Button_createClick);
    // Closing without creating changes nothing.
    connect(ui_->Button_cancel, &QAbstractButton::clicked, this, &QDialog::reject);

    FormCreate();
    // This is done after the boxes are filled, so the dialog is fixed at its current size or the
    // layout's hint, whichever is larger, and the user cannot resize it.
    setFixedSize(size().expandedTo(sizeHint()));
}

TFrmSetup::~TFrmSetup() = default;

void TFrmSetup::Open(QWidget* mainWindow) {
    // An unreadable settings value ends the command with the error dialog, before the dialog.
    RunGuarded(mainWindow, [mainWindow] {
        TFrmSetup dialog(SettingsStore(), platform::CurrentProgramTarget(), mainWindow);
        if (mainWindow != nullptr) {
            dialog.move(mainWindow->frameGeometry().topLeft() + QPoint(150, 100));
        }
        dialog.exec();
    });
}

void TFrmSetup::FormCreate() {
    // CheckBox1, 2 and 3 stand for the desktop, send-to and autostart shortcuts, in the same order
    // as the ShortcutPlaces fields built in Button_createClick.
    ui_->CheckBox1->setChecked(settings_.read(settings::DeskTop));
    ui_->CheckBox2->setChecked(settings_.read(settings::SendTo));
    ui_->CheckBox3->setChecked(settings_.read(settings::StartUp));
}

void TFrmSetup::Button_createClick() {
    RunGuarded(this, [this] {
        const platform::ShortcutPlaces places{
            ui_->CheckBox1->isChecked(), ui_->CheckBox2->isChecked(), ui_->CheckBox3->isChecked()};
        // The shortcuts fail silently; the choices are stored whatever became of them.
        platform::UpdateShortcuts(places, target_);
        settings_.write(settings::DeskTop, places.desktop);
        settings_.write(settings::SendTo, places.sendTo);
        settings_.write(settings::StartUp, places.startUp);
        // This is reached only if every write succeeded; if one throws, RunGuarded shows the error
        // and the dialog stays open with the boxes as they were.
        QApplication::beep();
        accept();
    });
}

}  // namespace kasaneru::ui
