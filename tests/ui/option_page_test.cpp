/*
 * Tests the option page of a backup pattern by building an OptionPage over a BackupPattern and
 * driving its controls by object name through the child, click and editText helpers. Each test
 * then checks the pattern's options, its OptionsModified and SaveCommandEnabled flags, and the
 * page's optionsChanged signal. markLoaded makes a pattern look freshly loaded, and bindingStart
 * gives a start state in which every rule-gated control is enabled. kBindings pairs each of the 31
 * option file lines with its control and the input that changes it, and kRuledControls lists the
 * controls whose enabled state depends on other options. The folder picker is scripted through a
 * static test hook, which cleanup clears after each test.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/backup_pattern.h"
#include "core/destination_row.h"
#include "core/option_set.h"
#include "platform/path_style.h"
#include "ui/folder_picker.h"
#include "ui/option_page.h"
#include "widget_lookup.h"

using kasaneru::ApplyOptionLine;
using kasaneru::BackupPattern;
using kasaneru::Case;
using kasaneru::Compare;
using kasaneru::CurrentOptionText;
using kasaneru::OptionFileLines;
using kasaneru::OptionSet;
using kasaneru::test::child;
using kasaneru::test::click;
using kasaneru::test::editText;
using kasaneru::ui::OptionPage;
using kasaneru::ui::TSHBrowseForFolderEx;

namespace {

// Sends a FocusOut event straight to the named child, as if the user tabbed away, so the page's
// leave handling runs without the window needing real focus.
void leave(QWidget& parent, const QString& name) {
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(child<QWidget>(parent, name), &event);
}

// A pattern that was just loaded: the option text is the saved one and the save command is off.
void markLoaded(BackupPattern& pattern) {
    // Making the saved text equal the current text lets a later change followed by its undo come
    // back to "not modified".
    pattern.SavedOptionText = CurrentOptionText(pattern.Options);
    pattern.OptionsModified = false;
    pattern.SaveCommandEnabled = false;
}

// Every control enabled that the rules allow, and no radio value ticked, so that a click on any
// of the 31 controls changes its value.
OptionSet bindingStart() {
    OptionSet o;
    o.CompareMode = Compare::None;
    o.NameCase = Case::None;
    // These four switch on the rule-gated groups that enablingRules checks. MoveDeletedFiles stays
    // off, because with mirror and move both on CBox16 is disabled. Edit_del_dir is filled with
    // setText, which a disabled line edit still accepts.
    o.MirrorSource = true;
    o.ConvertAttributes = true;
    o.CheckVolumeLabel = true;
    o.NtfsFatCorrection = true;
    return o;
}

// How the test drives a control: Click presses a button, SetText sets an edit's text directly,
// TypeText clears the edit and types key by key, and Step moves the slider by one single step.
enum class Kind { Click, SetText, TypeText, Step };

struct Binding {
    int index;  // line of the option in the pattern file
    // Object name of the widget that holds the option.
    const char* control;
    Kind kind;
    const char* input;  // text for edits
    const char* line;   // the option's file line afterwards
};

// The 31 options in file order with the control that holds each.
const Binding kBindings[] = {
    {0, "CBox1", Kind::Click, "", "False"},
    {1, "CBox2", Kind::Click, "", "True"},
    {2, "CBox3", Kind::Click, "", "True"},
    {3, "RButton4", Kind::Click, "", "True"},
    {4, "RButton5", Kind::Click, "", "True"},
    {5, "RButton6", Kind::Click, "", "True"},
    {6, "RButton7", Kind::Click, "", "True"},
    {7, "CBox15", Kind::Click, "", "False"},
    {8, "CBox16", Kind::Click, "", "False"},
    {9, "CBox17", Kind::Click, "", "True"},
    {10, "CBox18", Kind::Click, "", "True"},
    {11, "CBox21", Kind::Click, "", "False"},
    {12, "CBox22", Kind::Click, "", "False"},
    {13, "CBox23", Kind::Click, "", "True"},
    {14, "Edit_del_dir", Kind::SetText, "/mnt/古い", "/mnt/古い"},
    {15, "CBox24", Kind::Click, "", "False"},
    {16, "CBox25", Kind::Click, "", "True"},
    {17, "CBox26", Kind::Click, "", "True"},
    {18, "CBox27", Kind::Click, "", "True"},
    {19, "CBox28", Kind::Click, "", "True"},
    {20, "CBox29", Kind::Click, "", "True"},
    {21, "CBox30", Kind::Click, "", "True"},
    {22, "RButton1", Kind::Click, "", "True"},
    {23, "RButton2", Kind::Click, "", "True"},
    {24, "RButton3", Kind::Click, "", "True"},
    {25, "TrBar", Kind::Step, "", "200"},
    {26, "CBox14", Kind::Click, "", "False"},
    {27, "Edit_volname", Kind::TypeText, "VOL", "VOL"},
    {28, "Edit_Memo", Kind::TypeText, "memo", "memo"},
    {29, "CBox31", Kind::Click, "", "False"},
    {30, "Edit_sec", Kind::TypeText, "7", "7"},
};

// Controls whose enabled state depends on other options. For each enablingRules row, a control in
// this list must be enabled exactly when the row's list names it.
const char* const kRuledControls[] = {"Edit_volname", "CBox17",          "CBox18",      "CBox23",
                                      "CBox16",       "Edit_del_dir",    "Spb_del_dir", "CBox25",
                                      "CBox26",       "CBox27",          "CBox28",      "CBox29",
                                      "Edit_sec",     "UpDown_Edit_sec", "Label_sec",   "Label_pm"};

}  // namespace

// Each private slot is a test function that QtTest runs in order. A slot ending in _data supplies
// rows for the slot of the same name without that suffix.
class OptionPageTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function. deletedFilesFolderFromThePicker installs a
    // lambda that captures its locals by reference, so the hook must be cleared before those
    // locals go out of scope.
    void cleanup() { TSHBrowseForFolderEx::setTestHook({}); }

    // One row per widget, named after its object name, with the caption text the page must show.
    void captions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const std::pair<const char*, const char*> captions[] = {
            {"TSheet2", "個別設定"},
            {"TabButton_option1", "バックアップオプション１"},
            {"TabButton_option2", "バックアップオプション２"},
            {"TabButton_other", "その他"},
            {"CBox1", "サブフォルダもコピーする"},
            {"CBox2", "新規ファイルはコピーしない"},
            {"CBox3", "属性を無視して上書きコピーする"},
            {"RButton4", "無条件"},
            {"RButton5", "更新日時を比較する"},
            {"RButton6", "ファイルサイズを比較する"},
            {"RButton7", "更新日時・ファイルサイズを比較する"},
            {"CBox15", "バックアップ元と同期する"},
            {"CBox16", "削除の確認メッセージを出す"},
            {"CBox17", "空フォルダは削除する"},
            {"CBox18", "ファイル属性を無視して削除する"},
            {"CBox21", "空フォルダもコピーする"},
            {"CBox22", "バックアップ元のフォルダを継承する"},
            {"CBox23", "削除するファイルを移動する"},
            {"CBox24", "ファイル属性を変換しながらコピーする"},
            {"CBox25", "読み取り専用(&R)"},
            {"CBox26", "アーカイブ(&C)"},
            {"CBox27", "圧縮(&M) 対応するファイルシステムのみ有効"},
            {"CBox28", "隠しファイル(&D)"},
            {"CBox29", "システム"},
            {"CBox30", "ファイル属性を変更した場合もバックアップの対象"},
            {"RButton1", "変換しない"},
            {"RButton2", "すべて小文字に変換してコピーする"},
            {"RButton3", "すべて大文字に変換してコピーする"},
            {"CBox14", "バックアップ先とボリュームラベルの照合を行う"},
            {"CBox31", "NTFS - FAT間の誤差修正"},
            {"Label_TrBar_std", "標準"},
            {"Label_TrBar_slow", "遅い"},
        };
        for (const auto& [name, caption] : captions) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption);
        }
    }
    void captions() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        BackupPattern pattern;
        OptionPage page(pattern);
        // The page's own object name matches the TSheet2 row, and for that row the caption is
        // compared with the window title. Other names are checked as button text if a button by
        // that name exists, otherwise as label text.
        if (name == page.objectName()) {
            QCOMPARE(page.windowTitle(), caption);
        } else if (auto* button = page.findChild<QAbstractButton*>(name)) {
            QCOMPARE(button->text(), caption);
        } else {
            QCOMPARE(child<QLabel>(page, name)->text(), caption);
        }
    }

    void theSpinnerHints() {
        BackupPattern pattern;
        OptionPage page(pattern);
        QCOMPARE(child<QWidget>(page, QStringLiteral("Spb_Vol"))->toolTip(),
                 QStringLiteral("バックアップ先からボリュームラベルを取得します。"));
        // A maximum length of 1 keeps the tolerance to a single character, matching the 1 to 9
        // range the up-down enforces.
        QCOMPARE(child<QLineEdit>(page, QStringLiteral("Edit_sec"))->maxLength(), 1);
        auto* bar = child<QSlider>(page, QStringLiteral("TrBar"));
        // With a range of 0 to 1000 and both steps at 200, the bar has six stops: 0, 200, 400,
        // 600, 800 and 1000.
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 1000);
        QCOMPARE(bar->singleStep(), 200);
        QCOMPARE(bar->pageStep(), 200);
    }

    void pageButtonsSwitchThePages() {
        BackupPattern pattern;
        OptionPage page(pattern);
        auto* stack = child<QStackedWidget>(page, QStringLiteral("PageControl_option"));
        const std::pair<const char*, const char*> pages[] = {{"TabButton_other", "CBox14"},
                                                             {"TabButton_option2", "CBox15"},
                                                             {"TabButton_option1", "CBox1"}};
        // The order other, option2, option1 makes every click change the page, so each check
        // proves the switch happened.
        for (const auto& [button, control] : pages) {
            click(page, QString::fromLatin1(button));
            QVERIFY(stack->currentWidget()->isAncestorOf(
                child<QWidget>(page, QString::fromLatin1(control))));
        }
        // Setting the stack directly must also update the tab buttons, so the buttons follow the
        // stack rather than only driving it.
        stack->setCurrentIndex(2);
        QVERIFY(child<QAbstractButton>(page, QStringLiteral("TabButton_other"))->isChecked());
        QVERIFY(!child<QAbstractButton>(page, QStringLiteral("TabButton_option1"))->isChecked());
        // A second click on the shown page's button keeps it pressed.
        click(page, QStringLiteral("TabButton_other"));
        QVERIFY(child<QAbstractButton>(page, QStringLiteral("TabButton_other"))->isChecked());
    }

    // Each control writes its own option, and only it; showOptions shows it back.
    void everyControlIsBoundToItsOption() {
        // Each binding gets a fresh pattern and page so changes from earlier rows cannot build up.
        // The expected lines equal the "before" lines except at one index, which proves the
        // control writes only its own option.
        for (const Binding& binding : kBindings) {
            const QString name = QString::fromLatin1(binding.control);
            BackupPattern pattern;
            pattern.Options = bindingStart();
            markLoaded(pattern);
            OptionPage page(pattern);
            QSignalSpy changed(&page, &OptionPage::optionsChanged);
            const auto before = OptionFileLines(pattern.Options);

            switch (binding.kind) {
                case Kind::Click:
                    click(page, name);
                    break;
                case Kind::SetText:
                    child<QLineEdit>(page, name)->setText(QString::fromUtf8(binding.input));
                    break;
                case Kind::TypeText:
                    child<QLineEdit>(page, name)->clear();
                    QTest::keyClicks(child<QLineEdit>(page, name),
                                     QString::fromUtf8(binding.input));
                    break;
                case Kind::Step:
                    child<QSlider>(page, name)->triggerAction(QSlider::SliderSingleStepAdd);
                    break;
            }

            auto expected = before;
            expected[binding.index] = binding.line;
            QCOMPARE(OptionFileLines(pattern.Options), expected);
            // Typing in the seconds edit runs no check.
            const bool checked = binding.index != 30;
            QVERIFY2(changed.isEmpty() != checked, binding.control);
            QCOMPARE(pattern.OptionsModified, checked);

            // And back: the loaded value shows in the control.
            BackupPattern loaded;
            loaded.Options = bindingStart();
            OptionPage shown(loaded);
            // The option is changed after the page is built, so the control shows the old value
            // until showOptions runs. showOptions must then update the control without emitting
            // optionsChanged or marking the pattern modified.
            ApplyOptionLine(loaded.Options, binding.index, binding.line);
            QSignalSpy shownChanged(&shown, &OptionPage::optionsChanged);
            shown.showOptions();
            QVERIFY(shownChanged.isEmpty());
            QVERIFY(!loaded.OptionsModified);
            // Check boxes and radio buttons must be checked exactly when the line is "True", the
            // slider must show 200, and edits must show the line text.
            if (auto* button = shown.findChild<QAbstractButton*>(name)) {
                QVERIFY2(button->isChecked() == (std::string(binding.line) == "True"),
                         binding.control);
            } else if (auto* bar = shown.findChild<QSlider*>(name)) {
                QCOMPARE(bar->value(), 200);
            } else {
                QCOMPARE(editText(shown, name), QString::fromUtf8(binding.line));
            }
        }
    }

    // A default pattern with both radio options set to None must leave all seven radio buttons
    // unchecked.
    void noRadioValueTickedShowsNone() {
        BackupPattern pattern;
        pattern.Options.CompareMode = Compare::None;
        pattern.Options.NameCase = Case::None;
        OptionPage page(pattern);
        for (const char* name :
             {"RButton1", "RButton2", "RButton3", "RButton4", "RButton5", "RButton6", "RButton7"}) {
            QVERIFY2(!child<QAbstractButton>(page, QString::fromLatin1(name))->isChecked(), name);
        }
        // A click still makes the group exclusive.
        click(page, QStringLiteral("RButton6"));
        click(page, QStringLiteral("RButton7"));
        // Clicking RButton7 after RButton6 must uncheck RButton6 and set the compare mode to time
        // and size.
        QVERIFY(!child<QAbstractButton>(page, QStringLiteral("RButton6"))->isChecked());
        QCOMPARE(pattern.Options.CompareMode, Compare::ByTimeAndSize);
    }

    // One control of each kind, each with a change and an undo that restores the loaded text.
    void aChangeAndItsUndo_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("check box") << QStringLiteral("CBox2");
        QTest::newRow("memo") << QStringLiteral("Edit_Memo");
        QTest::newRow("track bar") << QStringLiteral("TrBar");
        QTest::newRow("radio button") << QStringLiteral("RButton6");
    }
    void aChangeAndItsUndo() {
        QFETCH(QString, control);
        BackupPattern pattern;
        markLoaded(pattern);
        OptionPage page(pattern);
        QSignalSpy changed(&page, &OptionPage::optionsChanged);
        // The memo gets "x" typed and then a backspace, and the slider steps up and then down. For
        // the radio, the undo clicks RButton5, so the test expects RButton5 to show the default
        // compare mode, because that click must restore the saved text.
        auto change = [&](bool undo) {
            if (control == QStringLiteral("Edit_Memo")) {
                auto* memo = child<QLineEdit>(page, control);
                if (undo) {
                    QTest::keyClick(memo, Qt::Key_Backspace);
                } else {
                    QTest::keyClicks(memo, QStringLiteral("x"));
                }
            } else if (control == QStringLiteral("TrBar")) {
                child<QSlider>(page, control)
                    ->triggerAction(undo ? QSlider::SliderSingleStepSub
                                         : QSlider::SliderSingleStepAdd);
            } else if (control == QStringLiteral("RButton6")) {
                click(page, undo ? QStringLiteral("RButton5") : control);
            } else {
                click(page, control);
            }
        };
        change(false);
        QVERIFY(pattern.OptionsModified);
        QVERIFY(pattern.SaveCommandEnabled);
        // A change turns on both the modified flag and the save command, and emits one signal.
        QCOMPARE(changed.size(), 1);
        change(true);
        QVERIFY(!pattern.OptionsModified);
        QVERIFY(pattern.SaveCommandEnabled);  // the check never disables the save command
        // The undo clears OptionsModified yet still emits. The check signals on every change,
        // whether or not the text now differs from the saved one.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(CurrentOptionText(pattern.Options), pattern.SavedOptionText);
    }

    void enablingRules_data() {
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<bool>("volume");
        QTest::addColumn<bool>("ntfs");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("defaults") << false << false << false << false << false << QStringList{};
        QTest::newRow("mirror") << true << false << false << false << false
                                << QStringList{"CBox16", "CBox17", "CBox18", "CBox23"};
        QTest::newRow("mirror and move")
            << true << true << false << false << false
            << QStringList{"CBox17", "CBox18", "CBox23", "Edit_del_dir", "Spb_del_dir"};
        QTest::newRow("move without mirror") << false << true << false << false << false
                                             << QStringList{"Edit_del_dir", "Spb_del_dir"};
        QTest::newRow("convert attributes")
            << false << false << true << false << false
            << QStringList{"CBox25", "CBox26", "CBox27", "CBox28", "CBox29"};
        QTest::newRow("volume label")
            << false << false << false << true << false << QStringList{"Edit_volname"};
        QTest::newRow("ntfs correction")
            << false << false << false << false << true
            << QStringList{"Edit_sec", "UpDown_Edit_sec", "Label_sec", "Label_pm"};
    }
    // The constructor alone must apply the rules. For example, in the "mirror and move" row CBox16
    // is disabled, and the Edit_del_dir and Spb_del_dir pair depends on move alone, as the "move
    // without mirror" row shows.
    void enablingRules() {
        QFETCH(bool, mirror);
        QFETCH(bool, move);
        QFETCH(bool, convert);
        QFETCH(bool, volume);
        QFETCH(bool, ntfs);
        QFETCH(QStringList, enabled);
        BackupPattern pattern;
        pattern.Options.MirrorSource = mirror;
        pattern.Options.MoveDeletedFiles = move;
        pattern.Options.ConvertAttributes = convert;
        pattern.Options.CheckVolumeLabel = volume;
        pattern.Options.NtfsFatCorrection = ntfs;
        OptionPage page(pattern);
        for (const char* name : kRuledControls) {
            const QString control = QString::fromLatin1(name);
            QVERIFY2(child<QWidget>(page, control)->isEnabled() == enabled.contains(control), name);
        }
    }

    // Each click must re-run the rules at once. Turning mirror (CBox15) on enables CBox23 and
    // CBox16. Turning move (CBox23) on disables CBox16 and enables the folder edit. Turning mirror
    // off again disables CBox23 but leaves Spb_del_dir enabled, since move is still on.
    void rulesFollowEveryChange() {
        BackupPattern pattern;
        OptionPage page(pattern);
        click(page, QStringLiteral("CBox15"));
        QVERIFY(child<QWidget>(page, QStringLiteral("CBox23"))->isEnabled());
        QVERIFY(child<QWidget>(page, QStringLiteral("CBox16"))->isEnabled());
        click(page, QStringLiteral("CBox23"));
        QVERIFY(!child<QWidget>(page, QStringLiteral("CBox16"))->isEnabled());
        QVERIFY(child<QWidget>(page, QStringLiteral("Edit_del_dir"))->isEnabled());
        click(page, QStringLiteral("CBox15"));
        QVERIFY(!child<QWidget>(page, QStringLiteral("CBox23"))->isEnabled());
        QVERIFY(child<QWidget>(page, QStringLiteral("Spb_del_dir"))->isEnabled());
        click(page, QStringLiteral("CBox31"));
        QVERIFY(child<QWidget>(page, QStringLiteral("UpDown_Edit_sec"))->isEnabled());
    }

    // Blank, letter or minus input falls back to 3, 0 is raised to 1, and the digits 1 to 9 are
    // kept as typed.
    void leavingTheSecondsEdit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("blank") << QString() << QStringLiteral("3");
        QTest::newRow("letter") << QStringLiteral("a") << QStringLiteral("3");
        QTest::newRow("minus") << QStringLiteral("-") << QStringLiteral("3");
        QTest::newRow("zero is raised to 1") << QStringLiteral("0") << QStringLiteral("1");
        QTest::newRow("digit") << QStringLiteral("6") << QStringLiteral("6");
        QTest::newRow("nine") << QStringLiteral("9") << QStringLiteral("9");
    }
    void leavingTheSecondsEdit() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        BackupPattern pattern;
        pattern.Options.NtfsFatCorrection = true;
        markLoaded(pattern);
        OptionPage page(pattern);
        QSignalSpy changed(&page, &OptionPage::optionsChanged);
        auto* edit = child<QLineEdit>(page, QStringLiteral("Edit_sec"));
        edit->clear();
        QTest::keyClicks(edit, typed);
        // Typing stores the raw text in TimeTolerance at once. Only leaving the edit corrects it,
        // and the correction runs no check, emits nothing and leaves the save command off.
        QCOMPARE(pattern.Options.TimeTolerance, typed.toStdString());
        leave(page, QStringLiteral("Edit_sec"));
        QCOMPARE(edit->text(), shown);
        QCOMPARE(pattern.Options.TimeTolerance, shown.toStdString());
        QVERIFY(changed.isEmpty());
        QVERIFY(!pattern.OptionsModified);
        QVERIFY(!pattern.SaveCommandEnabled);
    }

    void theUpDownChecksBeforeItSteps() {
        BackupPattern pattern;
        pattern.Options.NtfsFatCorrection = true;
        markLoaded(pattern);
        OptionPage page(pattern);
        QSignalSpy changed(&page, &OptionPage::optionsChanged);
        auto* edit = child<QLineEdit>(page, QStringLiteral("Edit_sec"));
        const QString up = QStringLiteral("UpDown_Edit_sec_Up");
        const QString down = QStringLiteral("UpDown_Edit_sec_Down");

        // The check runs before the step. It sees 3, which equals the saved value, so the pattern
        // stays unmodified, although one signal is still emitted and the edit shows 4.
        click(page, up);  // the check still sees 3
        QCOMPARE(edit->text(), QStringLiteral("4"));
        QCOMPARE(pattern.Options.TimeTolerance, std::string("4"));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!pattern.OptionsModified);
        // This time the check sees 4, which differs from the saved 3, so the pattern becomes
        // modified and a second signal fires.
        click(page, up);  // now it sees 4
        QCOMPARE(edit->text(), QStringLiteral("5"));
        QVERIFY(pattern.OptionsModified);
        QCOMPARE(changed.size(), 2);

        // The step starts from what the edit shows, and stays within 1 to 9.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("8"));
        click(page, up);
        click(page, up);
        // From 8, two steps up stop at 9; from 2, two steps down stop at 1.
        QCOMPARE(edit->text(), QStringLiteral("9"));
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("2"));
        click(page, down);
        click(page, down);
        QCOMPARE(edit->text(), QStringLiteral("1"));
        QCOMPARE(pattern.Options.TimeTolerance, std::string("1"));

        // The arrow keys in the edit step too.
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->text(), QStringLiteral("2"));
    }

    void theUpDownArrowsRepeatAndLeaveTheFocusInTheEdit() {
        BackupPattern pattern;
        OptionPage page(pattern);
        for (const char* name : {"UpDown_Edit_sec_Up", "UpDown_Edit_sec_Down"}) {
            auto* arrow = child<QAbstractButton>(page, QString::fromLatin1(name));
            QVERIFY2(arrow->autoRepeat(), name);
            // NoFocus keeps the focus in the edit while the arrows are clicked or held. Because
            // the arrows are children of UpDown_Edit_sec, disabling that widget also disables
            // them.
            QCOMPARE(arrow->focusPolicy(), Qt::NoFocus);
            QCOMPARE(arrow->parentWidget(),
                     child<QWidget>(page, QStringLiteral("UpDown_Edit_sec")));
        }
    }

    void trackBarStopsOnItsSteps() {
        BackupPattern pattern;
        markLoaded(pattern);
        OptionPage page(pattern);
        auto* bar = child<QSlider>(page, QStringLiteral("TrBar"));
        // The bar snaps to the nearest multiple of 200. Position 290 lies closer to 200 and 310
        // closer to 400, and the chosen stop is copied into CopyDelay.
        bar->setSliderPosition(290);
        QCOMPARE(bar->value(), 200);
        bar->setSliderPosition(310);
        QCOMPARE(bar->value(), 400);
        QCOMPARE(pattern.Options.CopyDelay, 400);
        bar->triggerAction(QSlider::SliderToMaximum);
        QCOMPARE(pattern.Options.CopyDelay, 1000);
        QVERIFY(pattern.OptionsModified);
        // Going back to 0 clears OptionsModified, so the test expects 0 to be the default
        // CopyDelay saved by markLoaded.
        bar->triggerAction(QSlider::SliderToMinimum);
        QCOMPARE(pattern.Options.CopyDelay, 0);
        QVERIFY(!pattern.OptionsModified);
    }

    void volumeButtonReadsTheDestinationsLabel() {
        QTemporaryDir folder;
        const std::string local = folder.path().toStdString();
        const auto& style = kasaneru::platform::nativePathStyle();
        // The expected label is read from the drive root of the temporary folder through the same
        // platform path style the page works with.
        const QString localLabel = QString::fromStdString(
            kasaneru::VolumeInfoText(style.driveRoot(local), kasaneru::VolumeInfo::Label));

        // With no destination row, or with a share-style path, the label stays "OLD". A local
        // folder gets its volume's label.
        const std::pair<std::string, QString> cases[] = {
            {"", QStringLiteral("OLD")},  // no destination row
            {"//server/share/backup", QStringLiteral("OLD")},
            {local, localLabel},
        };
        for (const auto& [destination, expected] : cases) {
            BackupPattern pattern;
            if (!destination.empty()) {
                pattern.DestinationRows.push_back({destination, {}, 0});
            }
            pattern.Options.VolumeLabel = "OLD";
            markLoaded(pattern);
            OptionPage page(pattern);
            click(page, QStringLiteral("Spb_Vol"));
            QCOMPARE(editText(page, QStringLiteral("Edit_volname")), expected);
            QCOMPARE(pattern.Options.VolumeLabel, expected.toStdString());
            // The pattern counts as modified only when the label read differs from "OLD", so a
            // local volume whose label happened to be "OLD" still passes.
            QCOMPARE(pattern.OptionsModified, expected != QStringLiteral("OLD"));
        }
    }

    void deletedFilesFolderFromThePicker() {
        BackupPattern pattern;
        pattern.Options.MoveDeletedFiles = true;
        markLoaded(pattern);
        OptionPage page(pattern);
        QString caption;
        bool confirm = false;
        // The hook records the picker's caption and answers with one folder. confirm is captured
        // by reference and read on each call, so changing it between clicks turns a cancel into an
        // accept.
        TSHBrowseForFolderEx::setTestHook([&](const TSHBrowseForFolderEx& picker) {
            caption = picker.Caption();
            return TSHBrowseForFolderEx::Script{{QStringLiteral("/usr/share")}, confirm};
        });
        click(page, QStringLiteral("Spb_del_dir"));
        QCOMPARE(caption, QStringLiteral("削除ファイルの移動先を指定"));
        // A cancelled picker leaves both the edit and the modified flag untouched.
        QCOMPARE(editText(page, QStringLiteral("Edit_del_dir")), QString());
        QVERIFY(!pattern.OptionsModified);

        confirm = true;
        click(page, QStringLiteral("Spb_del_dir"));
        QCOMPARE(editText(page, QStringLiteral("Edit_del_dir")), QStringLiteral("/usr/share"));
        QCOMPARE(pattern.Options.DeletedFilesFolder, std::string("/usr/share"));
        // An accepted folder fills the edit and DeletedFilesFolder, marks the pattern modified and
        // enables the save command.
        QVERIFY(pattern.OptionsModified);
        QVERIFY(pattern.SaveCommandEnabled);
        // The next use opens where the last one was.
        QCOMPARE(page.folderPicker().initialFolder(), QStringLiteral("/usr/share"));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every test slot. The moc
// include after it is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(OptionPageTest)
#include "option_page_test.moc"
