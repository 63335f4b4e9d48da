/*
 * Tests the folder picker through its static helpers and through Execute. Most Execute tests
 * install a test hook that returns a Script in place of a real dialog: a list of highlighted paths
 * plus an accept flag. cleanup removes the hook after each test. The last test runs the real
 * QFileDialog instead, reaching into it with onNextDialog once its modal loop is running. HOME and
 * the XDG homes are set through ScopedEnv so that special-folder lookups read a temporary home.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "support/temp_dir.h"
#include "ui/folder_picker.h"

using kasaneru::test::ScopedEnv;
using kasaneru::ui::TSHBrowseForFolderEx;
using Picker = TSHBrowseForFolderEx;

// Lets the data columns and QFETCH carry the option set and the folder enum.
Q_DECLARE_METATYPE(Picker::TSHBrowseOptions)
Q_DECLARE_METATYPE(Picker::TSelectFolder)

namespace {

// Runs `action` on the folder dialog of the next modal loop; closes it if the action did not.
void onNextDialog(std::function<void(QFileDialog&)> action) {
    // A zero-delay timer fires only once control returns to an event loop, which here is the modal
    // loop of the dialog the test opens right after this call.
    QTimer::singleShot(0, [action] {
        // QPointer turns null if the action deletes the dialog, so the visibility check below
        // never touches a freed object.
        QPointer<QFileDialog> dialog =
            qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Any other modal widget, or none at all, stops the whole run rather than leaving a dialog
        // waiting for input.
        if (!dialog) {
            qFatal("no folder dialog");
        }
        action(*dialog);
        // Rejecting a dialog that the action left open ends the modal loop, so Execute returns and
        // the test cannot hang.
        if (dialog && dialog->isVisible()) {
            dialog->reject();
        }
    });
}

// Returns the button with the accept role in the dialog's button box, or null when no button has
// that role.
QPushButton* okButton(QFileDialog& dialog) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            return qobject_cast<QPushButton*>(button);
        }
    }
    return nullptr;
}

}  // namespace

class FolderPickerTest : public QObject {
    Q_OBJECT

private slots:
    // The hook is static, so clearing it after each test keeps one test's script from replacing
    // the dialog in the next.
    void cleanup() { Picker::setTestHook({}); }

    void defaults() {
        Picker picker;
        QCOMPARE(picker.SelectFolder(), Picker::sfDrives);
        QCOMPARE(picker.SelectFolderName(), QString());
        QCOMPARE(picker.Caption(), QString());
        QVERIFY(picker.Options() == Picker::TSHBrowseOptions{Picker::sboReturnOnlyFSDirs});
        QCOMPARE(picker.RootFolder(), Picker::rfDesktop);
        QCOMPARE(picker.RootFolderName(), QString());
        QCOMPARE(picker.ShowStyle(), Picker::ssClient);
        QCOMPARE(picker.SelectedPath(), QString());
    }

    // Each row pairs an option set with the numeric value browseFlags must return, and says
    // whether the path is shown as status; sboStatusText alone does not set that.
    void browseFlags_data() {
        QTest::addColumn<Picker::TSHBrowseOptions>("options");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<bool>("showPath");
        QTest::newRow("none") << Picker::TSHBrowseOptions{} << 0U << false;
        QTest::newRow("file-system folders")
            << Picker::TSHBrowseOptions{Picker::sboReturnOnlyFSDirs} << 1U << false;
        QTest::newRow("domain and ancestors")
            << Picker::TSHBrowseOptions{Picker::sboDontGoBelowDomain, Picker::sboReturnFSAncestors}
            << 10U << false;
        QTest::newRow("status text")
            << Picker::TSHBrowseOptions{Picker::sboReturnOnlyFSDirs, Picker::sboStatusText} << 5U
            << false;
        QTest::newRow("status with path")
            << Picker::TSHBrowseOptions{Picker::sboReturnOnlyFSDirs,
                                        Picker::sboStatusTextAndShowPath}
            << 5U << true;
        QTest::newRow("all") << Picker::TSHBrowseOptions{Picker::sboDontGoBelowDomain,
                                                         Picker::sboReturnFSAncestors,
                                                         Picker::sboReturnOnlyFSDirs,
                                                         Picker::sboStatusTextAndShowPath,
                                                         Picker::sboStatusText}
                             << 15U << true;
    }
    void browseFlags() {
        QFETCH(Picker::TSHBrowseOptions, options);
        QFETCH(unsigned, flags);
        QFETCH(bool, showPath);
        // Starting from the opposite of the expected value proves that browseFlags writes its out
        // parameter in every row rather than leaving it unchanged.
        bool showPathAsStatus = !showPath;
        QCOMPARE(Picker::browseFlags(options, showPathAsStatus), flags);
        QCOMPARE(showPathAsStatus, showPath);
    }

    // The desktop and templates rows depend on the user-dirs.dirs written below; start-up and
    // programs come from fixed folders under the config and data homes the test sets.
    void specialFoldersAreTheUsersFolders_data() {
        QTest::addColumn<Picker::TSelectFolder>("folder");
        QTest::addColumn<QString>("relative");  // below the temporary home; "/" for the root
        QTest::newRow("desktop") << Picker::sfDesktop << QStringLiteral("Schreibtisch");
        QTest::newRow("manual falls back to the desktop")
            << Picker::sfManual << QStringLiteral("Schreibtisch");
        QTest::newRow("desktop folder") << Picker::sfDesktopDir << QStringLiteral("Schreibtisch");
        QTest::newRow("drives") << Picker::sfDrives << QStringLiteral("/");
        QTest::newRow("templates") << Picker::sfTemplates << QStringLiteral("Vorlagen");
        QTest::newRow("start-up") << Picker::sfStartup << QStringLiteral(".config/autostart");
        QTest::newRow("programs") << Picker::sfPrograms
                                  << QStringLiteral(".local/share/applications");
        // An empty relative path means the expected folder is the temporary home itself.
        QTest::newRow("favourites") << Picker::sfFavorites << QString();
    }
    void specialFoldersAreTheUsersFolders() {
        QFETCH(Picker::TSelectFolder, folder);
        QFETCH(QString, relative);
        QTemporaryDir home;
        const QString config = home.filePath(QStringLiteral(".config"));
        QDir().mkpath(config);
        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // Only the desktop and templates entries are written, each relative to $HOME, so those
        // rows check that the file is read and $HOME is expanded.
        dirs.write(
            "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n");
        dirs.close();
        // Pointing HOME and both XDG homes at the temporary folder makes every lookup independent
        // of the real user's setup.
        ScopedEnv homeEnv("HOME", home.path().toStdString());
        ScopedEnv configEnv("XDG_CONFIG_HOME", config.toStdString());
        ScopedEnv dataEnv("XDG_DATA_HOME",
                          home.filePath(QStringLiteral(".local/share")).toStdString());
        // Example: "Vorlagen" expects <home>/Vorlagen, an empty string expects <home>, and "/" is
        // used unchanged.
        const QString expected = relative == QStringLiteral("/") ? relative
                                 : relative.isEmpty()            ? home.path()
                                                                 : home.filePath(relative);
        QCOMPARE(Picker::specialFolderPath(folder), expected);
    }

    void initialAndRootFolders() {
        QTemporaryDir folder;
        Picker picker;
        // The default sfDrives starts at the file-system root.
        QCOMPARE(picker.initialFolder(), QStringLiteral("/"));  // sfDrives
        picker.setSelectFolder(Picker::sfManual);
        // A trailing separator is dropped from the manual folder name.
        picker.setSelectFolderName(folder.path() + u'/');
        QCOMPARE(picker.initialFolder(), folder.path());
        // A manual folder that does not exist falls back to the folder sfManual maps to, which the
        // previous test shows is the desktop.
        picker.setSelectFolderName(folder.path() + QStringLiteral("/missing"));
        QCOMPARE(picker.initialFolder(), Picker::specialFolderPath(Picker::sfManual));
        // With the default desktop root, browsing starts at /.
        QCOMPARE(picker.rootFolder(), QStringLiteral("/"));
        picker.setRootFolder(Picker::rfManual);
        picker.setRootFolderName(folder.path());
        QCOMPARE(picker.rootFolder(), folder.path());
    }

    void scriptedUseReportsEverySelection() {
        QTemporaryDir folder;
        const QString start = folder.path();
        const QString sub = folder.filePath(QStringLiteral("sub"));
        QDir().mkpath(sub);
        Picker picker;
        picker.setSelectFolder(Picker::sfManual);
        picker.setSelectFolderName(start);
        picker.setCaption(QStringLiteral("選択"));
        QStringList reported;
        // In scripted runs each call gets a null dialog, an empty status text and obsDefault.
        // Whatever the handler writes back is kept as the last status text and OK button state.
        picker.setOnSelectionChanged([&](Picker& sender, QWidget* dialog, const QString& path,
                                         QString& showText, Picker::TOKButtonState& ok) {
            QCOMPARE(&sender, &picker);
            QCOMPARE(dialog, nullptr);
            QCOMPARE(showText, QString());
            QCOMPARE(ok, Picker::obsDefault);
            reported << path;
            showText = QStringLiteral("handler: ") + path;
            ok = Picker::obsDisabled;
        });
        QString caption;
        // The hook sees the picker's caption and scripts one highlight of sub, with a trailing
        // separator, then accepts.
        Picker::setTestHook([&](const Picker& seen) {
            caption = seen.Caption();
            return Picker::Script{{sub + u'/'}, true};
        });
        QVERIFY(picker.Execute());
        QCOMPARE(caption, QStringLiteral("選択"));
        // The starting folder is reported before the scripted highlight, and sub arrives without
        // the trailing separator it was scripted with.
        QCOMPARE(reported, QStringList({start, sub}));
        QCOMPARE(picker.SelectedPath(), sub);
        // The display name is the last component of the selected path.
        QCOMPARE(picker.SelectedDisplayName(), QStringLiteral("sub"));
        QCOMPARE(picker.lastStatusText(), QStringLiteral("handler: ") + sub);
        QCOMPARE(picker.lastOkButtonState(), Picker::obsDisabled);

        // With the path as status, the path overrides the handler's text.
        picker.setOptions({Picker::sboStatusTextAndShowPath});
        QVERIFY(picker.Execute());
        QCOMPARE(picker.lastStatusText(), sub);
    }

    void cancelledUseLeavesNoSelectedPath() {
        Picker picker;
        QString last;
        picker.setOnSelectionChanged([&](Picker&, QWidget*, const QString& path, QString&,
                                         Picker::TOKButtonState&) { last = path; });
        // Two highlights, then cancel: the handler sees both, but Execute returns false and the
        // selection stays empty.
        Picker::setTestHook([](const Picker&) {
            return Picker::Script{{QStringLiteral("/usr"), QStringLiteral("/usr/share")}, false};
        });
        QVERIFY(!picker.Execute());
        QCOMPARE(picker.SelectedPath(), QString());
        QCOMPARE(picker.SelectedDisplayName(), QString());
        QCOMPARE(last, QStringLiteral("/usr/share"));

        // The root's display name is the root itself.
        Picker::setTestHook([](const Picker&) {
            return Picker::Script{{QStringLiteral("/")}, true};
        });
        QVERIFY(picker.Execute());
        QCOMPARE(picker.SelectedPath(), QStringLiteral("/"));
        QCOMPARE(picker.SelectedDisplayName(), QStringLiteral("/"));
    }

    void missingRootShowsNothing() {
        QTemporaryDir home;
        ScopedEnv homeEnv("HOME", home.path().toStdString());
        // XDG_CONFIG_HOME points at a folder that is never created, so no user-dirs file exists
        // and the templates folder cannot be resolved.
        ScopedEnv configEnv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("none")).toStdString());
        Picker picker;
        picker.setRootFolder(Picker::rfTemplates);  // no templates folder in this home
        bool asked = false;
        Picker::setTestHook([&](const Picker&) {
            asked = true;
            return Picker::Script{{}, true};
        });
        // An unresolvable root makes Execute fail before the hook is consulted, so no dialog or
        // script runs.
        QVERIFY(!picker.Execute());
        QVERIFY(!asked);
    }

    void theFolderDialog() {
        QTemporaryDir folder;
        const QString sub = folder.filePath(QStringLiteral("sub"));
        QDir().mkpath(sub);
        QWidget owner;
        owner.show();
        // The owner decides where the dialog is placed.
        Picker picker(&owner);
        picker.setSelectFolder(Picker::sfManual);
        picker.setSelectFolderName(folder.path());
        picker.setCaption(QStringLiteral("フォルダ選択"));
        picker.setOptions({Picker::sboReturnOnlyFSDirs, Picker::sboStatusTextAndShowPath});
        QStringList reported;
        // The handler disables OK only for sub, so the test can see the returned state reach the
        // dialog's OK button.
        picker.setOnSelectionChanged(
            [&](Picker&, QWidget*, const QString& path, QString&, Picker::TOKButtonState& ok) {
                reported << path;
                ok = path == sub ? Picker::obsDisabled : Picker::obsEnabled;
            });
        onNextDialog([&](QFileDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("フォルダ選択"));
            QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
            QVERIFY(dialog.testOption(QFileDialog::ShowDirsOnly));
            QCOMPARE(dialog.fileMode(), QFileDialog::Directory);
            QCOMPARE(dialog.directory().absolutePath(), folder.path());
            QCOMPARE(dialog.pos(), owner.mapToGlobal(QPoint(0, 0)));  // ssClient
            // Label_status shows the status text; with sboStatusTextAndShowPath that text is the
            // highlighted path.
            auto* status = dialog.findChild<QLabel*>(QStringLiteral("Label_status"));
            QVERIFY(status != nullptr);
            QCOMPARE(status->text(), folder.path());
            // Emitting currentChanged acts as if the user highlighted sub, which runs the handler
            // and updates both the label and the OK button.
            emit dialog.currentChanged(sub);
            QCOMPARE(status->text(), sub);
            QVERIFY(!okButton(dialog)->isEnabled());
            emit dialog.currentChanged(QString());  // nothing highlighted: the shown folder
            QCOMPARE(status->text(), folder.path());
            // Selecting sub and accepting ends the modal loop with sub as the chosen folder.
            dialog.selectFile(sub);
            static_cast<QDialog&>(dialog).accept();
        });
        QVERIFY(picker.Execute());
        QCOMPARE(picker.SelectedPath(), sub);
        // The handler first saw the starting folder and last saw sub.
        QCOMPARE(reported.first(), folder.path());
        QCOMPARE(reported.last(), sub);

        // A rejected dialog makes Execute return false and clears the earlier selection.
        onNextDialog([](QFileDialog& dialog) { dialog.reject(); });
        QVERIFY(!picker.Execute());
        QCOMPARE(picker.SelectedPath(), QString());
    }
};

QTEST_MAIN(FolderPickerTest)
#include "folder_picker_test.moc"
