#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "core/backup_pattern.h"

class QTreeWidgetItem;

namespace Ui {
class TFrmWiz;
}

namespace kasaneru::ui {

class QtShellInfo;
class TSHBrowseForFolderEx;

// "バックアップウィザード": sets up the sources and the destination of the loaded pattern in
// three steps (sources, destination, finished). It works on a copy of the pattern's source rows,
// destination and destination login; only ApplyTo, after the user finished, writes them back.
// The options are never touched.
class TFrmWiz : public QDialog {
    Q_OBJECT

public:
    // The columns of LView_Bitem: the path, then the seven login and encryption values of a
    // source row (its cells Login to EncryptKey), kept at width 0.
    static constexpr int kColumnCount = 8;
    static constexpr int kPasswordColumn = 4;

    TFrmWiz(const BackupPattern& pattern, const QtShellInfo& shell, QWidget* parent = nullptr);
    ~TFrmWiz() override;

    // The wizard command: minimises the main window, shows the wizard modally in the middle of
    // the screen, and restores the main window. Then `closed` runs (the main window's handling of
    // the focus coming back belongs there, before anything changes), and when the user finished,
    // the result replaces the pattern's sources, destination row and destination login and
    // marks the sources modified. True when the user finished.
    static bool Run(QWidget* mainWindow, BackupPattern& pattern, const QtShellInfo& shell,
                    const std::function<void()>& closed = {});

    // 0 sources, 1 destination, 2 finished.
    int step() const { return step_; }
    // True once the user pressed "完了".
    bool finished() const { return finished_; }

    // Writes the wizard's result into the pattern: every row becomes a source row with its tick,
    // fresh display cells and its seven values; the destination becomes the chosen folder; the
    // destination login becomes the wizard's copy. The sources count as modified.
    void ApplyTo(BackupPattern& pattern) const;

    // The wizard's copy of the destination login.
    const DestinationLoginFields& destinationLogin() const { return destinationLogin_; }
    // The picker behind both folder buttons (tests script its answers).
    TSHBrowseForFolderEx& folderPicker() { return *picker_; }

protected:
    bool event(QEvent* event) override;

private:
    void FormCreate(const BackupPattern& pattern);
    void FormActivate();
    void SpbForderClick();
    void SpbFileClick();
    void BtnAddClick();
    void BtnDelClick();
    void SpeedButton1Click();
    void BtnNextClick();
    void BtnBackClick();
    void BtnEndClick();
    void SHBrowseForFolderSelectionChanged(const QString& path);

    // Appends a row with the path, its tick and its seven values.
    QTreeWidgetItem* addRow(const QString& path, bool ticked, const QStringList& values);
    // Shows a refusal: the warning beep, then the message.
    void refuse(const QString& text);
    // Runs the picker with a title; the last highlighted folder when the user confirmed one.
    bool pickFolder(const QString& title, QString& folder);
    // The one destination folder of LstWizAfter.
    void replaceDestination(const QString& folder);

    std::unique_ptr<Ui::TFrmWiz> ui_;
    const QtShellInfo& shell_;
    TSHBrowseForFolderEx* picker_ = nullptr;
    int step_ = 0;
    bool finished_ = false;
    DestinationLoginFields destinationLogin_;
    // The folder last highlighted in the picker.
    QString lastPickedFolder_;
};

}  // namespace kasaneru::ui
