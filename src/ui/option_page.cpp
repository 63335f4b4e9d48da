/*
 * Shows and edits the options of one backup pattern on three pages, writing back into that
 * pattern's Options. showOptions copies Options into the controls while showing_ is set, so the
 * change signals it triggers write nothing back. After that, each user click or text change runs
 * readControls to copy every control back, then optionChangeCheck tells the pattern, reapplies the
 * enabling rules and emits optionsChanged. The time tolerance edit has its own arrows and
 * arrow-key handling and is clamped to 1–9 with 3 as the fallback. The copy-delay slider snaps to
 * steps of 200.
 */
#include "ui/option_page.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "core/destination_row.h"
#include "platform/path_style.h"
#include "ui/folder_picker.h"
#include "ui/up_down.h"
#include "ui_option_page.h"

namespace kasaneru::ui {

namespace {

constexpr int kToleranceMin = 1;
constexpr int kToleranceMax = 9;
constexpr int kToleranceDefault = 3;
// The slider steps TrBarActionTriggered snaps a dragged thumb to.
constexpr int kDelayStep = 200;

// Sets the buttons of a radio group, allowing none of them to be ticked (a pattern file may say
// so): the buttons are exclusive only for the user's clicks.
void setRadio(std::initializer_list<std::pair<QAbstractButton*, bool>> buttons) {
    // Exclusivity is lifted around each setChecked so the checked button can be unchecked; with
    // every flag false, none stays ticked.
    for (const auto& [button, on] : buttons) {
        button->setAutoExclusive(false);
        button->setChecked(on);
        button->setAutoExclusive(true);
    }
}

}  // namespace

OptionPage::OptionPage(BackupPattern& pattern, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::OptionPage>()), pattern_(pattern) {
    ui_->setupUi(this);

    // The three pages behind their flat buttons.
    const std::pair<QToolButton*, int> pages[] = {
        {ui_->TabButton_option1, 0}, {ui_->TabButton_option2, 1}, {ui_->TabButton_other, 2}};
    for (const auto& [button, index] : pages) {
        // Init-captures copy the bindings, since a lambda cannot capture a structured binding by
        // name before C++20.
        connect(button, &QToolButton::clicked, this, [this, button = button, index = index] {
            ui_->PageControl_option->setCurrentIndex(index);
            // A click on the shown page's button would otherwise let it up.
            button->setChecked(true);
        });
        // The button of the shown page stays pressed, however the page was chosen.
        connect(ui_->PageControl_option, &QStackedWidget::currentChanged, button,
                [button = button, index = index](int current) {
                    button->setChecked(current == index);
                });
    }

    // The up-down of the seconds edit.
    const auto [up, down] =
        addUpDownArrows(*ui_->UpDown_Edit_sec, QStringLiteral("UpDown_Edit_sec_Up"),
                        QStringLiteral("UpDown_Edit_sec_Down"));
    // Arrow clicks step the tolerance by one through the same path as the arrow keys.
    connect(up, &QToolButton::clicked, this, [this] { UpDown_Edit_secClick(1); });
    connect(down, &QToolButton::clicked, this, [this] { UpDown_Edit_secClick(-1); });
    ui_->Edit_sec->installEventFilter(this);
    // The run reads the tolerance as the edit shows it, typed or stepped.
    connect(ui_->Edit_sec, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_) {
            pattern_.Options.TimeTolerance = text.toStdString();
        }
    });

    // clicked fires only for user actions, never for setChecked, so showOptions triggers none of
    // these.
    for (QAbstractButton* button : ui_->PageControl_option->findChildren<QAbstractButton*>()) {
        if (button->isCheckable()) {
            connect(button, &QAbstractButton::clicked, this, &OptionPage::userChanged);
        }
    }
    for (QLineEdit* edit : {ui_->Edit_del_dir, ui_->Edit_volname, ui_->Edit_Memo}) {
        connect(edit, &QLineEdit::textChanged, this, &OptionPage::userChanged);
    }
    // valueChanged also fires on setValue in showOptions; showing_ stops it there.
    connect(ui_->TrBar, &QSlider::valueChanged, this, &OptionPage::userChanged);
    connect(ui_->TrBar, &QSlider::actionTriggered, this, &OptionPage::TrBarActionTriggered);

    ui_->Spb_Vol->setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
    connect(ui_->Spb_Vol, &QToolButton::clicked, this, &OptionPage::Spb_VolClick);
    connect(ui_->Spb_del_dir, &QToolButton::clicked, this, &OptionPage::Spb_del_dirClick);

    auto* picker = new TSHBrowseForFolderEx(this);
    picker->setObjectName(QStringLiteral("SHBrowseForFolder"));
    picker->setSelectFolder(TSHBrowseForFolderEx::sfManual);
    picker->setOptions({TSHBrowseForFolderEx::sboReturnOnlyFSDirs,
                        TSHBrowseForFolderEx::sboStatusTextAndShowPath});
    picker->setShowStyle(TSHBrowseForFolderEx::ssCenterScreen);
    // Each highlighted folder becomes the picker's selected folder name.
    picker->setOnSelectionChanged(
        [](TSHBrowseForFolderEx& sender, QWidget*, const QString& path, QString&,
           TSHBrowseForFolderEx::TOKButtonState&) { sender.setSelectFolderName(path); });
    // The page's own picker, which setFolderPicker can replace.
    picker_ = picker;

    showOptions();
}

OptionPage::~OptionPage() = default;

// A null picker is ignored, keeping the current one.
void OptionPage::setFolderPicker(TSHBrowseForFolderEx* picker) {
    if (picker != nullptr) {
        picker_ = picker;
    }
}

void OptionPage::showOptions() {
    const OptionSet& o = pattern_.Options;
    // Set before any control changes, so the textChanged and valueChanged handlers write nothing
    // back.
    showing_ = true;
    ui_->CBox1->setChecked(o.CopySubfolders);
    ui_->CBox2->setChecked(o.SkipNewFiles);
    ui_->CBox3->setChecked(o.OverwriteIgnoringAttributes);
    setCompareButtons(o.CompareMode);
    ui_->CBox15->setChecked(o.MirrorSource);
    ui_->CBox16->setChecked(o.ConfirmDeletions);
    ui_->CBox17->setChecked(o.DeleteEmptyFolders);
    ui_->CBox18->setChecked(o.DeleteIgnoringAttributes);
    ui_->CBox21->setChecked(o.CopyEmptyFolders);
    ui_->CBox22->setChecked(o.KeepSourceFolderName);
    ui_->CBox23->setChecked(o.MoveDeletedFiles);
    ui_->Edit_del_dir->setText(QString::fromStdString(o.DeletedFilesFolder));
    ui_->CBox24->setChecked(o.ConvertAttributes);
    ui_->CBox25->setChecked(o.SetReadOnly);
    ui_->CBox26->setChecked(o.SetArchive);
    ui_->CBox27->setChecked(o.SetCompressed);
    ui_->CBox28->setChecked(o.SetHidden);
    ui_->CBox29->setChecked(o.SetSystem);
    ui_->CBox30->setChecked(o.CopyOnAttributeChange);
    setNameCaseButtons(o.NameCase);
    ui_->TrBar->setValue(o.CopyDelay);
    ui_->CBox14->setChecked(o.CheckVolumeLabel);
    ui_->Edit_volname->setText(QString::fromStdString(o.VolumeLabel));
    ui_->Edit_Memo->setText(QString::fromStdString(o.UserMemo));
    ui_->CBox31->setChecked(o.NtfsFatCorrection);
    const QString tolerance = QString::fromStdString(o.TimeTolerance);
    ui_->Edit_sec->setText(tolerance);
    bool isNumber = false;
    const int position = tolerance.toInt(&isNumber);
    // Example: "5" gives 5, "12" gives 9 and "abc" gives 3, while the edit still shows the stored
    // text as it is.
    upDownPosition_ =
        std::clamp(isNumber ? position : kToleranceDefault, kToleranceMin, kToleranceMax);
    showing_ = false;
    // Applied after showing_ is cleared, and from Options rather than from the controls.
    applyEnablingRules();
}

void OptionPage::setCompareButtons(Compare mode) {
    setRadio({{ui_->RButton4, mode == Compare::Always},
              {ui_->RButton5, mode == Compare::ByTime},
              {ui_->RButton6, mode == Compare::BySize},
              {ui_->RButton7, mode == Compare::ByTimeAndSize}});
}

void OptionPage::setNameCaseButtons(Case nameCase) {
    setRadio({{ui_->RButton1, nameCase == Case::Keep},
              {ui_->RButton2, nameCase == Case::Lower},
              {ui_->RButton3, nameCase == Case::Upper}});
}

void OptionPage::readControls() {
    OptionSet& o = pattern_.Options;
    o.CopySubfolders = ui_->CBox1->isChecked();
    o.SkipNewFiles = ui_->CBox2->isChecked();
    o.OverwriteIgnoringAttributes = ui_->CBox3->isChecked();
    // The first checked button wins; with none checked, Compare::None.
    o.CompareMode = ui_->RButton4->isChecked()   ? Compare::Always
                    : ui_->RButton5->isChecked() ? Compare::ByTime
                    : ui_->RButton6->isChecked() ? Compare::BySize
                    : ui_->RButton7->isChecked() ? Compare::ByTimeAndSize
                                                 : Compare::None;
    o.MirrorSource = ui_->CBox15->isChecked();
    o.ConfirmDeletions = ui_->CBox16->isChecked();
    o.DeleteEmptyFolders = ui_->CBox17->isChecked();
    o.DeleteIgnoringAttributes = ui_->CBox18->isChecked();
    o.CopyEmptyFolders = ui_->CBox21->isChecked();
    o.KeepSourceFolderName = ui_->CBox22->isChecked();
    o.MoveDeletedFiles = ui_->CBox23->isChecked();
    o.DeletedFilesFolder = ui_->Edit_del_dir->text().toStdString();
    o.ConvertAttributes = ui_->CBox24->isChecked();
    o.SetReadOnly = ui_->CBox25->isChecked();
    o.SetArchive = ui_->CBox26->isChecked();
    o.SetCompressed = ui_->CBox27->isChecked();
    o.SetHidden = ui_->CBox28->isChecked();
    o.SetSystem = ui_->CBox29->isChecked();
    o.CopyOnAttributeChange = ui_->CBox30->isChecked();
    // As above: with no button checked, Case::None.
    o.NameCase = ui_->RButton1->isChecked()   ? Case::Keep
                 : ui_->RButton2->isChecked() ? Case::Lower
                 : ui_->RButton3->isChecked() ? Case::Upper
                                              : Case::None;
    o.CopyDelay = ui_->TrBar->value();
    o.CheckVolumeLabel = ui_->CBox14->isChecked();
    o.VolumeLabel = ui_->Edit_volname->text().toStdString();
    o.UserMemo = ui_->Edit_Memo->text().toStdString();
    o.NtfsFatCorrection = ui_->CBox31->isChecked();
    o.TimeTolerance = ui_->Edit_sec->text().toStdString();
}

void OptionPage::userChanged() {
    if (showing_) {
        return;
    }
    readControls();
    optionChangeCheck();
}

void OptionPage::optionChangeCheck() {
    // The pattern is told first, so the enabling rules and the optionsChanged listeners see it
    // already updated.
    pattern_.OptionChanged();
    applyEnablingRules();
    emit optionsChanged();
}

void OptionPage::applyEnablingRules() {
    const OptionControlStates states = EnablingRules(pattern_.Options);
    ui_->Edit_volname->setEnabled(states.Edit_volname);
    ui_->CBox17->setEnabled(states.CBox17);
    ui_->CBox18->setEnabled(states.CBox18);
    ui_->CBox23->setEnabled(states.CBox23);
    ui_->CBox16->setEnabled(states.CBox16);
    ui_->Edit_del_dir->setEnabled(states.Edit_del_dir);
    // The folder button follows the folder edit's state.
    ui_->Spb_del_dir->setEnabled(states.Edit_del_dir);
    for (QWidget* box : {ui_->CBox25, ui_->CBox26, ui_->CBox27, ui_->CBox28, ui_->CBox29}) {
        box->setEnabled(states.AttributeBoxes);
    }
    for (QWidget* widget :
         {static_cast<QWidget*>(ui_->Edit_sec), ui_->UpDown_Edit_sec,
          static_cast<QWidget*>(ui_->Label_sec), static_cast<QWidget*>(ui_->Label_pm)}) {
        widget->setEnabled(states.Edit_sec);
    }
}

void OptionPage::UpDown_Edit_secClick(int delta) {
    // Clicks on the disabled arrows, and arrow keys in the disabled edit, do nothing.
    if (!ui_->UpDown_Edit_sec->isEnabled()) {
        return;
    }
    // Other controls are copied back before the step; the step's own setText then reaches
    // TimeTolerance through textChanged.
    readControls();
    optionChangeCheck();
    // Like an up-down bound to its edit, the step starts from the number the edit shows.
    bool isNumber = false;
    // Example: "7" with Up gives 8; "12" clamps to 9 and stays 9 with Up; a non-number steps the
    // last known position.
    const int shown = ui_->Edit_sec->text().toInt(&isNumber);
    if (isNumber) {
        upDownPosition_ = std::clamp(shown, kToleranceMin, kToleranceMax);
    }
    setUpDownPosition(upDownPosition_ + delta);
}

// Clamped to 1–9, and the edit always shows the clamped number.
void OptionPage::setUpDownPosition(int position) {
    upDownPosition_ = std::clamp(position, kToleranceMin, kToleranceMax);
    ui_->Edit_sec->setText(QString::number(upDownPosition_));
}

void OptionPage::Edit_secExit() {
    bool isNumber = false;
    const int value = ui_->Edit_sec->text().toInt(&isNumber);
    // Example: "0" becomes "1", and "x" becomes "3".
    setUpDownPosition(isNumber ? value : kToleranceDefault);
}

bool OptionPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->Edit_sec) {
        if (event->type() == QEvent::FocusOut) {
            // Leaving the edit for another control; switching windows is no leave.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing focus to another window or to a popup does not count as leaving the edit.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                Edit_secExit();
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                UpDown_Edit_secClick(key == Qt::Key_Up ? 1 : -1);
                // Consumed, so the edit never receives these keys.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OptionPage::TrBarActionTriggered(int action) {
    // A dragged thumb stops on the steps of the scale only.
    if (action == QAbstractSlider::SliderMove) {
        const int position = ui_->TrBar->sliderPosition();
        // Rounds to the nearest step: a drag to 290 gives (290 + 100) / 200 * 200 = 200, and one
        // to 300 gives 400.
        ui_->TrBar->setSliderPosition((position + kDelayStep / 2) / kDelayStep * kDelayStep);
    }
}

void OptionPage::Spb_VolClick() {
    const DestinationItem* destination = pattern_.Destination();
    const platform::PathStyle& style = platform::nativePathStyle();
    // With no destination, or a network path, the label field keeps its text.
    if (destination == nullptr || style.isNetworkPath(destination->Path)) {
        return;
    }
    const std::string root = style.driveRoot(destination->Path);
    // A path with no drive root empties the field.
    const std::string label =
        root.empty() ? std::string() : VolumeInfoText(root, VolumeInfo::Label);
    ui_->Edit_volname->setText(QString::fromStdString(label));
}

void OptionPage::Spb_del_dirClick() {
    picker_->setCaption(QStringLiteral("削除ファイルの移動先を指定"));
    if (picker_->Execute()) {
        // The picker's result is the last folder it reported.
        ui_->Edit_del_dir->setText(picker_->SelectedPath());
    }
}

}  // namespace kasaneru::ui
