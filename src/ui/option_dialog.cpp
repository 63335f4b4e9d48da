/*
 * Implements the common options dialog. The constructor builds the nine pages, wires the tab
 * buttons, number fields, sound controls and sample buttons, then calls FormCreate to load the
 * settings store into the controls. readSettings loads texts, the buffer index, the flags through
 * the flagControls table and three up-down positions; readSamples loads the two font and colour
 * samples, and applyDependencies then enables or disables the controls that hang on other boxes.
 * OK runs writeSettings as one store batch and closes only if it completes. Font, colour and file
 * choices and sound playback go through the replaceable choosers_ functions.
 */
#include "ui/option_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include "core/settings_store.h"
#include "platform/path_style.h"
#include "ui/desktop.h"
#include "ui/error_guard.h"
#include "ui/folder_picker.h"
#include "ui/font_colour_dialog.h"
#include "ui/japanese_font.h"
#include "ui/log_win_style.h"
#include "ui/message_box.h"
#include "ui/open_file_dialog.h"
#include "ui_option_dialog.h"

namespace kasaneru::ui {

namespace {

using namespace kasaneru::settings;

constexpr int kHelpContext = 10024;
constexpr int kClientWidth = 621;
constexpr int kClientHeight = 351;
// Added to the main window's frame top-left in Open.
constexpr QPoint kOffsetFromMainWindow(25, 20);

// The stored colours of the reset samples: window text, button face, window background.
constexpr std::uint32_t kWindowText = 0xFF000008;
constexpr std::uint32_t kButtonFace = 0xFF00000F;
constexpr std::uint32_t kWindowBackground = 0xFF000005;
constexpr int kResetPointSize = 9;
// Sizes beyond this are no font size a person chose; such a stored value counts as unreadable.
constexpr std::uint32_t kLargestPointSize = 512;

// The flags in the order of the pages, which is also the order they are read in.
struct FlagControl {
    // Its name is what writeSettings matches against kFlagWriteOrder.
    FlagSetting setting;
    QAbstractButton* button;
};

// Built anew from the current ui on each call. readSettings walks it in this order, while
// writeSettings looks entries up by name, so a flag added here is written only if its name is also
// in kFlagWriteOrder.
std::vector<FlagControl> flagControls(Ui::TFrmOption& ui) {
    return {
        {RBTnow, ui.RBTnow},
        {RBTproNow, ui.RBTproNow},
        {AccTime, ui.CheckBox10},
        {EDaysDialog, ui.RButton_day},
        {week, ui.RButton_week},
        {Mon, ui.CBox26},
        {Tue, ui.CBox27},
        {Wed, ui.CBox28},
        {Thu, ui.CBox29},
        {Fri, ui.CBox30},
        {Sat, ui.CBox31},
        {Sun, ui.CBox32},
        {RBTNow2, ui.RBTNow2},
        {RBTproNow2, ui.RBTProNow2},
        {Boot, ui.CheckBox2},
        {AutoBackup, ui.CheckBox3},
        {BootBackup, ui.CheckBox4},
        {RBCnow, ui.RBCnow},
        {PgEnd, ui.CheckBox6},
        {WinEnd, ui.CheckBox8},
        {HardOff, ui.CheckBox23},
        {WinLogoff, ui.CBox24},
        {Sound, ui.CheckBox7},
        {logflg, ui.CheckBox11},
        {logsizeflg, ui.CBox21},
        {Easylog, ui.CheckBox21},
        {BackStyle1, ui.CBox10},
        {BackStyle2, ui.CBox11},
        {BackStyle3, ui.CBox12},
        {BackStyle4, ui.CBox13},
        {BackStyle5, ui.CBox14},
        {Anim, ui.CheckBox5},
        {Nof, ui.CheckBox9},
        {BeforeDelChk, ui.CheckBox17},
        {DigChk, ui.CheckBox12},
        {FileSizeH, ui.CBox15},
        {BootAnim, ui.CBox16},
        {AppMax, ui.CheckBox22},
        {BootAnim_ALPHA, ui.CBox23},
        {Buff_flg, ui.CBox33},
    };
}

// The order OK writes the flags in.
constexpr std::array<const char*, 40> kFlagWriteOrder = {
    "Boot",       "AutoBackup", "BootBackup",
    "Anim",       "Sound",      "PgEnd",
    "WinEnd",     "Nof",        "AccTime",
    "logflg",     "DigChk",     "BeforeDelChk",
    "RBTnow",     "RBTproNow",  "RBCnow",
    "Easylog",    "AppMax",     "HardOff",
    "BackStyle1", "BackStyle2", "BackStyle3",
    "BackStyle4", "BackStyle5", "FileSizeH",
    "BootAnim",   "logsizeflg", "BootAnim_ALPHA",
    "WinLogoff",  "EDays",      "week",
    "Mon",        "Tue",        "Wed",
    "Thu",        "Fri",        "Sat",
    "Sun",        "RBTNow2",    "RBTproNow2",
    "Buff_flg",
};

// A radio button can be switched off by the settings even when it is the chosen one of its
// group, so that a stored "neither" reads as neither.
void setChecked(QAbstractButton& button, bool checked) {
    // Checking a button, unchecking one that is already off, or unchecking one outside an
    // exclusive group needs nothing special. Qt refuses to uncheck the checked button of an
    // auto-exclusive group directly.
    if (checked || !button.isChecked() || !button.autoExclusive()) {
        button.setChecked(checked);
        return;
    }
    // Exclusivity is lifted only for the change and restored at once, so user clicks still behave
    // as radio buttons.
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(true);
}

QString readText(const SettingsStore& store, const TextSetting& setting) {
    return QString::fromStdString(store.read(setting));
}

// 0x00BBGGRR, the stored form of a plain colour.
std::uint32_t storedColour(const QColor& colour) {
    // Example: red 0x12, green 0x34 and blue 0x56 give 0x00563412; alpha is not kept.
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

// A chosen colour replaces the stored one only when it differs from what that one shows, so a
// desktop colour reference stays one when the user keeps it.
void takeColour(std::uint32_t& stored, const QColor& chosen) {
    // The stored value is resolved with the application palette, so a desktop reference compares
    // as the colour the desktop shows for it now.
    if (chosen.rgb() != ColorFromStored(stored, QApplication::palette()).rgb()) {
        stored = storedColour(chosen);
    }
}

// The logWin value names of one sample; the log and list samples differ only in these five names.
struct SampleNames {
    const char* backColour;
    const char* fontColour;
    const char* fontSize;
    const char* fontName;
    const char* fontStyle;
};
constexpr SampleNames kLogSampleNames{logBackColor, logFontColor, logFontSize, logFontName,
                                      logFontStyle};
constexpr SampleNames kListSampleNames{lstBackColor, lstFontColor, lstFontSize, lstFontName,
                                       lstFontStyle};

// All five values of a sample, or nothing when one of them cannot be read.
std::optional<TFrmOption::SampleStyle> readSample(const SampleNames& names) {
    // Any std::exception from opening or reading the store makes the whole sample unreadable
    // rather than ending the dialog's opening.
    try {
        const SettingsStore store;
        const auto back = store.readRaw(kLogWin, names.backColour);
        const auto colour = store.readRaw(kLogWin, names.fontColour);
        const auto size = store.readRaw(kLogWin, names.fontSize);
        // A stored text never holds a NUL, so a default made of one tells a missing value apart.
        const std::string missing(1, '\0');
        const std::string name = store.readText(kLogWin, names.fontName, missing);
        const std::string style = store.readText(kLogWin, names.fontStyle, missing);
        // Example: a stored size of 0 or 600, or a missing colour, rejects all five values, so the
        // caller uses the reset style rather than mixing stored and reset parts.
        if (!back || !colour || !size || *size == 0 || *size > kLargestPointSize ||
            name == missing || style == missing) {
            return std::nullopt;
        }
        TFrmOption::SampleStyle sample;
        sample.font = QFont(QString::fromStdString(name));
        sample.font.setPointSize(static_cast<int>(*size));
        // The style text is applied after family and size, on the finished font.
        ApplyFontStyleText(sample.font, style);
        sample.fontColour = *colour;
        sample.backColour = *back;
        return sample;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void writeSample(SettingsStore& store, const SampleNames& names,
                 const TFrmOption::SampleStyle& sample) {
    // A font sized in pixels reports a point size of -1; the reset size of 9 points is stored then
    // instead.
    const int points = sample.font.pointSize() > 0 ? sample.font.pointSize() : kResetPointSize;
    // Every value goes to section kLogWin inside the caller's batch; nothing here commits.
    store.writeRaw(kLogWin, names.fontColour, sample.fontColour);
    store.writeRaw(kLogWin, names.fontSize, static_cast<std::uint32_t>(points));
    store.writeRaw(kLogWin, names.backColour, sample.backColour);
    store.writeText(kLogWin, names.fontName, sample.font.family().toStdString());
    store.writeText(kLogWin, names.fontStyle, TFrmOption::fontStyleText(sample.font).toStdString());
}

// Keys a number field takes without a word: digits, backspace, ".", Enter. Keys that type no
// character (arrows) pass silently, and so do Tab and Esc, which belong to the dialog. Every other
// character warns, control characters such as a paste with Ctrl+V included.
bool typesAcceptedCharacter(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.isEmpty()) {
        return true;
    }
    const QChar c = text.front();
    if (c >= u'0' && c <= u'9') {
        return true;
    }
    return c == u'.' || c == u'\b' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'\x1b';
}

// The default file chooser: the program's open dialog with a fixed caption and the converted
// filter; empty when cancelled.
QString openFile(QWidget* parent, const QString& filter) {
    QFileDialog dialog(parent, QStringLiteral("ファイルを開く"));
    prepareOpenFileDialog(dialog);
    dialog.setNameFilters(qtFileFilters(filter));
    return chosenFile(dialog);
}

bool chooseColour(QWidget* parent, QColor& colour) {
    // QColorDialog gives an invalid colour on cancel, so `colour` is overwritten only by a real
    // choice.
    const QColor chosen = QColorDialog::getColor(colour, parent, QStringLiteral("色の設定"));
    if (!chosen.isValid()) {
        return false;
    }
    colour = chosen;
    return true;
}

}  // namespace

TFrmOption::TFrmOption(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFrmOption>()) {
    ui_->setupUi(this);
    // Fixed-size hint, and no context-help button in the title bar; help is reached through
    // SpbHelp.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);

    // The nine pages behind their buttons, in two rows like tabs. The buttons are one group of
    // their own: the radio buttons on the pages are no part of it.
    auto* tabGroup = new QButtonGroup(this);
    const std::array<QToolButton*, 9> tabs = {ui_->TabButton1, ui_->TabButton2, ui_->TabButton3,
                                              ui_->TabButton4, ui_->TabButton5, ui_->TabButton6,
                                              ui_->TabButton7, ui_->TabButton8, ui_->TabButton9};
    // Each tab switches the stack on click and also follows currentChanged, so its pressed state
    // matches the shown page however that page was chosen.
    for (int index = 0; index < static_cast<int>(tabs.size()); ++index) {
        QToolButton* tab = tabs[static_cast<std::size_t>(index)];
        tabGroup->addButton(tab);
        connect(tab, &QToolButton::clicked, this,
                [this, index] { ui_->PageControl1->setCurrentIndex(index); });
        connect(ui_->PageControl1, &QStackedWidget::currentChanged, tab,
                [tab, index](int current) { tab->setChecked(current == index); });
    }

    ui_->UpDown1->setAssociate(ui_->edtTime);
    ui_->UpDown2->setAssociate(ui_->EdtH);
    ui_->UpDown3->setAssociate(ui_->EdtM);
    // eventFilter checks key presses in these four fields.
    for (QLineEdit* field : {ui_->edtTime, ui_->EdtH, ui_->EdtM, ui_->Edit_log_size}) {
        field->installEventFilter(this);
    }

    // The frame around the sound controls shows while the pointer is on them.
    ui_->SpbOpen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    ui_->SpbPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    // The frame lies over the sound controls; it lets mouse events through so they still reach the
    // controls beneath.
    ui_->Bevel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui_->Bevel1->hide();
    for (QWidget* control :
         {static_cast<QWidget*>(ui_->SpbOpen), static_cast<QWidget*>(ui_->SpbPlay),
          static_cast<QWidget*>(ui_->EdtSoundFile)}) {
        control->installEventFilter(this);
    }
    // Mouse tracking delivers plain moves over the dialog and the sound page as MouseMove, which
    // eventFilter uses to hide the frame once the pointer is off the controls.
    for (QWidget* surface : {static_cast<QWidget*>(this), ui_->TabSheet3}) {
        surface->setMouseTracking(true);
        surface->installEventFilter(this);
    }

    picker_ = new TSHBrowseForFolderEx(this);
    picker_->setObjectName(QStringLiteral("SHBrowseForFolder"));
    // Each highlighted folder overwrites pickedPath_, which the two folder buttons read after
    // Execute returns true.
    picker_->setOnSelectionChanged(
        [this](TSHBrowseForFolderEx&, QWidget*, const QString& path, QString&,
               TSHBrowseForFolderEx::TOKButtonState&) { pickedPath_ = path; });

    // The defaults; tests can replace them through choosers() after construction.
    choosers_.font = &FontColourDialog::choose;
    choosers_.colour = &chooseColour;
    choosers_.file = &openFile;
    choosers_.play = [this](const QString& path) { sound_.play(path); };

    // The designed samples, kept when reading stops before them.
    logSample_ = resetLogSample();
    listSample_ = resetListSample();
    showSample(logSample_, *ui_->lbsample);
    showSample(listSample_, *ui_->lb_sample2);

    // A click on any box or radio button that governs other controls re-runs applyDependencies.
    for (QAbstractButton* controlling :
         {static_cast<QAbstractButton*>(ui_->CheckBox10),
          static_cast<QAbstractButton*>(ui_->RButton_day),
          static_cast<QAbstractButton*>(ui_->RButton_week),
          static_cast<QAbstractButton*>(ui_->CheckBox4),
          static_cast<QAbstractButton*>(ui_->CheckBox7),
          static_cast<QAbstractButton*>(ui_->CheckBox8),
          static_cast<QAbstractButton*>(ui_->CheckBox11),
          static_cast<QAbstractButton*>(ui_->CBox21), static_cast<QAbstractButton*>(ui_->CBox16),
          static_cast<QAbstractButton*>(ui_->CBox33)}) {
        connect(controlling, &QAbstractButton::clicked, this, &TFrmOption::applyDependencies);
    }
    // The designed states start consistent; reading applies them again for what it loaded.
    applyDependencies();

    connect(ui_->BitBtn1, &QAbstractButton::clicked, this, &TFrmOption::BitBtn1Click);
    connect(ui_->BitBtn2, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(ui_->SpbHelp, &QAbstractButton::clicked, this, &TFrmOption::SpbHelpClick);
    connect(ui_->SpbOpen, &QAbstractButton::clicked, this, &TFrmOption::SpbOpenClick);
    connect(ui_->SpbPlay, &QAbstractButton::clicked, this, &TFrmOption::SpbPlayClick);
    connect(ui_->SpdEdit, &QAbstractButton::clicked, this, &TFrmOption::SpdEditClick);
    connect(ui_->Spb_log_dir, &QAbstractButton::clicked, this, &TFrmOption::Spb_log_dirClick);
    connect(ui_->Spb_ini_dir, &QAbstractButton::clicked, this, &TFrmOption::Spb_ini_dirClick);
    connect(ui_->Button1, &QAbstractButton::clicked, this,
            [this] { chooseFont(logSample_, *ui_->lbsample); });
    connect(ui_->Button2, &QAbstractButton::clicked, this,
            [this] { chooseBackground(logSample_, *ui_->lbsample); });
    connect(ui_->Button3, &QAbstractButton::clicked, this, [this] {
        logSample_ = resetLogSample();
        showSample(logSample_, *ui_->lbsample);
    });
    connect(ui_->Button4, &QAbstractButton::clicked, this,
            [this] { chooseFont(listSample_, *ui_->lb_sample2); });
    connect(ui_->Button5, &QAbstractButton::clicked, this,
            [this] { chooseBackground(listSample_, *ui_->lb_sample2); });
    connect(ui_->Button6, &QAbstractButton::clicked, this, [this] {
        listSample_ = resetListSample();
        showSample(listSample_, *ui_->lb_sample2);
    });

    // FormCreate runs after every connection and the reset samples, so what it cannot read stays
    // at the states set up above.
    FormCreate();
    setFixedSize(kClientWidth, kClientHeight);
}

TFrmOption::~TFrmOption() = default;

// The dialog lives on the stack for this call, and exec blocks until OK or Cancel; without a main
// window, Qt places it.
bool TFrmOption::Open(QWidget* mainWindow) {
    TFrmOption dialog(mainWindow);
    if (mainWindow != nullptr) {
        dialog.move(mainWindow->frameGeometry().topLeft() + kOffsetFromMainWindow);
    }
    return dialog.exec() == QDialog::Accepted;
}

TFrmOption::SampleStyle TFrmOption::resetLogSample() {
    SampleStyle sample;
    sample.font = QFont(DefaultJapaneseFontFamily());
    sample.font.setPointSize(kResetPointSize);
    sample.fontColour = kWindowText;
    sample.backColour = kButtonFace;
    return sample;
}

TFrmOption::SampleStyle TFrmOption::resetListSample() {
    // The same font and text colour as the log sample; only the background differs.
    SampleStyle sample = resetLogSample();
    sample.backColour = kWindowBackground;
    return sample;
}

QString TFrmOption::fontStyleText(const QFont& font) {
    // Only bold and italic on their own or together have names; any set with underline or
    // strike-out is stored as the empty set.
    if (font.underline() || font.strikeOut()) {
        return QStringLiteral("[]");
    }
    // Example: a bold italic font gives "[fsBold..fsItalic]", and a bold underlined one gives "[]"
    // by the test above.
    if (font.bold() && font.italic()) {
        return QStringLiteral("[fsBold..fsItalic]");
    }
    if (font.bold()) {
        return QStringLiteral("[fsBold]");
    }
    if (font.italic()) {
        return QStringLiteral("[fsItalic]");
    }
    return QStringLiteral("[]");
}

void TFrmOption::FormCreate() {
    ui_->lbl_den_buff->setText(
        QStringLiteral("注意:　読込バッファはKasaneru Liteにより常に最適なバッファが割り当てられて"
                       "ますので\r\n通常は指定する必要はございません。バックアップ先が遅いメディ"
                       "アの場合など、特殊な条件\r\n下で使用する場合があります。"));
    // A value that cannot be read ends the opening where it stands: the error box shows it and
    // the controls after it keep their designed states.
    QWidget* errorParent = parentWidget() != nullptr ? parentWidget() : this;
    // The order matters: an exception in readSettings skips readSamples and applyDependencies,
    // leaving the reset samples and the constructor's enable states.
    RunGuarded(errorParent, [this] {
        readSettings();
        readSamples();
        applyDependencies();
    });
}

void TFrmOption::readSettings() {
    const SettingsStore store;
    ui_->EdtSoundFile->setText(readText(store, WavFileDialog));
    ui_->EdtMask->setText(readText(store, Mask));
    ui_->EdtLog->setText(readText(store, LogFile));
    ui_->EdtEditer->setText(readText(store, LogEditDialog));
    ui_->Edt_ini_dir->setText(readText(store, Inidir));
    ui_->Edit_log_dir->setText(readText(store, logdir));
    ui_->Edit_log_size->setText(readText(store, logsize));
    // Example: "2" chooses the third item; "7" in a five-item list, or "-1", chooses none.
    const int buffer = toInteger(store.read(Buff_IDX), Buff_IDX.name);
    // An index beyond the list leaves no item chosen.
    ui_->CboBox_buff->setCurrentIndex(buffer >= 0 && buffer < ui_->CboBox_buff->count() ? buffer
                                                                                        : -1);
    // A value that fails partway leaves every later button at its designed state.
    for (const FlagControl& flag : flagControls(*ui_)) {
        setChecked(*flag.button, store.read(flag.setting));
    }
    ui_->UpDown1->setPosition(toInteger(store.read(TimeCnt), TimeCnt.name));
    ui_->UpDown2->setPosition(toInteger(store.read(RegH), RegH.name));
    ui_->UpDown3->setPosition(toInteger(store.read(RegM), RegM.name));
}

void TFrmOption::readSamples() {
    // value_or builds the reset sample even when a stored one is readable; it is used only when
    // readSample gives nothing.
    logSample_ = readSample(kLogSampleNames).value_or(resetLogSample());
    showSample(logSample_, *ui_->lbsample);
    listSample_ = readSample(kListSampleNames).value_or(resetListSample());
    showSample(listSample_, *ui_->lb_sample2);
}

void TFrmOption::applyDependencies() {
    // CheckBox10, the AccTime flag, governs the time fields, the day or week choice and the two
    // timing radio buttons.
    const bool timed = ui_->CheckBox10->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui_->EdtH, ui_->EdtM, ui_->UpDown2, ui_->UpDown3, ui_->Label_hour, ui_->Label_minute,
             ui_->RButton_day, ui_->RButton_week, ui_->RBTNow2, ui_->RBTProNow2}) {
        widget->setEnabled(timed);
    }
    // Weekday boxes need both the timer and weekly mode; with the timer on and daily chosen, all
    // seven are disabled.
    const bool weekdays = timed && ui_->RButton_week->isChecked();
    for (QWidget* widget : {ui_->CBox26, ui_->CBox27, ui_->CBox28, ui_->CBox29, ui_->CBox30,
                            ui_->CBox31, ui_->CBox32}) {
        widget->setEnabled(weekdays);
    }
    // Only enabled states change here; a disabled control keeps its check and is still written on
    // OK.
    ui_->RBCnow->setEnabled(ui_->CheckBox4->isChecked());
    // The sound flag also governs the hover frame, which eventFilter then never shows.
    const bool sound = ui_->CheckBox7->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{ui_->EdtSoundFile, ui_->SpbOpen,
                                                           ui_->SpbPlay, ui_->Bevel1}) {
        widget->setEnabled(sound);
    }
    // HardOff depends on WinEnd, BootAnim_ALPHA on BootAnim and the buffer list on Buff_flg, as
    // the lines below pair them.
    ui_->CheckBox23->setEnabled(ui_->CheckBox8->isChecked());
    const bool log = ui_->CheckBox11->isChecked();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui_->EdtLog, ui_->Label_log_name, ui_->Label_log_ext,
                                         ui_->Edit_log_dir, ui_->Label_log_dir, ui_->Spb_log_dir}) {
        widget->setEnabled(log);
    }
    const bool limited = ui_->CBox21->isChecked();
    ui_->Edit_log_size->setEnabled(limited);
    ui_->Label_log_size->setEnabled(limited);
    ui_->CBox23->setEnabled(ui_->CBox16->isChecked());
    ui_->CboBox_buff->setEnabled(ui_->CBox33->isChecked());
}

void TFrmOption::BitBtn1Click() {
    // A settings file that cannot be written keeps the dialog open with the error shown.
    bool written = false;
    // written becomes true only if writeSettings returns without throwing; RunGuarded shows the
    // error otherwise and the dialog stays open.
    RunGuarded(this, [this, &written] {
        writeSettings();
        written = true;
    });
    if (written) {
        accept();
    }
}

void TFrmOption::writeSettings() {
    SettingsStore store;
    // Some sixty values: one rewrite of the settings file, all of them or, on an error, none.
    store.beginBatch();
    auto text = [](const QLineEdit* field) { return field->text().toStdString(); };
    store.write(TimeCnt, text(ui_->edtTime));
    store.write(RegH, text(ui_->EdtH));
    // The minute is kept with two digits, and the field shows what is stored.
    if (ui_->EdtM->text().size() < 2) {
        ui_->EdtM->setText(QStringLiteral("0") + ui_->EdtM->text());
    }
    store.write(RegM, text(ui_->EdtM));
    store.write(Mask, text(ui_->EdtMask));
    store.write(WavFile, text(ui_->EdtSoundFile));
    store.write(LogFile, text(ui_->EdtLog));
    store.write(LogEdit, text(ui_->EdtEditer));
    store.write(Inidir, text(ui_->Edt_ini_dir));
    store.write(logdir, text(ui_->Edit_log_dir));
    store.write(logsize, text(ui_->Edit_log_size));
    // With no item chosen, -1 is stored.
    store.write(Buff_IDX, std::to_string(ui_->CboBox_buff->currentIndex()));

    const std::vector<FlagControl> flags = flagControls(*ui_);
    // The outer loop fixes the write order; the inner search finds the button whose setting
    // carries that name.
    for (const char* name : kFlagWriteOrder) {
        for (const FlagControl& flag : flags) {
            if (std::strcmp(flag.setting.name, name) == 0) {
                store.write(flag.setting, flag.button->isChecked());
                break;
            }
        }
    }
    writeSample(store, kLogSampleNames, logSample_);
    writeSample(store, kListSampleNames, listSample_);
    // Nothing reaches the file before this commit, so an exception above leaves it as it was.
    store.commitBatch();
}

void TFrmOption::SpbHelpClick() {
    Desktop().openHelp(kHelpContext);
}

void TFrmOption::SpbOpenClick() {
    const QString path = choosers_.file(this, QStringLiteral("サウンドファイル (*.wav)|*.wav|"));
    // A cancelled choice keeps the current path.
    if (!path.isEmpty()) {
        ui_->EdtSoundFile->setText(path);
    }
}

void TFrmOption::SpbPlayClick() {
    // Plays whatever the field holds, picked or typed.
    choosers_.play(ui_->EdtSoundFile->text());
}

void TFrmOption::SpdEditClick() {
    const QString path = choosers_.file(this, QStringLiteral("すべてのファイル (*.*)|*.*|"));
    if (!path.isEmpty()) {
        ui_->EdtEditer->setText(path);
    }
}

void TFrmOption::Spb_log_dirClick() {
    picker_->setCaption(QStringLiteral("ログファイルを作成するフォルダの指定"));
    // A cancelled picker leaves the field unchanged.
    if (!picker_->Execute()) {
        return;
    }
    // The log folder is kept with its closing separator; the root has its only one.
    const std::string folder =
        platform::nativePathStyle().withTrailingSeparator(pickedPath_.toStdString());
    ui_->Edit_log_dir->setText(QString::fromStdString(folder));
}

void TFrmOption::Spb_ini_dirClick() {
    picker_->setCaption(QStringLiteral("ダイアログボックスのデフォルトディレクトリの設定"));
    if (picker_->Execute()) {
        // Stored as picked, with no separator added, unlike the log folder.
        ui_->Edt_ini_dir->setText(pickedPath_);
    }
}

void TFrmOption::chooseFont(SampleStyle& sample, QLabel& label) {
    // Copies go to the chooser, so a cancel leaves the sample untouched.
    QFont font = sample.font;
    QColor colour = ColorFromStored(sample.fontColour, QApplication::palette());
    if (!choosers_.font(this, font, colour)) {
        return;
    }
    sample.font = font;
    // The font is replaced outright, while the colour goes through takeColour to keep an unchanged
    // desktop reference.
    takeColour(sample.fontColour, colour);
    showSample(sample, label);
}

void TFrmOption::chooseBackground(SampleStyle& sample, QLabel& label) {
    QColor colour = ColorFromStored(sample.backColour, QApplication::palette());
    if (!choosers_.colour(this, colour)) {
        return;
    }
    takeColour(sample.backColour, colour);
    showSample(sample, label);
}

void TFrmOption::showSample(const SampleStyle& sample, QLabel& label) {
    label.setFont(sample.font);
    // Starts from the label's own palette so roles other than these two keep their values.
    QPalette colours = label.palette();
    colours.setColor(QPalette::Window, ColorFromStored(sample.backColour, QApplication::palette()));
    colours.setColor(QPalette::WindowText,
                     ColorFromStored(sample.fontColour, QApplication::palette()));
    label.setPalette(colours);
}

void TFrmOption::warnKey(QObject* field) {
    QApplication::beep();
    // Matched by pointer; any other field is Edit_log_size, the fourth watched one, which gets an
    // error box instead of a warning.
    if (field == ui_->edtTime) {
        MessageBox::show(this, MessageKind::Warning,
                         QStringLiteral("設定時間が正しくありません!(例)1～999"));
    } else if (field == ui_->EdtH) {
        MessageBox::show(this, MessageKind::Warning,
                         QStringLiteral("数字を入力してください。（例）0～23"));
    } else if (field == ui_->EdtM) {
        MessageBox::show(this, MessageKind::Warning,
                         QStringLiteral("数字を入力してください。（例）0～59"));
    } else {
        MessageBox::show(this, MessageKind::Error,
                         QStringLiteral("ログファイルサイズに数字以外が入力されています。"), true);
    }
}

void TFrmOption::showSoundFrame(bool shown) {
    ui_->Bevel1->setVisible(shown);
}

bool TFrmOption::eventFilter(QObject* watched, QEvent* event) {
    // Only the four fields given the filter in the constructor count as number fields.
    const bool numberField = watched == ui_->edtTime || watched == ui_->EdtH ||
                             watched == ui_->EdtM || watched == ui_->Edit_log_size;
    if (numberField && event->type() == QEvent::KeyPress &&
        !typesAcceptedCharacter(*static_cast<QKeyEvent*>(event))) {
        // Only a warning: the key still reaches the field.
        warnKey(watched);
        return false;
    }
    const bool soundControl =
        watched == ui_->SpbOpen || watched == ui_->SpbPlay || watched == ui_->EdtSoundFile;
    // An Enter or MouseMove over a sound control shows the frame only when the control is enabled,
    // so it stays hidden while the sound flag is off.
    if (soundControl && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
        if (static_cast<QWidget*>(watched)->isEnabled()) {
            showSoundFrame(true);
        }
    } else if ((watched == this || watched == ui_->TabSheet3) &&
               event->type() == QEvent::MouseMove) {
        showSoundFrame(false);
    }
    // Every event falls through to the base filter, so none is consumed here.
    return QDialog::eventFilter(watched, event);
}

}  // namespace kasaneru::ui
