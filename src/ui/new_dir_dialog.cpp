/*
 * Runs a modal dialog where a folder path is typed or built from a picked parent, then created.
 * The picker's selection callback keeps overwriting lastPickedPath_, and Spb_AfterClick copies
 * that value into the edit after the picker closes. Spb_MkdirClick accepts the dialog only once
 * the folder exists; Create then returns that path, and otherwise returns the caller's value.
 */
#include "ui/new_dir_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/path_style.h"
#include "ui/folder_picker.h"
#include "ui/message_box.h"
#include "ui_new_dir_dialog.h"

namespace kasaneru::ui {

TFrmNewDir::TFrmNewDir(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFrmNewDir>()) {
    ui_->setupUi(this);
    // Takes the context-help button off the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    picker_ = new TSHBrowseForFolderEx(this);
    picker_->setObjectName(QStringLiteral("SHBrowseForFolder"));
    picker_->setCaption(QStringLiteral("新規フォルダ作成支援"));
    picker_->setOnSelectionChanged([this](TSHBrowseForFolderEx&, QWidget*, const QString& path,
                                          QString&, TSHBrowseForFolderEx::TOKButtonState&) {
        lastPickedPath_ = path;  // SHBrowseForFolderSelectionChanged
    });

    connect(ui_->Spb_After, &QAbstractButton::clicked, this, &TFrmNewDir::Spb_AfterClick);
    connect(ui_->Spb_Mkdir, &QAbstractButton::clicked, this, &TFrmNewDir::Spb_MkdirClick);
    connect(ui_->Spb_Cancel, &QAbstractButton::clicked, this, &TFrmNewDir::Spb_CancelClick);
}

TFrmNewDir::~TFrmNewDir() = default;

QString TFrmNewDir::Create(QWidget* parent, const QPoint& topLeft, const QString& current) {
    TFrmNewDir dialog(parent);
    // Moved before exec, so the dialog first appears at the given corner.
    dialog.move(topLeft);
    if (dialog.exec() == QDialog::Accepted) {
        return dialog.createdFolder();
    }
    // Cancel or a closed dialog leaves the caller's value as it was.
    return current;
}

void TFrmNewDir::Spb_AfterClick() {
    picker_->setCaption(QStringLiteral("新規フォルダ入力支援"));
    // A cancelled picker leaves the typed text untouched.
    if (!picker_->Execute()) {
        return;
    }
    // The user goes on typing the new name after the picked folder and its separator (the root
    // keeps its only one).
    ui_->EdtNewDir->setText(QString::fromStdString(
        platform::nativePathStyle().withTrailingSeparator(lastPickedPath_.toStdString())));
}

void TFrmNewDir::Spb_MkdirClick() {
    const QString path = ui_->EdtNewDir->text();
    // An existing folder is refused first, because mkpath would succeed on it without creating
    // anything.
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        QApplication::beep();
        MessageBox::show(this, MessageKind::Warning,
                         QStringLiteral("ディレクトリはすでに存在しています。"));
        return;
    }
    if (!path.isEmpty()) {
        // Creates every missing parent too; its result is not used, and the isDir test below
        // decides instead.
        QDir().mkpath(path);
    }
    // An empty path skips both steps and falls through to the failure warning.
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        createdFolder_ = path;
        accept();
        return;
    }
    // The dialog stays open so the path can be corrected and tried again.
    QApplication::beep();
    MessageBox::show(this, MessageKind::Warning,
                     QStringLiteral("ディレクトリ作成に失敗しました。"));
}

void TFrmNewDir::Spb_CancelClick() {
    reject();
}

}  // namespace kasaneru::ui
