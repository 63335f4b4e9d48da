/*
 * Edits one source item, or the destination path, together with its network login in a modal
 * dialog. The constructor picks the button captions by title, fills the fields from the transfer
 * values when their state is an edit state, and wires the buttons. The folder and file buttons
 * fill the path field through a folder picker, a file dialog or the new-folder dialog. Only the OK
 * button with a non-empty path copies the fields back and sets confirmed_; done runs on every
 * close and marks the state Cancelled unless that happened first, so callers read the outcome from
 * values.State.
 */
#include "ui/item_editor.h"

#include <QFileDialog>

#include "platform/network_paths.h"
#include "platform/path_style.h"
#include "ui/desktop.h"
#include "ui/folder_picker.h"
#include "ui/new_dir_dialog.h"
#include "ui/open_file_dialog.h"
#include "ui_item_editor.h"

namespace kasaneru::ui {

namespace {

constexpr int kSourceHelpContext = 10031;
constexpr int kDestinationHelpContext = 10032;

bool isDestinationState(EditorState state) {
    return state == EditorState::NewDestination || state == EditorState::EditDestination;
}

bool isEditState(EditorState state) {
    return state == EditorState::EditSource || state == EditorState::EditDestination;
}

// A settings text with its reader's default when the stored value cannot be read.
QString readSetting(const SettingsStore& settings, const TextSetting& setting) {
    // A read that throws any std::exception yields the setting's default instead, so a bad stored
    // directory or mask still lets the file dialog open.
    try {
        return QString::fromStdString(settings.read(setting));
    } catch (const std::exception&) {
        return QString::fromStdString(defaultOf(setting));
    }
}

// A folder or file picked inside a mounted share keeps its network name (//server/share/…): the
// run then reaches it through the item's own login, and the pattern stays right wherever and
// however the share is mounted next time.
QString networkNameOf(const QString& picked) {
    // When universalNameOf gives no value, the path is kept exactly as picked.
    const std::string path = picked.toStdString();
    return QString::fromStdString(platform::universalNameOf(path).value_or(path));
}

}  // namespace

TFrmItemEdit::TFrmItemEdit(TransferValues& values, const QString& title,
                           const SettingsStore& settings, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TFrmItemEdit>()),
      values_(values),
      settings_(settings),
      destinationMode_(title != sourceTitle()) {
    ui_->setupUi(this);
    setWindowTitle(title);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);

    // The callback records each highlighted folder in pickedPath_ and shows it as the picker's
    // folder name; Spb_Dir_AddClick reads pickedPath_ once Execute returns true.
    picker_ = new TSHBrowseForFolderEx(this);
    picker_->setObjectName(QStringLiteral("SHBForFolder"));
    picker_->setSelectFolder(TSHBrowseForFolderEx::sfManual);
    picker_->setShowStyle(TSHBrowseForFolderEx::ssCenterScreen);
    picker_->setOnSelectionChanged([this](TSHBrowseForFolderEx& sender, QWidget*,
                                          const QString& path, QString&,
                                          TSHBrowseForFolderEx::TOKButtonState&) {
        pickedPath_ = path;
        sender.setSelectFolderName(path);
    });

    // The captions follow the title, while the button actions further down follow values_.State.
    if (destinationMode_) {
        ui_->Spb_Dir_Add->setText(QStringLiteral("既存のフォルダを選択"));
        ui_->Spb_File_Add->setText(QStringLiteral("新規のフォルダを作成"));
    } else {
        ui_->Spb_Dir_Add->setText(QStringLiteral("バックアップしたいフォルダを選択"));
        ui_->Spb_File_Add->setText(QStringLiteral("バックアップしたいファイルを選択"));
    }

    // For new items the fields stay as the form defines them; only the two edit states load the
    // stored path and login.
    if (isEditState(values_.State)) {
        ui_->Edit_item_name->setText(QString::fromStdString(values_.Path));
        ui_->CBox1->setChecked(values_.Login);
        ui_->CBox2->setChecked(values_.Logoff);
        ui_->Edit_User->setText(QString::fromStdString(values_.LoginName));
        ui_->MaskEdit_Pass->setText(QString::fromStdString(values_.Password));
    }
    // The toggle signal is connected only afterwards, so this call brings the enabled state of the
    // login fields in line with the loaded checkbox once.
    applyLoginRule();

    connect(ui_->CBox1, &QAbstractButton::toggled, this, &TFrmItemEdit::applyLoginRule);
    connect(ui_->Spb_Dir_Add, &QAbstractButton::clicked, this, &TFrmItemEdit::Spb_Dir_AddClick);
    connect(ui_->Spb_File_Add, &QAbstractButton::clicked, this, &TFrmItemEdit::Spb_File_AddClick);
    connect(ui_->BitBtn_Edit_OK, &QAbstractButton::clicked, this,
            &TFrmItemEdit::BitBtn_Edit_OKClick);
    connect(ui_->BitBtn_Cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(ui_->SpbHelp, &QAbstractButton::clicked, this, &TFrmItemEdit::SpbHelpClick);

    // Fixing the size to at least the size hint keeps the dialog from being resized without
    // cutting off its contents.
    setFixedSize(size().expandedTo(sizeHint()));
}

TFrmItemEdit::~TFrmItemEdit() = default;

QString TFrmItemEdit::sourceTitle() {
    return QStringLiteral("バックアップ元 － フォルダ・ファイル編集画面");
}

QString TFrmItemEdit::destinationTitle() {
    return QStringLiteral("バックアップ先 － フォルダ・ファイル編集画面");
}

bool TFrmItemEdit::Edit(QWidget* mainWindow, TransferValues& values, const QString& title,
                        const SettingsStore& settings) {
    TFrmItemEdit dialog(values, title, settings, mainWindow);
    if (mainWindow != nullptr) {
        dialog.move(mainWindow->frameGeometry().topLeft() + QPoint(50, 110));
    }
    // The exec result is not used: done has already set values.State, which is the only outcome
    // the caller sees.
    dialog.exec();
    return values.State != EditorState::Cancelled;
}

int TFrmItemEdit::helpContext() const {
    return destinationMode_ ? kDestinationHelpContext : kSourceHelpContext;
}

void TFrmItemEdit::done(int result) {
    // Every way of closing ends here: Cancel, Escape, the window's close button, or OK with an
    // empty path. Only BitBtn_Edit_OKClick sets confirmed_ before accept, so any other close turns
    // the state into Cancelled.
    if (!confirmed_) {
        values_.State = EditorState::Cancelled;
    }
    QDialog::done(result);
}

void TFrmItemEdit::applyLoginRule() {
    const bool login = ui_->CBox1->isChecked();
    // The logoff box and both credential fields only make sense with a login, so unchecking the
    // login box disables all five widgets together.
    for (QWidget* widget :
         {static_cast<QWidget*>(ui_->CBox2), static_cast<QWidget*>(ui_->Label_User),
          static_cast<QWidget*>(ui_->Label_Pass), static_cast<QWidget*>(ui_->Edit_User),
          static_cast<QWidget*>(ui_->MaskEdit_Pass)}) {
        widget->setEnabled(login);
    }
}

void TFrmItemEdit::Spb_Dir_AddClick() {
    const bool destination = isDestinationState(values_.State);
    picker_->setCaption(destination
                            ? QStringLiteral("バックアップ先のフォルダを選択してください。")
                            : QStringLiteral("バックアップしたいフォルダを選択してください。"));
    // A cancelled picker leaves the path field untouched.
    if (!picker_->Execute()) {
        return;
    }
    // A source folder ends in one separator (the root keeps its only one); a destination
    // is taken as picked.
    const std::string picked = networkNameOf(pickedPath_).toStdString();
    const std::string path =
        destination ? picked : platform::nativePathStyle().withTrailingSeparator(picked);
    ui_->Edit_item_name->setText(QString::fromStdString(path));
}

void TFrmItemEdit::Spb_File_AddClick() {
    // A destination is a folder, so in the destination states this button makes a new folder
    // instead of choosing a file.
    if (isDestinationState(values_.State)) {
        createFolder();
    } else {
        chooseFile();
    }
}

void TFrmItemEdit::createFolder() {
    // The new-folder dialog opens 110 pixels below this dialog's top-left corner and starts from
    // the current path text; whatever it returns replaces the field.
    const QPoint topLeft = frameGeometry().topLeft() + QPoint(0, 110);
    ui_->Edit_item_name->setText(TFrmNewDir::Create(this, topLeft, ui_->Edit_item_name->text()));
}

void TFrmItemEdit::chooseFile() {
    QFileDialog dialog(this, QStringLiteral("バックアップしたいファイルを選択"),
                       readSetting(settings_, settings::Inidir));
    prepareOpenFileDialog(dialog);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("コピー元に設定"));
    const QStringList filters = qtFileFilters(readSetting(settings_, settings::Mask));
    // An empty filter list leaves the file dialog's own filters in place.
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    // An empty result leaves the path field as it was.
    if (const QString file = chosenFile(dialog); !file.isEmpty()) {
        ui_->Edit_item_name->setText(networkNameOf(file));
    }
}

void TFrmItemEdit::BitBtn_Edit_OKClick() {
    // OK with an empty path closes as a cancel: reject goes through done, which sets the state to
    // Cancelled because confirmed_ is still false.
    if (ui_->Edit_item_name->text().isEmpty()) {
        reject();
        return;
    }
    values_.Path = ui_->Edit_item_name->text().toStdString();
    values_.Login = ui_->CBox1->isChecked();
    values_.Logoff = ui_->CBox2->isChecked();
    values_.LoginName = ui_->Edit_User->text().toStdString();
    values_.Password = ui_->MaskEdit_Pass->text().toStdString();
    // confirmed_ must be set before accept, since accept runs done, which checks it.
    confirmed_ = true;
    accept();
}

void TFrmItemEdit::SpbHelpClick() {
    Desktop().openHelp(helpContext());
}

}  // namespace kasaneru::ui
