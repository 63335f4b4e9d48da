/*
 * Drives the shortcut setup dialog through its check boxes and buttons and checks two effects side
 * by side: the shortcut files found under a temporary HOME, and the choices kept in the settings
 * store. Each test gets a fresh WindowTestHome from init() with HOME pointing into it, and
 * cleanup() restores HOME before that home is removed. The helpers existing() and stored() bring
 * the files and the stored values into the same three-field Places shape, so one expected row can
 * be checked against both. Opening through TFrmSetup::Open is tested with onNextModal, which acts
 * on the dialog while it runs modally.
 */
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "core/settings_store.h"
#include "platform/shortcut_files.h"
#include "support/temp_dir.h"
#include "ui/setup_dialog.h"
#include "widget_lookup.h"
#include "window_test_home.h"

using kasaneru::SettingsStore;
using kasaneru::platform::ShortcutTarget;
using kasaneru::test::child;
using kasaneru::test::click;
using kasaneru::test::onNextModal;
using kasaneru::test::ScopedEnv;
using kasaneru::test::WindowTestHome;
using kasaneru::ui::TFrmSetup;
namespace settings = kasaneru::settings;
namespace fs = std::filesystem;

namespace {

// Reads the current state of the check box with this object name in the dialog.
bool ticked(QWidget& dialog, const char* name) {
    return child<QCheckBox>(dialog, name)->isChecked();
}

// Clicks only when the state differs, so the box ends in `on` from either starting state; an
// unconditional click would flip a box that already matches.
void tick(QWidget& dialog, const char* name, bool on) {
    if (ticked(dialog, name) != on) {
        click(dialog, name);
    }
}

// The four files of the three places.
struct Places {
    bool desktop;
    // True only when both context-menu entries exist, as existing() computes it.
    bool sendTo;
    bool startUp;
};

// Checks the disk: sendTo needs both the Nautilus script and the service menu entry, so a
// half-made pair counts as absent and only logs a warning instead of failing by itself.
Places existing() {
    const bool script = fs::exists(kasaneru::platform::NautilusScriptPath());
    const bool menu = fs::exists(kasaneru::platform::ServiceMenuPath());
    if (script != menu) {
        qWarning("only one of the two context-menu entries exists");
    }
    return {fs::exists(kasaneru::platform::DesktopShortcutPath()), script && menu,
            fs::exists(kasaneru::platform::AutostartPath())};
}

// Reads the three choices back through a newly made SettingsStore, so the values come from the
// store and not from any dialog still in scope.
Places stored() {
    const SettingsStore store;
    return {store.read(settings::DeskTop), store.read(settings::SendTo),
            store.read(settings::StartUp)};
}

}  // namespace

class SetupDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function: a new temporary home, HOME redirected to its home folder,
    // and a Desktop folder inside it so desktop shortcuts can be made; program_ gets an executable
    // file under bin/ and that folder with its trailing slash.
    void init() {
        home_ = std::make_unique<WindowTestHome>();
        homeEnv_ = std::make_unique<ScopedEnv>("HOME", home_->dir.makeDir("home"));
        home_->dir.makeDir("home/Desktop");
        program_ = {home_->dir.writeFile("bin/kasaneru"), home_->dir / "bin/"};
    }
    // Restores HOME first, then removes the temporary home, the reverse of the order in init().
    void cleanup() {
        homeEnv_.reset();
        home_.reset();
    }

    // Checks the window title, the box captions with their (&K), (&S) and (&R) accelerators, the
    // send-to tooltip and both button texts.
    void captionsAndHint() {
        TFrmSetup dialog(SettingsStore(), program_);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ショートカットアイコン作成"));
        QCOMPARE(child<QCheckBox>(dialog, "CheckBox1")->text(),
                 QStringLiteral("デスクトップにショートカット作成(&K)"));
        QCOMPARE(child<QCheckBox>(dialog, "CheckBox2")->text(),
                 QStringLiteral("「送る」メニューにショートカット作成(&S)"));
        QCOMPARE(child<QCheckBox>(dialog, "CheckBox2")->toolTip(),
                 QStringLiteral("「送る」メニューに追加しておくと、エクスプローラから簡単に"
                                "バックアップ元を設定できます。"));
        QCOMPARE(child<QCheckBox>(dialog, "CheckBox3")->text(),
                 QStringLiteral("スタートアップにショートカット作成(&R)"));
        QCOMPARE(child<QPushButton>(dialog, "Button_create")->text(), QStringLiteral("作成する"));
        QCOMPARE(child<QPushButton>(dialog, "Button_cancel")->text(), QStringLiteral("キャンセル"));
        // Nothing stored yet: every box starts unticked.
        QVERIFY(!ticked(dialog, "CheckBox1"));
        QVERIFY(!ticked(dialog, "CheckBox2"));
        QVERIFY(!ticked(dialog, "CheckBox3"));
    }

    // Each row is the wanted final state of the three boxes: all, each one alone, and none, not
    // every combination.
    void createMakesAndRemovesShortcutsAndStoresTheChoices_data() {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("sendTo");
        QTest::addColumn<bool>("startUp");
        QTest::newRow("all three") << true << true << true;
        QTest::newRow("desktop only") << true << false << false;
        QTest::newRow("send-to only") << false << true << false;
        QTest::newRow("start-up only") << false << false << true;
        QTest::newRow("none") << false << false << false;
    }
    void createMakesAndRemovesShortcutsAndStoresTheChoices() {
        QFETCH(bool, desktop);
        QFETCH(bool, sendTo);
        QFETCH(bool, startUp);
        // Every place starts with a shortcut and every choice ticked, so that unticking shows.
        kasaneru::platform::UpdateShortcuts({true, true, true}, program_);
        SettingsStore store;
        store.write(settings::DeskTop, true);
        store.write(settings::SendTo, true);
        store.write(settings::StartUp, true);

        // The dialog reads its ticks from the store written just above, so all three boxes start
        // ticked and tick() unticks the ones the row turns off.
        TFrmSetup dialog(SettingsStore(), program_);
        dialog.show();
        tick(dialog, "CheckBox1", desktop);
        tick(dialog, "CheckBox2", sendTo);
        tick(dialog, "CheckBox3", startUp);
        click(dialog, "Button_create");
        // Create both hides the dialog and ends it as accepted.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // The files must match the row exactly: a ticked place keeps its file and an unticked one
        // loses the file made at the start.
        const Places files = existing();
        QCOMPARE(files.desktop, desktop);
        QCOMPARE(files.sendTo, sendTo);
        QCOMPARE(files.startUp, startUp);
        const Places choices = stored();
        QCOMPARE(choices.desktop, desktop);
        QCOMPARE(choices.sendTo, sendTo);
        QCOMPARE(choices.startUp, startUp);
        if (desktop) {
            // The desktop entry's Path= line carries program_.folder, the bin/ folder with its
            // trailing slash, followed by a newline.
            QVERIFY(kasaneru::test::readFile(kasaneru::platform::DesktopShortcutPath())
                        .find("Path=" + program_.folder + "\n") != std::string::npos);
        }

        // Reopened, the dialog shows what was stored, whether or not the files are still there.
        kasaneru::platform::UpdateShortcuts({false, false, false}, program_);
        TFrmSetup again(SettingsStore(), program_);
        QCOMPARE(ticked(again, "CheckBox1"), desktop);
        QCOMPARE(ticked(again, "CheckBox2"), sendTo);
        QCOMPARE(ticked(again, "CheckBox3"), startUp);
    }

    // Nothing exists or is stored before this test, so any file or true value afterwards could
    // only come from the cancelled dialog.
    void cancelChangesNothing() {
        TFrmSetup dialog(SettingsStore(), program_);
        dialog.show();
        tick(dialog, "CheckBox1", true);
        tick(dialog, "CheckBox2", true);
        tick(dialog, "CheckBox3", true);
        click(dialog, "Button_cancel");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        const Places files = existing();
        QVERIFY(!files.desktop && !files.sendTo && !files.startUp);
        const Places choices = stored();
        QVERIFY(!choices.desktop && !choices.sendTo && !choices.startUp);
    }

    void choicesAreStoredWhenAShortcutCannotBeMade() {
        // No desktop folder: the desktop shortcut fails silently, the choice is kept all the same.
        fs::remove(home_->dir / "home/Desktop");
        TFrmSetup dialog(SettingsStore(), program_);
        dialog.show();
        tick(dialog, "CheckBox1", true);
        click(dialog, "Button_create");
        QVERIFY(!dialog.isVisible());
        QVERIFY(!existing().desktop);
        QVERIFY(stored().desktop);
        // The failed desktop shortcut shows no message either.
        QVERIFY(home_->shown.empty());
    }

    // Open runs the dialog modally over the given window, so the onNextModal callback acts inside
    // that run and Open returns after Create is clicked; shortcuts made this way point at the
    // running test binary, not at program_.
    void openPlacesTheDialogAndShortcutsStartThisProgram() {
        QWidget mainWindow;
        mainWindow.setGeometry(200, 150, 640, 480);
        mainWindow.show();
        bool seen = false;
        onNextModal([&](QDialog& dialog) {
            seen = true;
            QVERIFY(qobject_cast<TFrmSetup*>(&dialog) != nullptr);
            QVERIFY(dialog.isModal());
            // Expects the dialog 150 across and 100 down from the top-left of the main window's
            // frame.
            QCOMPARE(dialog.pos(), mainWindow.frameGeometry().topLeft() + QPoint(150, 100));
            tick(dialog, "CheckBox3", true);
            click(dialog, "Button_create");
        });
        TFrmSetup::Open(&mainWindow);
        QVERIFY(seen);
        const std::string entry = kasaneru::test::readFile(kasaneru::platform::AutostartPath());
        const std::string program = QCoreApplication::applicationFilePath().toStdString();
        QVERIFY2(entry.find("Exec=\"" + program + "\"\n") != std::string::npos, entry.c_str());
        QVERIFY(stored().startUp);
    }

    void aStoredValueOfTheWrongTypeIsReportedInsteadOfTheDialog() {
        // SendTo is written as a raw number instead of a boolean, so Open must report the type
        // error and not show the dialog.
        SettingsStore().writeRaw(settings::kSetup, "SendTo", 1);
        QWidget mainWindow;
        mainWindow.show();
        // Should the dialog open after all, the check below fails instead of the test hanging.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialog->close();
            }
        });
        TFrmSetup::Open(&mainWindow);
        // Exactly one message is recorded: the type error naming 'SendTo'.
        QCOMPARE(home_->shownTexts(), QStringList{QStringLiteral("'SendTo' のデータ型が不正です")});
    }

private:
    // Made afresh in init(); holding it in a unique_ptr lets cleanup() choose the teardown order.
    std::unique_ptr<WindowTestHome> home_;
    std::unique_ptr<ScopedEnv> homeEnv_;
    // Executable file and folder that shortcuts made by dialogs built with program_ point at.
    ShortcutTarget program_;
};

QTEST_MAIN(SetupDialogTest)
#include "setup_dialog_test.moc"
