#pragma once

#include <QWidget>
#include <memory>

#include "core/backup_pattern.h"

namespace Ui {
class OptionPage;
}

class QAbstractButton;

namespace kasaneru::ui {

class TSHBrowseForFolderEx;

// The tab "個別設定": the 31 option controls of the pattern on three pages. The controls show the
// pattern's option set; every change the user makes goes straight into pattern.Options (the run
// reads them per file), runs the option change check and the enabling rules, and is announced
// with optionsChanged() so the window can follow pattern.SaveCommandEnabled.
class OptionPage : public QWidget {
    Q_OBJECT

public:
    explicit OptionPage(BackupPattern& pattern, QWidget* parent = nullptr);
    ~OptionPage() override;

    // Shows pattern.Options in the controls and applies the enabling rules; runs no change check
    // (after a load the pattern counts as unchanged).
    void showOptions();

    // The picker of Spb_del_dir. The page owns one; the window may hand over its own instead so
    // that all its pickers open at the same folder.
    TSHBrowseForFolderEx& folderPicker() { return *picker_; }
    void setFolderPicker(TSHBrowseForFolderEx* picker);

signals:
    // After every option change check.
    void optionsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readControls();
    void optionChangeCheck();
    void userChanged();
    void applyEnablingRules();
    void setCompareButtons(Compare mode);
    void setNameCaseButtons(Case nameCase);
    // The up-down of Edit_sec: the check runs before the step, so it sees the old value.
    void UpDown_Edit_secClick(int delta);
    void setUpDownPosition(int position);
    void Edit_secExit();
    void Spb_VolClick();
    void Spb_del_dirClick();
    void TrBarActionTriggered(int action);

    std::unique_ptr<Ui::OptionPage> ui_;
    BackupPattern& pattern_;
    TSHBrowseForFolderEx* picker_ = nullptr;
    bool showing_ = false;  // showOptions fills the controls
    int upDownPosition_ = 3;
};

}  // namespace kasaneru::ui
