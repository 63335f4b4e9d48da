// The common options dialog: reading the settings into the controls, the stops on a bad number,
// the spins, the dependencies, the key warnings, what OK writes and what Cancel leaves alone,
// the font, colour, file and folder buttons, and the size of the pages.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "platform/registry_file.h"
#include "support/recording_desktop.h"
#include "ui/desktop.h"
#include "ui/folder_picker.h"
#include "ui/font_colour_dialog.h"
#include "ui/japanese_font.h"
#include "ui/option_dialog.h"
#include "ui/up_down.h"
#include "widget_lookup.h"
#include "window_test_home.h"

using kasaneru::MessageKind;
using kasaneru::SettingsStore;
using kasaneru::test::child;
using kasaneru::test::editText;
using kasaneru::test::RecordingDesktop;
using kasaneru::test::WindowTestHome;
using kasaneru::ui::TFrmOption;
using kasaneru::ui::TSHBrowseForFolderEx;
using kasaneru::ui::UpDown;

namespace {

// Check boxes, radio buttons and push buttons are all looked up as QAbstractButton, so one helper
// serves all of them.
QAbstractButton* button(QWidget& parent, const QString& name) {
    return child<QAbstractButton>(parent, name);
}

bool checked(QWidget& parent, const QString& name) {
    return button(parent, name)->isChecked();
}

QLineEdit* field(QWidget& parent, const QString& name) {
    return child<QLineEdit>(parent, name);
}

// Looking the control up as a plain QWidget lets this helper read labels, frames and spins as well
// as buttons.
bool enabled(QWidget& parent, const QString& name) {
    return child<QWidget>(parent, name)->isEnabled();
}

// The values of a section in the order the file holds them.
std::vector<kasaneru::platform::RegValue> sectionValues(const SettingsStore& store,
                                                        const std::string& section) {
    // The store's file is parsed as a registry file, and the section is found under its full key
    // path. A missing section gives an empty list rather than a null value, so callers can loop
    // over it directly.
    const auto file =
        kasaneru::platform::RegistryFile::parse(kasaneru::test::readFile(store.filePath()));
    const auto* key = file.findKey("HKEY_CURRENT_USER\\Software\\komorebi\\KSLite\\" + section);
    return key == nullptr ? std::vector<kasaneru::platform::RegValue>{} : key->values;
}

// Types each character as a key press of its own, also characters no keyboard key names.
void typeText(QWidget& widget, const QString& typed) {
    for (const QChar c : typed) {
        // For ASCII, the upper-case code equals Qt's key code for letters and digits, for example
        // 'a' gives 0x41, which is Qt::Key_A. Any other character, such as a full-width digit, is
        // sent as Key_unknown. The event text carries the character in both cases, so the field
        // can insert it.
        const int key = c.unicode() < 0x80 ? QChar(c).toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // Press and release are delivered straight to the widget, so the key filter under test
        // sees the event just as a real key would produce it.
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &release);
    }
}

// Choosers that fail the test when a real dialog would have opened.
void refuseRealDialogs(TFrmOption& dialog) {
    // Each chooser is replaced by one that logs a warning and reports a cancel or an empty path. A
    // test then installs its own chooser only for the dialog it expects.
    dialog.choosers().font = [](QWidget*, QFont&, QColor&) {
        qWarning("unexpected font dialog");
        return false;
    };
    dialog.choosers().colour = [](QWidget*, QColor&) {
        qWarning("unexpected colour dialog");
        return false;
    };
    dialog.choosers().file = [](QWidget*, const QString&) {
        qWarning("unexpected file dialog");
        return QString();
    };
    dialog.choosers().play = [](const QString&) { qWarning("unexpected sound"); };
}

// The seven weekday boxes, Monday to Sunday in order. The tests bear this out: CBox28 reads the
// Wed flag, CBox29 writes Thu, and CBox32 reads Sun.
const QStringList kWeekdays = {QStringLiteral("CBox26"), QStringLiteral("CBox27"),
                               QStringLiteral("CBox28"), QStringLiteral("CBox29"),
                               QStringLiteral("CBox30"), QStringLiteral("CBox31"),
                               QStringLiteral("CBox32")};

}  // namespace

class OptionDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test gets a fresh home with its own settings file and its own record of shown
        // messages. The desktop is replaced by the recorder, so help calls are logged instead of
        // run.
        home_ = std::make_unique<WindowTestHome>();
        SetDesktopForTest(&desktop_);
    }
    void cleanup() {
        // The desktop and the picker hook are undone before the home is dropped, and the recorded
        // calls are cleared, so no test sees another's state.
        kasaneru::ui::SetDesktopForTest(nullptr);
        TSHBrowseForFolderEx::setTestHook({});
        desktop_.calls.clear();
        home_.reset();
    }

    void captionsAndFixedSize();
    void pagesFitTheDialog();
    void tabButtonsSwitchPages();
    void readsTheStoredSettings();
    void missingSettingsShowTheDialogDefaults();
    void badNumberStopsTheOpening_data();
    void badNumberStopsTheOpening();
    void wrongTypeStopsTheOpening();
    void unreadableSampleFallsBackToResetValues();
    void spins_data();
    void spins();
    void dependenciesAtOpening_data();
    void dependenciesAtOpening();
    void dependenciesOnClick_data();
    void dependenciesOnClick();
    void weekdaysFollowTheChoice();
    void keyFilters_data();
    void keyFilters();
    void okWritesEveryValue();
    void okWritesFontStyles_data();
    void okWritesFontStyles();
    void coloursFontsAndReset();
    void cancelWritesNothing();
    void fileAndSoundButtons();
    void folderButtons_data();
    void folderButtons();
    void helpOpensItsTopic();
    void soundFrameFollowsThePointer();
    void openPlacesTheDialogAndReportsOk();
    void fontDialogChoosesFontAndColour();

private:
    void SetDesktopForTest(RecordingDesktop* desktop) { kasaneru::ui::SetDesktopForTest(desktop); }
    // A SettingsStore is returned by value on each call, so reading it after OK sees what the
    // dialog wrote to the file.
    SettingsStore store() const { return home_->settings(); }

    std::unique_ptr<WindowTestHome> home_;
    RecordingDesktop desktop_;
};

void OptionDialogTest::captionsAndFixedSize() {
    TFrmOption dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("共通オプション設定"));
    // Equal minimum and maximum sizes mean the dialog has a fixed 621 by 351 size.
    QCOMPARE(dialog.minimumSize(), QSize(621, 351));
    QCOMPARE(dialog.maximumSize(), QSize(621, 351));
    QCOMPARE(button(dialog, "BitBtn1")->text(), QStringLiteral("OK"));
    QCOMPARE(button(dialog, "BitBtn2")->text(), QStringLiteral("キャンセル"));
    QCOMPARE(button(dialog, "SpbHelp")->text(), QStringLiteral("ヘルプ"));
    // The texts that would name Windows name the system instead.
    QCOMPARE(button(dialog, "CheckBox8")->text(),
             QStringLiteral("バックアップ実行後システムを終了する"));
    QCOMPARE(button(dialog, "CBox24")->text(), QStringLiteral("バックアップ実行後ログオフする"));
    QCOMPARE(button(dialog, "CheckBox23")->toolTip(),
             QStringLiteral("システム終了後にハードウェアの電源を切断します。"));
    QCOMPARE(button(dialog, "CBox23")->text(), QStringLiteral("半透明処理をする"));
    QCOMPARE(child<QLabel>(dialog, "lbsample")->text(), QStringLiteral("Aaあぁアァ亜宇"));
    QCOMPARE(child<QLabel>(dialog, "lb_sample2")->text(), QStringLiteral("Aaあぁアァ亜宇"));
    QCOMPARE(child<QLabel>(dialog, "lbl_den_buff")->text(),
             QStringLiteral("注意:　読込バッファはKasaneru Liteにより常に最適なバッファが割り当て"
                            "られてますので\r\n通常は指定する必要はございません。バックアップ先が"
                            "遅いメディアの場合など、特殊な条件\r\n下で使用する場合があります。"));
    // The buffer combo holds four sizes, from 8192 at index 0 down to 1024 at index 3. Buff_IDX
    // stores this index.
    auto* buffers = child<QComboBox>(dialog, "CboBox_buff");
    QCOMPARE(buffers->count(), 4);
    QCOMPARE(buffers->itemText(0), QStringLiteral("8192"));
    QCOMPARE(buffers->itemText(3), QStringLiteral("1024"));
    QCOMPARE(child<QStackedWidget>(dialog, "PageControl1")->count(), 9);
}

void OptionDialogTest::pagesFitTheDialog() {
    TFrmOption dialog;
    dialog.show();
    // The check waits until the window is exposed, so the layouts have real geometry before any
    // size is compared.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Every caption has its room: no page and no part of the frame asks for more than it gets.
    QVERIFY2(dialog.layout()->minimumSize().width() <= 621 &&
                 dialog.layout()->minimumSize().height() <= 351,
             qPrintable(QStringLiteral("%1x%2")
                            .arg(dialog.layout()->minimumSize().width())
                            .arg(dialog.layout()->minimumSize().height())));
    auto* pages = child<QStackedWidget>(dialog, "PageControl1");
    // Every page's minimum size hint must fit inside the stack's contents rect, or some captions
    // on that page would be clipped.
    for (int index = 0; index < pages->count(); ++index) {
        const QSize needed = pages->widget(index)->minimumSizeHint();
        QVERIFY2(needed.width() <= pages->contentsRect().width() &&
                     needed.height() <= pages->contentsRect().height(),
                 qPrintable(QStringLiteral("page %1 needs %2x%3")
                                .arg(index + 1)
                                .arg(needed.width())
                                .arg(needed.height())));
    }
    // A visible button with a caption must be at least as wide as its own size hint. Tool buttons
    // are left out of this check.
    for (QAbstractButton* control : dialog.findChildren<QAbstractButton*>()) {
        if (!control->text().isEmpty() && control->isVisibleTo(&dialog) &&
            !qobject_cast<QToolButton*>(control)) {
            QVERIFY2(control->width() >= control->minimumSizeHint().width(),
                     qPrintable(control->objectName()));
        }
    }
}

void OptionDialogTest::tabButtonsSwitchPages() {
    TFrmOption dialog;
    auto* pages = child<QStackedWidget>(dialog, "PageControl1");
    const QStringList titles = {"バックアップ自動実行管理",
                                "起動時設定",
                                "バックアップ終了時",
                                "ログ管理",
                                "カラー管理",
                                "リストビュー管理",
                                "常駐管理",
                                "その他",
                                "高度な設定"};
    // TabButton1 to TabButton9 select pages 0 to 8 in turn, and each one stays pressed once it is
    // clicked.
    for (int index = 0; index < titles.size(); ++index) {
        QAbstractButton* tab = button(dialog, QStringLiteral("TabButton%1").arg(index + 1));
        QCOMPARE(tab->text(), titles[index]);
        tab->click();
        QCOMPARE(pages->currentIndex(), index);
        QVERIFY2(tab->isChecked(), qPrintable(tab->objectName()));
    }
    // The tabs are a group of their own: the choices on the pages stay.
    QVERIFY(checked(dialog, "RBTnow"));
    QVERIFY(checked(dialog, "RButton_day"));
    QVERIFY(checked(dialog, "RBCnow"));
    // A page chosen another way presses its button.
    pages->setCurrentIndex(2);
    QVERIFY(checked(dialog, "TabButton3"));
    QVERIFY(!checked(dialog, "TabButton9"));
}

void OptionDialogTest::readsTheStoredSettings() {
    SettingsStore settings = store();
    settings.writeText("Settings", "WavFile", "/snd/done.wav");
    settings.writeText("Settings", "Mask", "テキスト(*.txt)|*.txt|");
    settings.writeText("Settings", "LogFile", "nightly");
    settings.writeText("Settings", "LogEdit", "/usr/bin/kate");
    settings.writeText("Settings", "Inidir", "/home/u/docs");
    settings.writeText("Settings", "logdir", "/var/log/ks/");
    settings.writeText("Settings", "logsize", "2048");
    settings.writeText("Settings", "Buff_IDX", "2");
    // The stored "030" must show as 30. RegH 25 lies above the hour range and must show as 23.
    settings.writeText("Settings", "TimeCnt", "030");
    settings.writeText("Settings", "RegH", "25");
    settings.writeText("Settings", "RegM", "05");
    // Each name is a stored flag, read into the box or radio button checked further down. For
    // example, AccTime turns on CheckBox10, week turns on RButton_week, and Wed turns on CBox28.
    for (const char* on : {"AccTime", "week", "Wed", "Sun", "RBTproNow", "Boot", "BootBackup",
                           "WinEnd", "Sound", "logflg", "BackStyle1", "Anim", "AppMax"}) {
        settings.writeFlag("Settings", on, true);
    }
    // Written with other capitals by older versions: the same values.
    settings.writeText("Settings", "RBTNOW2", "0");
    // These two are stored as text. "0" reads as off and "2" reads as on, as RBTNow2 and
    // RBTProNow2 show below.
    settings.writeText("Settings", "rbtpronow2", "2");
    for (const char* off :
         {"EDays", "RBTnow", "Nof", "DigChk", "BackStyle2", "BootAnim_ALPHA", "RBCnow"}) {
        settings.writeFlag("Settings", off, false);
    }
    // Colours are raw 32-bit numbers with red in the lowest byte. For example, 0x00336699 becomes
    // red 0x99, green 0x66 and blue 0x33, as the sample label check below confirms.
    settings.writeRaw("logWin", "logBackColor", 0x00336699);
    settings.writeRaw("logWin", "logFontColor", 0x000000FF);
    settings.writeRaw("logWin", "logFontSize", 14);
    settings.writeText("logWin", "logFontName", "DejaVu Serif");
    // "[fsBold..fsItalic]" reads as bold and italic, and "[fsItalic]" reads as italic alone.
    settings.writeText("logWin", "logFontStyle", "[fsBold..fsItalic]");
    settings.writeRaw("logWin", "lstBackColor", 0xFF00000F);
    settings.writeRaw("logWin", "lstFontColor", 0x00FF0000);
    settings.writeRaw("logWin", "lstFontSize", 11);
    settings.writeText("logWin", "lstFontName", "DejaVu Sans");
    settings.writeText("logWin", "lstFontStyle", "[fsItalic]");

    TFrmOption dialog;
    // Reading a complete, well-formed set of settings shows no message.
    QVERIFY(home_->shown.empty());
    QCOMPARE(editText(dialog, "EdtSoundFile"), QStringLiteral("/snd/done.wav"));
    QCOMPARE(editText(dialog, "EdtMask"), QStringLiteral("テキスト(*.txt)|*.txt|"));
    QCOMPARE(editText(dialog, "EdtLog"), QStringLiteral("nightly"));
    QCOMPARE(editText(dialog, "EdtEditer"), QStringLiteral("/usr/bin/kate"));
    QCOMPARE(editText(dialog, "Edt_ini_dir"), QStringLiteral("/home/u/docs"));
    QCOMPARE(editText(dialog, "Edit_log_dir"), QStringLiteral("/var/log/ks/"));
    QCOMPARE(editText(dialog, "Edit_log_size"), QStringLiteral("2048"));
    QCOMPARE(child<QComboBox>(dialog, "CboBox_buff")->currentIndex(), 2);
    // The spins show their numbers without leading zeros, within their ranges.
    QCOMPARE(editText(dialog, "edtTime"), QStringLiteral("30"));
    QCOMPARE(editText(dialog, "EdtH"), QStringLiteral("23"));
    QCOMPARE(editText(dialog, "EdtM"), QStringLiteral("5"));

    for (const char* on : {"CheckBox10", "RButton_week", "CBox28", "CBox32", "RBTproNow",
                           "CheckBox2", "CheckBox4", "CheckBox8", "CheckBox7", "CheckBox11",
                           "CBox10", "CheckBox5", "CheckBox22", "RBTProNow2"}) {
        QVERIFY2(checked(dialog, on), on);
    }
    for (const char* off : {"RButton_day", "RBTnow", "CheckBox9", "CheckBox12", "CBox11", "CBox23",
                            "RBCnow", "RBTNow2", "CBox26", "CheckBox3"}) {
        QVERIFY2(!checked(dialog, off), off);
    }

    const TFrmOption::SampleStyle log = dialog.logSample();
    QCOMPARE(log.backColour, 0x00336699U);
    QCOMPARE(log.fontColour, 0x000000FFU);
    QCOMPARE(log.font.pointSize(), 14);
    QCOMPARE(log.font.family(), QStringLiteral("DejaVu Serif"));
    QVERIFY(log.font.bold() && log.font.italic());
    const TFrmOption::SampleStyle list = dialog.listSample();
    QCOMPARE(list.backColour, 0xFF00000FU);
    QCOMPARE(list.fontColour, 0x00FF0000U);
    QCOMPARE(list.font.pointSize(), 11);
    QVERIFY(!list.font.bold() && list.font.italic());
    // The samples show what they carry.
    auto* logLabel = child<QLabel>(dialog, "lbsample");
    QCOMPARE(logLabel->palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
    QCOMPARE(logLabel->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    QCOMPARE(logLabel->font().pointSize(), 14);
}

void OptionDialogTest::missingSettingsShowTheDialogDefaults() {
    TFrmOption dialog;
    QVERIFY(home_->shown.empty());
    QCOMPARE(editText(dialog, "EdtSoundFile"), QStringLiteral("ＷＡＶファイルのフルパスを入力"));
    QCOMPARE(editText(dialog, "EdtMask"), QStringLiteral("すべてのファイル (*.*)|*.*|"));
    QCOMPARE(editText(dialog, "EdtLog"), QStringLiteral("KSLite"));
    QCOMPARE(editText(dialog, "EdtEditer"), QStringLiteral("xdg-open"));
    QCOMPARE(editText(dialog, "Edt_ini_dir"), QString());
    // With no logdir stored, the log folder defaults to the program folder.
    QCOMPARE(editText(dialog, "Edit_log_dir"), QString::fromStdString(home_->programFolder()));
    QCOMPARE(editText(dialog, "Edit_log_size"), QStringLiteral("1024"));
    QCOMPARE(editText(dialog, "edtTime"), QStringLiteral("10"));
    QCOMPARE(editText(dialog, "EdtH"), QStringLiteral("0"));
    QCOMPARE(editText(dialog, "EdtM"), QStringLiteral("0"));
    QCOMPARE(child<QComboBox>(dialog, "CboBox_buff")->currentIndex(), 0);
    for (const char* on : {"CheckBox9", "CheckBox12", "CheckBox17", "CBox11", "CBox15", "CBox23",
                           "RButton_day", "RBTnow", "RBTNow2", "RBCnow"}) {
        QVERIFY2(checked(dialog, on), on);
    }
    for (const char* off : {"CheckBox10", "RButton_week", "RBTproNow", "RBTProNow2", "CheckBox2",
                            "CheckBox3",  "CheckBox4",    "CheckBox5", "CheckBox6",  "CheckBox7",
                            "CheckBox8",  "CheckBox23",   "CBox24",    "CheckBox11", "CBox21",
                            "CheckBox21", "CBox10",       "CBox12",    "CBox13",     "CBox14",
                            "CBox16",     "CheckBox22",   "CBox33",    "CBox26",     "CBox32"}) {
        QVERIFY2(!checked(dialog, off), off);
    }
    // The samples start from their reset values: the desktop's Japanese font at 9 points.
    const TFrmOption::SampleStyle log = dialog.logSample();
    QCOMPARE(log.font.family(), kasaneru::ui::DefaultJapaneseFontFamily());
    QVERIFY(QFontDatabase::writingSystems(log.font.family()).contains(QFontDatabase::Japanese));
    QCOMPARE(log.font.pointSize(), 9);
    QVERIFY(!log.font.bold() && !log.font.italic());
    // A high byte of 0xFF marks a reference to a desktop colour, not a fixed RGB value.
    // coloursFontsAndReset ties 0xFF000008 to the palette's Text, 0xFF00000F to Button and
    // 0xFF000005 to Base.
    QCOMPARE(log.fontColour, 0xFF000008U);
    QCOMPARE(log.backColour, 0xFF00000FU);
    QCOMPARE(dialog.listSample().backColour, 0xFF000005U);
    QCOMPARE(dialog.listSample().fontColour, 0xFF000008U);
}

// These rows show the reading order: Buff_IDX, then the flags, then TimeCnt, RegH and RegM. A bad
// Buff_IDX leaves the flags unread and the interval at its designed 10. A bad RegH has already
// read the interval 20 but not the hour. A bad RegM has read the hour 7. The bad values are a
// letter, a decimal, a leading space and an empty text.
void OptionDialogTest::badNumberStopsTheOpening_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("flagsRead");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("hour");

    QTest::newRow("Buff_IDX") << "Buff_IDX"
                              << "x" << false << "10"
                              << "0";
    QTest::newRow("TimeCnt 1.5") << "TimeCnt"
                                 << "1.5" << true << "10"
                                 << "0";
    QTest::newRow("RegH with a space") << "RegH"
                                       << " 7" << true << "20"
                                       << "0";
    QTest::newRow("RegM empty") << "RegM"
                                << "" << true << "20"
                                << "7";
}

void OptionDialogTest::badNumberStopsTheOpening() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, flagsRead);
    QFETCH(QString, time);
    QFETCH(QString, hour);
    SettingsStore settings = store();
    settings.writeText("Settings", "TimeCnt", "20");
    settings.writeText("Settings", "RegH", "7");
    settings.writeFlag("Settings", "Boot", true);
    settings.writeFlag("Settings", "AccTime", true);
    settings.writeRaw("logWin", "logBackColor", 0x00010203);
    settings.writeRaw("logWin", "logFontColor", 0);
    settings.writeRaw("logWin", "logFontSize", 20);
    settings.writeText("logWin", "logFontName", "DejaVu Sans");
    settings.writeText("logWin", "logFontStyle", "[]");
    // The bad value replaces one of the seeded settings or adds a new one. Everything read before
    // it keeps its stored value.
    settings.writeText("Settings", name.toStdString(), value.toStdString());

    TFrmOption dialog;
    // Exactly one error is shown, and it names the setting that is not an integer.
    QCOMPARE(home_->shown.size(), std::size_t{1});
    QCOMPARE(home_->shown[0].kind, MessageKind::Error);
    QCOMPARE(home_->shown[0].text, QStringLiteral("'%1' は整数ではありません").arg(name));
    // The texts before the bad number were read, the controls after it keep their designed
    // states.
    QCOMPARE(editText(dialog, "EdtLog"), QStringLiteral("KSLite"));
    QCOMPARE(checked(dialog, "CheckBox2"), flagsRead);
    QCOMPARE(checked(dialog, "CheckBox10"), flagsRead);
    QCOMPARE(editText(dialog, "edtTime"), time);
    QCOMPARE(editText(dialog, "EdtH"), hour);
    // Neither the samples nor the dependencies were taken up.
    QCOMPARE(dialog.logSample().backColour, 0xFF00000FU);
    QVERIFY(!enabled(dialog, "EdtH"));

    // The dialog still works, and OK stores what it shows.
    button(dialog, "BitBtn1")->click();
    // Accepting writes the controls as they stand. Boot and TimeCnt come out as shown, not as they
    // were stored.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(store().readFlag("Settings", "Boot", false), flagsRead);
    QCOMPARE(store().readText("Settings", "TimeCnt", ""), time.toStdString());
}

void OptionDialogTest::wrongTypeStopsTheOpening() {
    SettingsStore settings = store();
    // LogFile is stored as a raw number instead of text. Mask, read before it, is taken up. The
    // Boot flag, read after it, is not.
    settings.writeRaw("Settings", "LogFile", 5);
    settings.writeFlag("Settings", "Boot", true);
    settings.writeText("Settings", "Mask", "M|*.m|");

    TFrmOption dialog;
    QCOMPARE(home_->shownTexts(), QStringList{QStringLiteral("'LogFile' のデータ型が不正です")});
    QCOMPARE(editText(dialog, "EdtMask"), QStringLiteral("M|*.m|"));
    QCOMPARE(editText(dialog, "EdtLog"), QStringLiteral("KSLite"));
    QVERIFY(!checked(dialog, "CheckBox2"));
}

void OptionDialogTest::unreadableSampleFallsBackToResetValues() {
    SettingsStore settings = store();
    // The log group lacks its style; the list group has its size stored as text.
    settings.writeRaw("logWin", "logBackColor", 0x00010203);
    settings.writeRaw("logWin", "logFontColor", 0);
    settings.writeRaw("logWin", "logFontSize", 20);
    settings.writeText("logWin", "logFontName", "DejaVu Sans");
    settings.writeRaw("logWin", "lstBackColor", 0x00010203);
    settings.writeRaw("logWin", "lstFontColor", 0);
    settings.writeText("logWin", "lstFontSize", "20");
    settings.writeText("logWin", "lstFontName", "DejaVu Sans");
    settings.writeText("logWin", "lstFontStyle", "[fsBold]");

    TFrmOption dialog;
    QVERIFY(home_->shown.empty());
    const TFrmOption::SampleStyle log = dialog.logSample();
    QCOMPARE(log.backColour, 0xFF00000FU);
    QCOMPARE(log.font.pointSize(), 9);
    QCOMPARE(log.font.family(), kasaneru::ui::DefaultJapaneseFontFamily());
    const TFrmOption::SampleStyle list = dialog.listSample();
    QCOMPARE(list.backColour, 0xFF000005U);
    QVERIFY(!list.font.bold());
}

void OptionDialogTest::spins_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("spinName");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");

    // The interval wraps between 1 and 9999 and holds four characters. The hour wraps between 0
    // and 23 and the minute between 0 and 59, each holding two characters.
    QTest::newRow("interval wraps up") << "edtTime"
                                       << "UpDown1" << 4 << "9999" << 1 << "1";
    QTest::newRow("interval wraps down") << "edtTime"
                                         << "UpDown1" << 4 << "1" << -1 << "9999";
    QTest::newRow("interval steps") << "edtTime"
                                    << "UpDown1" << 4 << "999" << 1 << "1000";
    // The field "1a" is not a number, so the step starts from the spin's own position. That is 10
    // from opening, and one step up gives 11.
    QTest::newRow("interval from a letter keeps the last position")
        << "edtTime"
        << "UpDown1" << 4 << "1a" << 1 << "11";
    QTest::newRow("hour wraps up") << "EdtH"
                                   << "UpDown2" << 2 << "23" << 1 << "0";
    QTest::newRow("hour wraps down") << "EdtH"
                                     << "UpDown2" << 2 << "0" << -1 << "23";
    QTest::newRow("minute wraps up") << "EdtM"
                                     << "UpDown3" << 2 << "59" << 1 << "0";
    QTest::newRow("minute wraps down") << "EdtM"
                                       << "UpDown3" << 2 << "0" << -1 << "59";
    // The minute "05" is read as 5, and stepping shows 6 without a leading zero.
    QTest::newRow("minute drops its leading zero") << "EdtM"
                                                   << "UpDown3" << 2 << "05" << 1 << "6";
}

void OptionDialogTest::spins() {
    QFETCH(QString, fieldName);
    QFETCH(QString, spinName);
    QFETCH(int, maxLength);
    QFETCH(QString, start);
    QFETCH(int, step);
    QFETCH(QString, expected);
    // AccTime is turned on so that the hour and minute spins start enabled.
    store().writeFlag("Settings", "AccTime", true);
    TFrmOption dialog;
    QLineEdit* edit = field(dialog, fieldName);
    auto* spin = child<UpDown>(dialog, spinName);
    QCOMPARE(edit->maxLength(), maxLength);

    // The click moves the spin, so its position is saved here and restored before the key test.
    // Both steps then start from the same point.
    const int position = spin->position();
    edit->setText(start);
    QTest::mouseClick(step > 0 ? &spin->upButton() : &spin->downButton(), Qt::LeftButton);
    QCOMPARE(edit->text(), expected);

    // The field's own arrow keys step as well.
    spin->setPosition(position);
    edit->setText(start);
    // Up and Down in the field step the spin, just like its buttons.
    QTest::keyClick(edit, step > 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(edit->text(), expected);
    // Setting a field's text and stepping it raise no key warning.
    QVERIFY(home_->shown.empty());
}

void OptionDialogTest::dependenciesAtOpening_data() {
    QTest::addColumn<bool>("on");
    QTest::newRow("all controlling boxes on") << true;
    QTest::newRow("all controlling boxes off") << false;
}

void OptionDialogTest::dependenciesAtOpening() {
    QFETCH(bool, on);
    SettingsStore settings = store();
    // Every flag that controls other widgets is set to the row's value. EDays off with week on
    // keeps the weekday boxes tied to AccTime alone.
    for (const char* name : {"AccTime", "BootBackup", "Sound", "WinEnd", "logflg", "logsizeflg",
                             "BootAnim", "Buff_flg"}) {
        settings.writeFlag("Settings", name, on);
    }
    settings.writeFlag("Settings", "EDays", false);
    settings.writeFlag("Settings", "week", true);

    TFrmOption dialog;
    for (const QString& name :
         QStringList{"EdtH",          "EdtM",          "UpDown2",       "UpDown3",
                     "Label_hour",    "Label_minute",  "RButton_day",   "RButton_week",
                     "RBTNow2",       "RBTProNow2",    "RBCnow",        "EdtSoundFile",
                     "SpbOpen",       "SpbPlay",       "Bevel1",        "CheckBox23",
                     "EdtLog",        "Edit_log_dir",  "Spb_log_dir",   "Label_log_name",
                     "Label_log_ext", "Label_log_dir", "Edit_log_size", "Label_log_size",
                     "CBox23",        "CboBox_buff"} +
             kWeekdays) {
        // Each dependent widget is enabled exactly when its controlling flag is on.
        QVERIFY2(enabled(dialog, name) == on, qPrintable(name));
    }
    // Controls that depend on nothing stay usable.
    for (const char* name : {"EdtEditer", "SpdEdit", "edtTime", "RBTnow", "CheckBox21"}) {
        QVERIFY2(enabled(dialog, name), name);
    }
}

// Each row pairs a controlling box with the widgets it enables. With no settings stored, every one
// of these boxes opens unchecked, so its dependents open disabled.
void OptionDialogTest::dependenciesOnClick_data() {
    QTest::addColumn<QString>("controlling");
    QTest::addColumn<QStringList>("dependents");
    QTest::newRow("timed backup") << "CheckBox10"
                                  << QStringList{"EdtH",        "EdtM",         "UpDown2",
                                                 "UpDown3",     "Label_hour",   "Label_minute",
                                                 "RButton_day", "RButton_week", "RBTNow2",
                                                 "RBTProNow2"};
    QTest::newRow("start-up backup") << "CheckBox4" << QStringList{"RBCnow"};
    QTest::newRow("sound") << "CheckBox7"
                           << QStringList{"EdtSoundFile", "SpbOpen", "SpbPlay", "Bevel1"};
    QTest::newRow("shut down") << "CheckBox8" << QStringList{"CheckBox23"};
    QTest::newRow("log") << "CheckBox11"
                         << QStringList{"EdtLog",         "Edit_log_dir",  "Spb_log_dir",
                                        "Label_log_name", "Label_log_ext", "Label_log_dir"};
    QTest::newRow("log size") << "CBox21" << QStringList{"Edit_log_size", "Label_log_size"};
    QTest::newRow("animation") << "CBox16" << QStringList{"CBox23"};
    QTest::newRow("read buffer") << "CBox33" << QStringList{"CboBox_buff"};
}

void OptionDialogTest::dependenciesOnClick() {
    QFETCH(QString, controlling);
    QFETCH(QStringList, dependents);
    TFrmOption dialog;
    for (const QString& name : dependents) {
        QVERIFY2(!enabled(dialog, name), qPrintable(name));
    }
    // The first click enables the dependents and the second disables them again.
    button(dialog, controlling)->click();
    for (const QString& name : dependents) {
        QVERIFY2(enabled(dialog, name), qPrintable(name));
    }
    button(dialog, controlling)->click();
    for (const QString& name : dependents) {
        QVERIFY2(!enabled(dialog, name), qPrintable(name));
    }
}

void OptionDialogTest::weekdaysFollowTheChoice() {
    TFrmOption dialog;
    auto weekdaysEnabled = [&] {
        int count = 0;
        for (const QString& name : kWeekdays) {
            count += enabled(dialog, name) ? 1 : 0;
        }
        return count;
    };
    // The timed backup comes on while "every day" is the default choice, so all seven weekdays
    // stay disabled.
    button(dialog, "CheckBox10")->click();
    QCOMPARE(weekdaysEnabled(), 0);  // every day is chosen
    button(dialog, "RButton_week")->click();
    QCOMPARE(weekdaysEnabled(), 7);
    // Without the timed backup the weekdays rest, whatever is chosen.
    button(dialog, "CheckBox10")->click();
    QCOMPARE(weekdaysEnabled(), 0);
    button(dialog, "CheckBox10")->click();
    QCOMPARE(weekdaysEnabled(), 7);
    button(dialog, "RButton_day")->click();
    QCOMPARE(weekdaysEnabled(), 0);
    // A disabled weekday keeps its tick, and OK stores it.
    button(dialog, "CBox29")->setChecked(true);
    button(dialog, "BitBtn1")->click();
    // CBox29 is the Thursday box, and its tick is stored under Thu even though the box is
    // disabled.
    QVERIFY(store().readFlag("Settings", "Thu", false));
}

void OptionDialogTest::keyFilters_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("warns");
    // The message kind is carried as an int in the table and compared as an int.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");

    const QString time = QStringLiteral("設定時間が正しくありません!(例)1～999");
    const QString hour = QStringLiteral("数字を入力してください。（例）0～23");
    const QString minute = QStringLiteral("数字を入力してください。（例）0～59");
    const QString size = QStringLiteral("ログファイルサイズに数字以外が入力されています。");
    const int warning = int(MessageKind::Warning);
    const int error = int(MessageKind::Error);
    // The interval field accepts digits and the dot without a word, but warns on letters and on
    // the minus sign.
    QTest::newRow("interval letter") << "edtTime"
                                     << "a" << true << warning << time;
    QTest::newRow("interval minus") << "edtTime"
                                    << "-" << true << warning << time;
    QTest::newRow("interval digit") << "edtTime"
                                    << "7" << false << 0 << QString();
    QTest::newRow("interval dot") << "edtTime"
                                  << "." << false << 0 << QString();
    QTest::newRow("hour letter") << "EdtH"
                                 << "x" << true << warning << hour;
    // A space is no digit, so the hour field warns on it.
    QTest::newRow("hour space") << "EdtH"
                                << " " << true << warning << hour;
    QTest::newRow("hour digit") << "EdtH"
                                << "1" << false << 0 << QString();
    QTest::newRow("minute letter") << "EdtM"
                                   << "m" << true << warning << minute;
    // Only ASCII digits are accepted, so a full-width digit warns in the minute field.
    QTest::newRow("minute full-width digit") << "EdtM"
                                             << "５" << true << warning << minute;
    // The log size field reports a wrong character as an error, where the other fields use a
    // warning.
    QTest::newRow("log size letter") << "Edit_log_size"
                                     << "k" << true << error << size;
    QTest::newRow("log size digit") << "Edit_log_size"
                                    << "4" << false << 0 << QString();
}

void OptionDialogTest::keyFilters() {
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(bool, warns);
    QFETCH(int, kind);
    QFETCH(QString, message);
    // AccTime and logsizeflg are turned on so that the fields under test start enabled.
    store().writeFlag("Settings", "AccTime", true);
    store().writeFlag("Settings", "logsizeflg", true);
    TFrmOption dialog;
    QLineEdit* edit = field(dialog, fieldName);
    edit->clear();
    // typeText is used because QTest has no key that names the full-width digit.
    typeText(*edit, typed);
    // The key is never swallowed: the field holds it, warning or not.
    QCOMPARE(edit->text(), typed);
    if (!warns) {
        QVERIFY(home_->shown.empty());
    } else {
        QCOMPARE(home_->shown.size(), std::size_t{1});
        QCOMPARE(int(home_->shown[0].kind), kind);
        QCOMPARE(home_->shown[0].text, message);
        // A key warning is a plain message, not a question.
        QVERIFY(!home_->shown[0].question);
    }
    // Backspace and Enter pass silently.
    home_->shown.clear();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(home_->shown.empty());
    // A control character other than those warns like any other character.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(home_->shown.size(), std::size_t{1});
}

void OptionDialogTest::okWritesEveryValue() {
    TFrmOption dialog;
    refuseRealDialogs(dialog);
    // The texts are written without validation. The decimal interval, hour 25 and log size "12x"
    // are all stored as typed, and no message appears.
    field(dialog, "edtTime")->setText("1.5");
    field(dialog, "EdtH")->setText("25");
    field(dialog, "EdtM")->setText("5");
    field(dialog, "EdtMask")->setText("T|*.t|");
    field(dialog, "EdtSoundFile")->setText("/snd/a.wav");
    field(dialog, "EdtLog")->setText("night");
    field(dialog, "EdtEditer")->setText("kate");
    field(dialog, "Edt_ini_dir")->setText("/home/u");
    field(dialog, "Edit_log_dir")->setText("/var/log/");
    field(dialog, "Edit_log_size")->setText("12x");
    child<QComboBox>(dialog, "CboBox_buff")->setCurrentIndex(3);
    // Each click inverts the box's opening state. For example, CheckBox2 goes from off to on and
    // is stored as Boot 1.
    for (const char* name :
         {"CheckBox2", "CheckBox9", "CBox11", "CheckBox12", "CBox14", "CheckBox22", "CBox33"}) {
        button(dialog, name)->click();
    }
    // Resting weekdays keep what they hold, and it is stored.
    button(dialog, "CBox26")->setChecked(true);
    button(dialog, "CBox32")->setChecked(true);
    button(dialog, "RButton_week")->setChecked(true);
    button(dialog, "RBTproNow")->setChecked(true);
    button(dialog, "RBTProNow2")->setChecked(true);

    button(dialog, "BitBtn1")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(home_->shown.empty());
    // The minute is padded in the field as well.
    QCOMPARE(editText(dialog, "EdtM"), QStringLiteral("05"));

    const SettingsStore settings = store();
    auto textOf = [&](const char* name) { return settings.readText("Settings", name, "<none>"); };
    QCOMPARE(textOf("TimeCnt"), "1.5");
    QCOMPARE(textOf("RegH"), "25");
    QCOMPARE(textOf("RegM"), "05");
    QCOMPARE(textOf("Mask"), "T|*.t|");
    QCOMPARE(textOf("WavFile"), "/snd/a.wav");
    QCOMPARE(textOf("LogFile"), "night");
    QCOMPARE(textOf("LogEdit"), "kate");
    QCOMPARE(textOf("Inidir"), "/home/u");
    QCOMPARE(textOf("logdir"), "/var/log/");
    QCOMPARE(textOf("logsize"), "12x");
    QCOMPARE(textOf("Buff_IDX"), "3");
    // Every flag is stored as the text "1" or "0", and each one is compared by name below.
    const std::map<std::string, std::string> flags = {
        {"Boot", "1"},       {"AutoBackup", "0"}, {"BootBackup", "0"},
        {"Anim", "0"},       {"Sound", "0"},      {"PgEnd", "0"},
        {"WinEnd", "0"},     {"Nof", "0"},        {"AccTime", "0"},
        {"logflg", "0"},     {"DigChk", "0"},     {"BeforeDelChk", "1"},
        {"RBTnow", "0"},     {"RBTproNow", "1"},  {"RBCnow", "1"},
        {"Easylog", "0"},    {"AppMax", "1"},     {"HardOff", "0"},
        {"BackStyle1", "0"}, {"BackStyle2", "0"}, {"BackStyle3", "0"},
        {"BackStyle4", "0"}, {"BackStyle5", "1"}, {"FileSizeH", "1"},
        {"BootAnim", "0"},   {"logsizeflg", "0"}, {"BootAnim_ALPHA", "1"},
        {"WinLogoff", "0"},  {"EDays", "0"},      {"week", "1"},
        {"Mon", "1"},        {"Tue", "0"},        {"Wed", "0"},
        {"Thu", "0"},        {"Fri", "0"},        {"Sat", "0"},
        {"Sun", "1"},        {"RBTNow2", "0"},    {"RBTproNow2", "1"},
        {"Buff_flg", "1"},
    };
    for (const auto& [name, value] : flags) {
        QVERIFY2(textOf(name.c_str()) == value, name.c_str());
    }

    // Written in their fixed order: the texts, the buffer index, then the flags.
    std::vector<std::string> order;
    for (const auto& value : sectionValues(settings, "Settings")) {
        order.push_back(value.name);
    }
    const std::vector<std::string> expected = {"TimeCnt",      "RegH",
                                               "RegM",         "Mask",
                                               "WavFile",      "LogFile",
                                               "LogEdit",      "Inidir",
                                               "logdir",       "logsize",
                                               "Buff_IDX",     "Boot",
                                               "AutoBackup",   "BootBackup",
                                               "Anim",         "Sound",
                                               "PgEnd",        "WinEnd",
                                               "Nof",          "AccTime",
                                               "logflg",       "DigChk",
                                               "BeforeDelChk", "RBTnow",
                                               "RBTproNow",    "RBCnow",
                                               "Easylog",      "AppMax",
                                               "HardOff",      "BackStyle1",
                                               "BackStyle2",   "BackStyle3",
                                               "BackStyle4",   "BackStyle5",
                                               "FileSizeH",    "BootAnim",
                                               "logsizeflg",   "BootAnim_ALPHA",
                                               "WinLogoff",    "EDays",
                                               "week",         "Mon",
                                               "Tue",          "Wed",
                                               "Thu",          "Fri",
                                               "Sat",          "Sun",
                                               "RBTNow2",      "RBTproNow2",
                                               "Buff_flg"};
    QCOMPARE(order, expected);

    // The samples: raw numbers for colours and sizes, texts for names and styles.
    std::vector<std::string> logWinOrder;
    for (const auto& value : sectionValues(settings, "logWin")) {
        logWinOrder.push_back(value.name);
    }
    // Each group is written in the same order: font colour, font size, back colour, name, style.
    // The log group comes first, then the list group.
    QCOMPARE(logWinOrder,
             (std::vector<std::string>{"logFontColor", "logFontSize", "logBackColor", "logFontName",
                                       "logFontStyle", "lstFontColor", "lstFontSize",
                                       "lstBackColor", "lstFontName", "lstFontStyle"}));
    // The unchanged samples write their reset values, the colours still as desktop references, and
    // the list font name as the desktop's Japanese font.
    QCOMPARE(settings.readRaw("logWin", "logFontColor"), std::optional<std::uint32_t>(0xFF000008));
    QCOMPARE(settings.readRaw("logWin", "logBackColor"), std::optional<std::uint32_t>(0xFF00000F));
    QCOMPARE(settings.readRaw("logWin", "lstBackColor"), std::optional<std::uint32_t>(0xFF000005));
    QCOMPARE(settings.readRaw("logWin", "logFontSize"), std::optional<std::uint32_t>(9));
    QCOMPARE(settings.readText("logWin", "lstFontName", ""),
             kasaneru::ui::DefaultJapaneseFontFamily().toStdString());
    QCOMPARE(settings.readText("logWin", "lstFontStyle", ""), "[]");
}

void OptionDialogTest::okWritesFontStyles_data() {
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("style");
    // Only plain, bold, italic and bold-italic have a style text. Any row with underline stores
    // "[]", even with bold or italic set.
    QTest::newRow("regular") << false << false << false << "[]";
    QTest::newRow("bold") << true << false << false << "[fsBold]";
    QTest::newRow("italic") << false << true << false << "[fsItalic]";
    QTest::newRow("bold italic") << true << true << false << "[fsBold..fsItalic]";
    QTest::newRow("underline is not kept") << false << false << true << "[]";
    QTest::newRow("bold underline") << true << false << true << "[]";
    QTest::newRow("bold italic underline") << true << true << true << "[]";
}

void OptionDialogTest::okWritesFontStyles() {
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QString, style);
    TFrmOption dialog;
    refuseRealDialogs(dialog);
    // The same font chooser serves both the log font button, Button1, and the list font button,
    // Button4. So both groups get the same style, and the chosen size 15 is stored as a raw
    // number.
    dialog.choosers().font = [&](QWidget*, QFont& font, QColor&) {
        font.setFamily(QStringLiteral("DejaVu Serif"));
        font.setPointSize(15);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        return true;
    };
    button(dialog, "Button1")->click();
    button(dialog, "Button4")->click();
    button(dialog, "BitBtn1")->click();
    const SettingsStore settings = store();
    for (const char* name : {"logFontStyle", "lstFontStyle"}) {
        QCOMPARE(QString::fromStdString(settings.readText("logWin", name, "")), style);
    }
    QCOMPARE(settings.readText("logWin", "logFontName", ""), "DejaVu Serif");
    QCOMPARE(settings.readRaw("logWin", "lstFontSize"), std::optional<std::uint32_t>(15));
}

void OptionDialogTest::coloursFontsAndReset() {
    TFrmOption dialog;
    refuseRealDialogs(dialog);
    QFont offered;
    QColor offeredColour;
    QColor chosen;
    bool confirm = true;
    // Both stubs record what the dialog offered, hand back the colour in chosen, and confirm or
    // cancel according to confirm.
    dialog.choosers().font = [&](QWidget*, QFont& font, QColor& colour) {
        offered = font;
        offeredColour = colour;
        font.setPointSize(20);
        colour = chosen;
        return confirm;
    };
    dialog.choosers().colour = [&](QWidget*, QColor& colour) {
        offeredColour = colour;
        colour = chosen;
        return confirm;
    };

    // The dialogs start from the sample.
    chosen = QColor(0x12, 0x34, 0x56);
    button(dialog, "Button1")->click();
    // The font dialog opens on the log sample: 9 points, with the Text palette colour the
    // reference stands for.
    QCOMPARE(offered.pointSize(), 9);
    QCOMPARE(offeredColour, QApplication::palette().color(QPalette::Text));
    // QColor(0x12, 0x34, 0x56) is stored as 0x00563412, with red in the lowest byte and 0 in the
    // high byte for a fixed colour.
    QCOMPARE(dialog.logSample().fontColour, 0x00563412U);
    QCOMPARE(dialog.logSample().font.pointSize(), 20);
    QCOMPARE(child<QLabel>(dialog, "lbsample")->font().pointSize(), 20);
    // Button2 picks the log back colour and offers the Button palette colour, which 0xFF00000F
    // stands for.
    button(dialog, "Button2")->click();
    QCOMPARE(offeredColour, QApplication::palette().color(QPalette::Button));
    QCOMPARE(dialog.logSample().backColour, 0x00563412U);
    QCOMPARE(child<QLabel>(dialog, "lbsample")->palette().color(QPalette::Window), chosen);

    // A colour kept as it was stays a reference to the desktop's colour.
    chosen = QApplication::palette().color(QPalette::Base);
    button(dialog, "Button5")->click();
    QCOMPARE(dialog.listSample().backColour, 0xFF000005U);

    // Cancelled dialogs change nothing.
    confirm = false;
    chosen = Qt::red;
    button(dialog, "Button4")->click();
    button(dialog, "Button5")->click();
    QCOMPARE(dialog.listSample().fontColour, 0xFF000008U);
    QCOMPARE(dialog.listSample().font.pointSize(), 9);

    // Reset: the log sample back to the button face, the lists to the window background.
    confirm = true;
    chosen = Qt::green;
    button(dialog, "Button4")->click();
    button(dialog, "Button5")->click();
    // Button3 resets only the log sample. The green chosen through Button5 stays on the list
    // sample as 0x0000FF00, until Button6 resets the list.
    button(dialog, "Button3")->click();
    QCOMPARE(dialog.logSample().backColour, 0xFF00000FU);
    QCOMPARE(dialog.logSample().fontColour, 0xFF000008U);
    QCOMPARE(dialog.logSample().font.pointSize(), 9);
    QCOMPARE(dialog.listSample().backColour, 0x0000FF00U);
    button(dialog, "Button6")->click();
    QCOMPARE(dialog.listSample().backColour, 0xFF000005U);
    QCOMPARE(dialog.listSample().fontColour, 0xFF000008U);
    QCOMPARE(dialog.listSample().font.family(), kasaneru::ui::DefaultJapaneseFontFamily());
}

void OptionDialogTest::cancelWritesNothing() {
    SettingsStore settings = store();
    settings.writeFlag("Settings", "Boot", false);
    settings.writeRaw("logWin", "logBackColor", 0x00010203);
    // The file's bytes are kept before the dialog opens, so the check compares the whole file
    // rather than single values.
    const std::string before = kasaneru::test::readFile(settings.filePath());

    TFrmOption dialog;
    refuseRealDialogs(dialog);
    dialog.choosers().font = [](QWidget*, QFont& font, QColor& colour) {
        font.setBold(true);
        colour = Qt::red;
        return true;
    };
    button(dialog, "Button1")->click();
    button(dialog, "CheckBox2")->click();
    field(dialog, "EdtM")->setText("7");
    button(dialog, "BitBtn2")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(kasaneru::test::readFile(settings.filePath()), before);
    // Cancel leaves the edits in the controls but writes none of them.
    QCOMPARE(editText(dialog, "EdtM"), QStringLiteral("7"));
}

void OptionDialogTest::fileAndSoundButtons() {
    // Sound is turned on so that the sound buttons start enabled. A click on a disabled button
    // does nothing.
    store().writeFlag("Settings", "Sound", true);
    TFrmOption dialog;
    refuseRealDialogs(dialog);
    QStringList filters;
    QString answer = QStringLiteral("/snd/bell.wav");
    dialog.choosers().file = [&](QWidget*, const QString& filter) {
        filters << filter;
        return answer;
    };
    QStringList played;
    // The play stub records the path it is asked to play, which must be the text of the sound
    // field.
    dialog.choosers().play = [&](const QString& path) { played << path; };

    button(dialog, "SpbOpen")->click();
    QCOMPARE(editText(dialog, "EdtSoundFile"), answer);
    button(dialog, "SpbPlay")->click();
    QCOMPARE(played, QStringList{answer});
    answer = QStringLiteral("/usr/bin/mousepad");
    button(dialog, "SpdEdit")->click();
    QCOMPARE(editText(dialog, "EdtEditer"), answer);
    // The sound file button asks for wav files, and the editor button asks for all files.
    QCOMPARE(filters, (QStringList{QStringLiteral("サウンドファイル (*.wav)|*.wav|"),
                                   QStringLiteral("すべてのファイル (*.*)|*.*|")}));

    // A cancelled file dialog leaves the field.
    answer.clear();
    button(dialog, "SpbOpen")->click();
    button(dialog, "SpdEdit")->click();
    QCOMPARE(editText(dialog, "EdtSoundFile"), QStringLiteral("/snd/bell.wav"));
    QCOMPARE(editText(dialog, "EdtEditer"), QStringLiteral("/usr/bin/mousepad"));
}

void OptionDialogTest::folderButtons_data() {
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QStringList>("highlighted");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("expected");

    const QString logCaption = QStringLiteral("ログファイルを作成するフォルダの指定");
    const QString iniCaption = QStringLiteral("ダイアログボックスのデフォルトディレクトリの設定");
    // The Script lists the folders the picker passes through, the last being the pick. The log
    // folder gets a trailing separator unless it is the root. The dialog folder is stored as
    // picked. A cancelled picker leaves the field as "/old/".
    QTest::newRow("log folder gets its separator")
        << "Spb_log_dir" << QStringList{"/tmp", "/var/log"} << true << logCaption << "Edit_log_dir"
        << "/var/log/";
    QTest::newRow("log folder at the root")
        << "Spb_log_dir" << QStringList{"/"} << true << logCaption << "Edit_log_dir"
        << "/";
    QTest::newRow("log folder cancelled")
        << "Spb_log_dir" << QStringList{"/var/log"} << false << logCaption << "Edit_log_dir"
        << "/old/";
    QTest::newRow("dialog folder as picked")
        << "Spb_ini_dir" << QStringList{"/var/log"} << true << iniCaption << "Edt_ini_dir"
        << "/var/log";
    QTest::newRow("dialog folder cancelled")
        << "Spb_ini_dir" << QStringList{"/var/log"} << false << iniCaption << "Edt_ini_dir"
        << "/old/";
}

void OptionDialogTest::folderButtons() {
    QFETCH(QString, buttonName);
    QFETCH(QStringList, highlighted);
    QFETCH(bool, confirmed);
    QFETCH(QString, caption);
    QFETCH(QString, fieldName);
    QFETCH(QString, expected);
    // logflg is turned on so that Spb_log_dir is enabled. Spb_ini_dir does not depend on it.
    store().writeFlag("Settings", "logflg", true);
    TFrmOption dialog;
    field(dialog, fieldName)->setText("/old/");
    QString shownCaption;
    TSHBrowseForFolderEx::setTestHook([&](const TSHBrowseForFolderEx& picker) {
        shownCaption = picker.Caption();
        return TSHBrowseForFolderEx::Script{highlighted, confirmed};
    });
    button(dialog, buttonName)->click();
    QCOMPARE(shownCaption, caption);
    QCOMPARE(editText(dialog, fieldName), expected);
}

void OptionDialogTest::helpOpensItsTopic() {
    TFrmOption dialog;
    button(dialog, "SpbHelp")->click();
    // Help goes through the desktop, which the recorder logs as a single call with its topic
    // number. The dialog stays open, with a result of 0.
    QCOMPARE(desktop_.calls, std::vector<std::string>{"openHelp 10024"});
    QVERIFY(!dialog.result());
}

void OptionDialogTest::soundFrameFollowsThePointer() {
    TFrmOption dialog;
    auto* frame = child<QFrame>(dialog, "Bevel1");
    auto* page = child<QWidget>(dialog, "TabSheet3");
    // Enter and move events are sent straight to the widgets, so no real pointer is needed.
    auto enter = [](QWidget* widget) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(widget, &event);
    };
    auto move = [](QWidget* widget) {
        QMouseEvent event(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    // The Bevel1 frame marks the sound controls under the pointer. It starts hidden.
    QVERIFY(frame->isHidden());
    // The sound controls rest while the sound is off: no frame for them.
    enter(child<QWidget>(dialog, "SpbOpen"));
    QVERIFY(frame->isHidden());

    // Turning sound on lets each sound control show the frame on enter. A move over the page, or
    // over the dialog itself, hides it again.
    button(dialog, "CheckBox7")->click();
    for (const char* control : {"SpbOpen", "SpbPlay", "EdtSoundFile"}) {
        enter(child<QWidget>(dialog, control));
        QVERIFY2(!frame->isHidden(), control);
        move(page);
        QVERIFY2(frame->isHidden(), control);
    }
    enter(child<QWidget>(dialog, "SpbPlay"));
    move(&dialog);
    QVERIFY(frame->isHidden());
}

void OptionDialogTest::openPlacesTheDialogAndReportsOk() {
    QMainWindow mainWindow;
    mainWindow.move(140, 90);
    mainWindow.resize(500, 400);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    for (const char* pressed : {"BitBtn1", "BitBtn2"}) {
        QPoint at;
        // Open runs a modal loop, so the click is queued to run inside it. If no options dialog is
        // active, the run aborts, since the loop would otherwise never end.
        QTimer::singleShot(0, [&at, pressed] {
            auto* dialog = qobject_cast<TFrmOption*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                qFatal("no options dialog");
            }
            at = dialog->pos();
            button(*dialog, pressed)->click();
        });
        const bool confirmed = TFrmOption::Open(&mainWindow);
        QCOMPARE(confirmed, std::string(pressed) == "BitBtn1");
        // The dialog opens 25 pixels right and 20 pixels down from the main window's frame corner,
        // for both OK and Cancel.
        QCOMPARE(at, mainWindow.frameGeometry().topLeft() + QPoint(25, 20));
    }
    // OK wrote the settings; Cancel after it changed nothing of them.
    QCOMPARE(store().readText("Settings", "TimeCnt", ""), "10");
}

void OptionDialogTest::fontDialogChoosesFontAndColour() {
    QFont start(QStringLiteral("DejaVu Sans"));
    start.setPointSize(14);
    start.setBold(true);
    start.setItalic(true);
    start.setUnderline(true);
    // The dialog starts from the font and colour it is given, underline included, with strike-out
    // off.
    kasaneru::ui::FontColourDialog dialog(start, QColor(0x10, 0x20, 0x30));
    QFont font = dialog.selectedFont();
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(font.pointSize(), 14);
    QVERIFY(font.bold() && font.italic() && font.underline() && !font.strikeOut());
    QCOMPARE(dialog.selectedColour(), QColor(0x10, 0x20, 0x30));

    auto* style = child<QComboBox>(dialog, "CboFontStyle");
    // The style combo shows bold and italic together as one entry. Index 2 gives bold without
    // italic.
    QCOMPARE(style->currentText(), QStringLiteral("太字 斜体"));
    style->setCurrentIndex(2);
    // A size that is not a number falls back to 9 points, and the sample label takes the same
    // resulting font.
    child<QComboBox>(dialog, "CboFontSize")->setCurrentText(QStringLiteral("abc"));
    button(dialog, "CBoxUnderline")->click();
    button(dialog, "CBoxStrikeOut")->click();
    font = dialog.selectedFont();
    QVERIFY(font.bold() && !font.italic() && !font.underline() && font.strikeOut());
    // A size that is no number falls back to the usual 9 points.
    QCOMPARE(font.pointSize(), 9);
    QCOMPARE(child<QLabel>(dialog, "LblSample")->font(), font);
}

QTEST_MAIN(OptionDialogTest)
#include "option_dialog_test.moc"
