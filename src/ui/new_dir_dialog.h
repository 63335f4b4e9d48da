#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TFrmNewDir;
}

namespace kasaneru::ui {

class TSHBrowseForFolderEx;

// "新規フォルダ作成": the user types or picks the full path of a folder, which is created with
// all its missing parents. An existing or uncreatable folder is reported and the dialog stays
// open.
class TFrmNewDir : public QDialog {
    Q_OBJECT

public:
    explicit TFrmNewDir(QWidget* parent = nullptr);
    ~TFrmNewDir() override;

    // Shows the dialog modally with its top-left corner at `topLeft` and returns the created
    // folder as typed, or `current` when none was created.
    static QString Create(QWidget* parent, const QPoint& topLeft, const QString& current);

    // The created folder after the dialog closed with a folder made; empty otherwise.
    QString createdFolder() const { return createdFolder_; }
    // The last path the picker reported.
    QString LastPickedPath() const { return lastPickedPath_; }

    TSHBrowseForFolderEx& folderPicker() { return *picker_; }

private:
    void Spb_AfterClick();
    void Spb_MkdirClick();
    void Spb_CancelClick();

    std::unique_ptr<Ui::TFrmNewDir> ui_;
    TSHBrowseForFolderEx* picker_ = nullptr;
    QString lastPickedPath_;
    QString createdFolder_;
};

}  // namespace kasaneru::ui
