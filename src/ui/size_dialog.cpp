/*
 * Shows the size check for a backup pattern in a fixed-size dialog that is the check's own
 * observer, so the SizeCheck writes its free-space, folder, totals and verdict texts straight into
 * the labels. A check runs inside BitFileSizeClick and keeps the dialog alive by calling
 * pumpEvents while it walks. A close that arrives during that walk only cancels it and is parked
 * in pendingResult_; the dialog closes once Run has returned.
 */
#include "ui/size_dialog.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include "ui_size_dialog.h"

namespace kasaneru::ui {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TFrmSize::TFrmSize(const BackupPattern& pattern, const SettingsStore& settings, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TFrmSize>()),
      pattern_(pattern),
      check_(*this, settings.read(settings::FileSizeH)) {
    ui_->setupUi(this);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);

    connect(ui_->BitFileSize, &QAbstractButton::clicked, this, &TFrmSize::BitFileSizeClick);
    connect(ui_->BtnSizeCancel, &QAbstractButton::clicked, this, &TFrmSize::BtnSizeCancelClick);
    connect(ui_->BitOk, &QAbstractButton::clicked, this, &TFrmSize::BitOkClick);

    // Grows the designer size to at least the layout's hint before fixing it, so no label is cut
    // at the start.
    setFixedSize(size().expandedTo(sizeHint()));
}

TFrmSize::~TFrmSize() = default;

void TFrmSize::Open(QWidget* mainWindow, const BackupPattern& pattern) {
    // The settings object lives only for this statement; the constructor reads the display mode
    // from it at once and keeps only that value.
    TFrmSize dialog(pattern, SettingsStore(), mainWindow);
    if (mainWindow != nullptr) {
        // The offset is in screen pixels from the frame's corner, title bar included.
        dialog.move(mainWindow->frameGeometry().topLeft() + QPoint(100, 20));
    }
    dialog.exec();
}

// Reached through accept, reject and the close button alike; while Run is still on the stack the
// dialog must not close under it.
void TFrmSize::done(int result) {
    if (check_.Running()) {
        check_.Cancel();
        // A later close during the same walk overwrites this, so the last one wins.
        pendingResult_ = result;
        return;
    }
    QDialog::done(result);
}

void TFrmSize::BitFileSizeClick() {
    if (check_.Running()) {
        return;
    }
    // The button stays off while the walk lets events through, so a second press cannot start
    // a check inside the first.
    ui_->BitFileSize->setEnabled(false);
    // Run only returns once the walk has ended or seen the cancel.
    check_.Run(pattern_);
    ui_->BitFileSize->setEnabled(true);
    // Set only when done() was called while Run was working.
    if (pendingResult_) {
        const int result = *pendingResult_;
        pendingResult_.reset();
        QDialog::done(result);
    }
}

void TFrmSize::BtnSizeCancelClick() {
    // Only raises the cancel; the walk in progress notices it and returns from Run, and the dialog
    // stays open.
    check_.Cancel();
}

void TFrmSize::BitOkClick() {
    accept();
}

void TFrmSize::pumpEvents() {
    // Lets the Cancel button, the close button and repaints through while the check walks.
    QCoreApplication::processEvents();
}

void TFrmSize::showFreeSpace(const std::string& text) {
    ui_->Label9->setText(qs(text));
}

void TFrmSize::showCurrentFolder(const std::string& text) {
    // Long paths lose their leading folders: the end says where the walk is.
    QLabel* label = ui_->Label8;
    label->setText(
        label->fontMetrics().elidedText(qs(text), Qt::ElideLeft, label->contentsRect().width()));
}

void TFrmSize::showTotals(const SizeTotalsTexts& texts) {
    ui_->Label14->setText(qs(texts.bytes));
    ui_->Label6->setText(qs(texts.kilobytes));
    ui_->Label7->setText(qs(texts.megabytes));
    ui_->Label4->setText(qs(texts.files));
}

void TFrmSize::showFolderCount(const std::string& text) {
    ui_->Label5->setText(qs(text));
}

void TFrmSize::showJudgement(const std::string& text) {
    ui_->Label12->setText(qs(text));
}

void TFrmSize::showVerdict(const std::string& text) {
    ui_->Label15->setText(qs(text));
}

}  // namespace kasaneru::ui
