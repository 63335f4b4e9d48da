#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "core/settings_store.h"
#include "core/source_rows.h"

namespace Ui {
class TFrmItemEdit;
}

namespace kasaneru::ui {

class TSHBrowseForFolderEx;

// The dialog in which the user picks the path of a source item or of the destination and sets the
// network login of that path. The editor state of the transfer values says what it is for; the
// title decides between the source and the destination form of the dialog. On OK with a path
// the dialog writes the path and the four login values back and keeps the state; in every other
// case the state becomes Cancelled and nothing else changes. The encryption values pass through.
class TFrmItemEdit : public QDialog {
    Q_OBJECT

public:
    TFrmItemEdit(TransferValues& values, const QString& title, const SettingsStore& settings,
                 QWidget* parent = nullptr);
    ~TFrmItemEdit() override;

    // Opens the dialog modally, 50 pixels right of and 110 below the main window's top-left
    // corner. True when the user confirmed a path (values.State unchanged), false when cancelled
    // (values.State == Cancelled).
    static bool Edit(QWidget* mainWindow, TransferValues& values, const QString& title,
                     const SettingsStore& settings);

    // The two titles the list commands give the dialog.
    static QString sourceTitle();       // states 1 and 2
    static QString destinationTitle();  // states 3 and 4

    // True for the destination form (any title but the source title).
    bool destinationMode() const { return destinationMode_; }
    // 10031 for sources, 10032 for the destination.
    int helpContext() const;

    // The picker behind the folder button (tests script its answers).
    TSHBrowseForFolderEx& folderPicker() { return *picker_; }

    void done(int result) override;

private:
    void Spb_Dir_AddClick();
    void Spb_File_AddClick();
    void BitBtn_Edit_OKClick();
    void SpbHelpClick();
    void applyLoginRule();
    void chooseFile();
    void createFolder();

    std::unique_ptr<Ui::TFrmItemEdit> ui_;
    TransferValues& values_;
    SettingsStore settings_;
    bool destinationMode_ = false;
    bool confirmed_ = false;
    TSHBrowseForFolderEx* picker_ = nullptr;
    // The folder last highlighted in the picker during this dialog.
    QString pickedPath_;
};

}  // namespace kasaneru::ui
