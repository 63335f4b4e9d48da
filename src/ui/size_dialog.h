#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "core/backup_pattern.h"
#include "core/settings_store.h"
#include "engine/size_check.h"

namespace Ui {
class TFrmSize;
}

namespace kasaneru::ui {

// The size check: how much the ticked sources of the loaded pattern hold, the destination's free
// space, and a short judgement. It reads the pattern and changes nothing.
class TFrmSize : public QDialog, private SizeCheckObserver {
    Q_OBJECT

public:
    // Reads the display mode (setting FileSizeH) from `settings`.
    TFrmSize(const BackupPattern& pattern, const SettingsStore& settings,
             QWidget* parent = nullptr);
    ~TFrmSize() override;

    // Opens the dialog modally, 100 pixels right of and 20 below the main window's top-left
    // corner, with the user's settings.
    static void Open(QWidget* mainWindow, const BackupPattern& pattern);

    // The state of the last check (tests read the counters here).
    const SizeCheck& check() const { return check_; }

    // Closing while a check runs cancels it; the dialog closes once the walk has stopped.
    void done(int result) override;

private:
    void BitFileSizeClick();
    void BtnSizeCancelClick();
    void BitOkClick();

    void pumpEvents() override;
    void showFreeSpace(const std::string& text) override;
    void showCurrentFolder(const std::string& text) override;
    void showTotals(const SizeTotalsTexts& texts) override;
    void showFolderCount(const std::string& text) override;
    void showJudgement(const std::string& text) override;
    void showVerdict(const std::string& text) override;

    std::unique_ptr<Ui::TFrmSize> ui_;
    const BackupPattern& pattern_;
    SizeCheck check_;
    // The result of a close asked for during a check.
    std::optional<int> pendingResult_;
};

}  // namespace kasaneru::ui
