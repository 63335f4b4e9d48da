/*
 * Tests TFrmItemEdit, the dialog that edits one source or destination entry held in a
 * TransferValues. The title passed in picks the mode: button texts, help context and the folder
 * picker's caption differ between source and destination. The state in the values decides whether
 * the fields start filled. OK copies the fields back and keeps the state, while cancelling,
 * closing, or OK without a path set only the state, to Cancelled. Dialogs the editor opens are
 * scripted by the folder picker's hook or by onNextModal, and init gives each test its own
 * settings file.
 */
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/settings_store.h"
#include "core/source_rows.h"
#include "support/recording_desktop.h"
#include "ui/desktop.h"
#include "ui/folder_picker.h"
#include "ui/item_editor.h"
#include "ui/message_box.h"
#include "ui/open_file_dialog.h"
#include "widget_lookup.h"

using kasaneru::EditorState;
using kasaneru::SettingsStore;
using kasaneru::TransferValues;
using kasaneru::test::child;
using kasaneru::test::click;
using kasaneru::test::onNextModal;
using kasaneru::ui::TFrmItemEdit;
using kasaneru::ui::TSHBrowseForFolderEx;

Q_DECLARE_METATYPE(EditorState)

namespace {

// Reads a widget's text by object name: from a line edit with that name if there is one, otherwise
// from a button.
QString text(QWidget& parent, const char* name) {
    if (auto* edit = parent.findChild<QLineEdit*>(QString::fromLatin1(name))) {
        return edit->text();
    }
    return child<QAbstractButton>(parent, name)->text();
}

// Every field gets a value that differs from a default TransferValues, so tests can tell which
// fields the dialog wrote back and which it left alone.
TransferValues filledValues(EditorState state) {
    TransferValues values;
    values.Path = "/srv/data/";
    values.Login = true;
    values.Logoff = true;
    values.LoginName = "taro";
    values.Password = "secret";
    values.Encrypt = true;
    values.EncryptMode = 7;
    values.EncryptKey = "KEY";
    values.State = state;
    return values;
}

}  // namespace

class ItemEditorTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh settings file per test keeps values written by one test, such as the file dialog's
    // folder and mask, from reaching the next.
    void init() {
        settingsDir_ = std::make_unique<QTemporaryDir>();
        settings_ = std::make_unique<SettingsStore>(
            settingsDir_->filePath(QStringLiteral("settings.reg")).toStdString());
    }
    // The folder picker hook is static, so it is cleared after every test.
    void cleanup() { TSHBrowseForFolderEx::setTestHook({}); }

    // The title alone picks the source or destination texts and help context; the state picks
    // whether fields start filled, with edit states filling them and new states leaving them
    // empty.
    void formFollowsTheTitle_data() {
        QTest::addColumn<EditorState>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dirButton");
        QTest::addColumn<QString>("fileButton");
        QTest::addColumn<int>("helpContext");
        QTest::addColumn<bool>("filled");
        const QString dirSource = QStringLiteral("バックアップしたいフォルダを選択");
        const QString fileSource = QStringLiteral("バックアップしたいファイルを選択");
        const QString dirDest = QStringLiteral("既存のフォルダを選択");
        const QString fileDest = QStringLiteral("新規のフォルダを作成");
        QTest::newRow("add source") << EditorState::NewSource << TFrmItemEdit::sourceTitle()
                                    << dirSource << fileSource << 10031 << false;
        QTest::newRow("edit source") << EditorState::EditSource << TFrmItemEdit::sourceTitle()
                                     << dirSource << fileSource << 10031 << true;
        QTest::newRow("new destination")
            << EditorState::NewDestination << TFrmItemEdit::destinationTitle() << dirDest
            << fileDest << 10032 << false;
        QTest::newRow("edit destination")
            << EditorState::EditDestination << TFrmItemEdit::destinationTitle() << dirDest
            << fileDest << 10032 << true;
    }
    void formFollowsTheTitle() {
        QFETCH(EditorState, state);
        QFETCH(QString, title);
        QFETCH(QString, dirButton);
        QFETCH(QString, fileButton);
        QFETCH(int, helpContext);
        QFETCH(bool, filled);
        TransferValues values = filledValues(state);
        TFrmItemEdit dialog(values, title, *settings_);
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(text(dialog, "Spb_Dir_Add"), dirButton);
        QCOMPARE(text(dialog, "Spb_File_Add"), fileButton);
        QCOMPARE(text(dialog, "BitBtn_Edit_OK"), QStringLiteral("追加/更新"));
        QCOMPARE(dialog.helpContext(), helpContext);
        QCOMPARE(text(dialog, "Edit_item_name"), filled ? QStringLiteral("/srv/data/") : QString());
        QCOMPARE(text(dialog, "Edit_User"), filled ? QStringLiteral("taro") : QString());
        QCOMPARE(text(dialog, "MaskEdit_Pass"), filled ? QStringLiteral("secret") : QString());
        QCOMPARE(child<QCheckBox>(dialog, "CBox1")->isChecked(), filled);
        QCOMPARE(child<QCheckBox>(dialog, "CBox2")->isChecked(), filled);
        QCOMPARE(child<QLineEdit>(dialog, "MaskEdit_Pass")->echoMode(), QLineEdit::Password);
        // The password stays masked, and the path can only change through the buttons.
        QVERIFY(child<QLineEdit>(dialog, "Edit_item_name")->isReadOnly());
        // The network page is the only page.
        QCOMPARE(child<QTabWidget>(dialog, "PageControl1")->count(), 1);
        QCOMPARE(child<QTabWidget>(dialog, "PageControl1")->tabText(0),
                 QStringLiteral("ネットワーク"));
    }

    void loginRuleEnablesTheLogoffBoxAndTheFields() {
        TransferValues values = filledValues(EditorState::EditSource);
        TFrmItemEdit dialog(values, TFrmItemEdit::sourceTitle(), *settings_);
        dialog.show();
        const char* ruled[] = {"CBox2", "Label_User", "Label_Pass", "Edit_User", "MaskEdit_Pass"};
        for (const char* name : ruled) {
            QVERIFY2(child<QWidget>(dialog, name)->isEnabled(), name);
        }
        // Unchecking the login box disables the logoff box and the user and password labels and
        // fields, but keeps their contents.
        click(dialog, "CBox1");
        for (const char* name : ruled) {
            QVERIFY2(!child<QWidget>(dialog, name)->isEnabled(), name);
        }
        // The contents stay and still go back on OK.
        QCOMPARE(text(dialog, "Edit_User"), QStringLiteral("taro"));
        // OK writes Login as false but still copies the logoff flag and the kept name and
        // password.
        click(dialog, "BitBtn_Edit_OK");
        QCOMPARE(values.State, EditorState::EditSource);
        QCOMPARE(values.Login, false);
        QCOMPARE(values.Logoff, true);
        QCOMPARE(values.LoginName, std::string("taro"));
        QCOMPARE(values.Password, std::string("secret"));
    }

    void newItemStartsWithTheRuleOff() {
        TransferValues values;
        values.State = EditorState::NewDestination;
        TFrmItemEdit dialog(values, TFrmItemEdit::destinationTitle(), *settings_);
        // A new item has Login false, so the dependent widgets start disabled until the login box
        // is checked.
        QVERIFY(!child<QWidget>(dialog, "CBox2")->isEnabled());
        QVERIFY(!child<QWidget>(dialog, "Edit_User")->isEnabled());
        click(dialog, "CBox1");
        QVERIFY(child<QWidget>(dialog, "CBox2")->isEnabled());
        QVERIFY(child<QWidget>(dialog, "MaskEdit_Pass")->isEnabled());
    }

    void okWritesTheDialogValuesAndKeepsTheEncryption() {
        TransferValues values = filledValues(EditorState::EditSource);
        TFrmItemEdit dialog(values, TFrmItemEdit::sourceTitle(), *settings_);
        child<QLineEdit>(dialog, "Edit_User")->setText(QStringLiteral("hanako"));
        // keyClicks types after the existing text, so the password becomes secret2.
        QTest::keyClicks(child<QLineEdit>(dialog, "MaskEdit_Pass"), QStringLiteral("2"));
        // Clicking the logoff box turns its starting true value off.
        click(dialog, "CBox2");
        click(dialog, "BitBtn_Edit_OK");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(values.State, EditorState::EditSource);
        QCOMPARE(values.Path, std::string("/srv/data/"));
        QCOMPARE(values.Login, true);
        QCOMPARE(values.Logoff, false);
        QCOMPARE(values.LoginName, std::string("hanako"));
        QCOMPARE(values.Password, std::string("secret2"));
        // Encryption has no widgets on the single network page, so its three fields come back
        // exactly as they went in.
        QCOMPARE(values.Encrypt, true);
        QCOMPARE(values.EncryptMode, 7);
        QCOMPARE(values.EncryptKey, std::string("KEY"));
    }

    void okWithoutAPathCancels() {
        TransferValues values;
        values.State = EditorState::NewSource;
        values.LoginName = "before";
        TFrmItemEdit dialog(values, TFrmItemEdit::sourceTitle(), *settings_);
        click(dialog, "CBox1");
        child<QLineEdit>(dialog, "Edit_User")->setText(QStringLiteral("typed"));
        // With the path still empty, OK acts as cancel: the dialog is rejected, the state becomes
        // Cancelled, and the typed name and login box are not written.
        click(dialog, "BitBtn_Edit_OK");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(values.State, EditorState::Cancelled);
        QCOMPARE(values.LoginName, std::string("before"));
        QCOMPARE(values.Login, false);
    }

    void cancelAndClosingChangeNothingButTheState_data() {
        QTest::addColumn<bool>("byClose");
        QTest::newRow("cancel button") << false;
        QTest::newRow("window closed") << true;
    }
    void cancelAndClosingChangeNothingButTheState() {
        QFETCH(bool, byClose);
        TransferValues values = filledValues(EditorState::EditDestination);
        // A copy taken before the dialog opens shows what cancelling must leave untouched.
        const TransferValues before = values;
        TFrmItemEdit dialog(values, TFrmItemEdit::destinationTitle(), *settings_);
        dialog.show();
        click(dialog, "CBox1");
        child<QLineEdit>(dialog, "Edit_User")->setText(QStringLiteral("other"));
        // Closing the window must behave exactly like the cancel button.
        if (byClose) {
            dialog.close();
        } else {
            click(dialog, "BitBtn_Cancel");
        }
        QCOMPARE(values.State, EditorState::Cancelled);
        QCOMPARE(values.Path, before.Path);
        QCOMPARE(values.Login, before.Login);
        QCOMPARE(values.LoginName, before.LoginName);
    }

    // A source folder is shown with a trailing separator and a destination folder without one; the
    // root stays a single / in both modes. The picker's caption also follows the mode.
    void folderButtonAppliesTheTrailingSeparatorRule_data() {
        QTest::addColumn<EditorState>("state");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("caption");
        const QString sourceCaption =
            QStringLiteral("バックアップしたいフォルダを選択してください。");
        const QString destCaption = QStringLiteral("バックアップ先のフォルダを選択してください。");
        QTest::newRow("source folder") << EditorState::NewSource << QStringLiteral("/usr/share")
                                       << QStringLiteral("/usr/share/") << sourceCaption;
        QTest::newRow("source root") << EditorState::EditSource << QStringLiteral("/")
                                     << QStringLiteral("/") << sourceCaption;
        QTest::newRow("destination folder")
            << EditorState::NewDestination << QStringLiteral("/usr/share")
            << QStringLiteral("/usr/share") << destCaption;
        QTest::newRow("destination root") << EditorState::EditDestination << QStringLiteral("/")
                                          << QStringLiteral("/") << destCaption;
    }
    void folderButtonAppliesTheTrailingSeparatorRule() {
        QFETCH(EditorState, state);
        QFETCH(QString, picked);
        QFETCH(QString, shown);
        QFETCH(QString, caption);
        QString seenCaption;
        TSHBrowseForFolderEx::setTestHook([&](const TSHBrowseForFolderEx& picker) {
            seenCaption = picker.Caption();
            // The script highlights /usr and then the row's folder before accepting, so only the
            // last highlight may end up in the field.
            return TSHBrowseForFolderEx::Script{{QStringLiteral("/usr"), picked}, true};
        });
        TransferValues values;
        values.State = state;
        const bool destination =
            state == EditorState::NewDestination || state == EditorState::EditDestination;
        TFrmItemEdit dialog(
            values, destination ? TFrmItemEdit::destinationTitle() : TFrmItemEdit::sourceTitle(),
            *settings_);
        click(dialog, "Spb_Dir_Add");
        QCOMPARE(seenCaption, caption);
        QCOMPARE(text(dialog, "Edit_item_name"), shown);
    }

    void aFolderInsideAMountedShareKeepsItsNetworkName() {
        QTemporaryDir runtime;
        // The old value is kept so it can be put back right after the click, before any comparison
        // can end the test early.
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        // A gvfs mount path for an SMB share, placed under the temporary runtime folder.
        const QString share =
            runtime.filePath(QStringLiteral("gvfs/smb-share:server=nas,share=data"));
        QVERIFY(QDir().mkpath(share + QStringLiteral("/photos")));
        TSHBrowseForFolderEx::setTestHook([&](const TSHBrowseForFolderEx&) {
            return TSHBrowseForFolderEx::Script{{share + QStringLiteral("/photos")}, true};
        });
        TransferValues values;
        values.State = EditorState::NewSource;
        TFrmItemEdit dialog(values, TFrmItemEdit::sourceTitle(), *settings_);
        click(dialog, "Spb_Dir_Add");
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        // The mount path becomes //server/share followed by the rest of the path, plus the
        // trailing separator a source gets.
        QCOMPARE(text(dialog, "Edit_item_name"), QStringLiteral("//nas/data/photos/"));
    }

    void cancelledPickerLeavesThePathAndRemembersTheHighlightedFolder() {
        TransferValues values = filledValues(EditorState::EditSource);
        TFrmItemEdit dialog(values, TFrmItemEdit::sourceTitle(), *settings_);
        QStringList openedAt;
        // Records where each picker opens, then cancels after highlighting /usr/share.
        TSHBrowseForFolderEx::setTestHook([&](const TSHBrowseForFolderEx& picker) {
            openedAt << picker.initialFolder();
            return TSHBrowseForFolderEx::Script{{QStringLiteral("/usr/share")}, false};
        });
        click(dialog, "Spb_Dir_Add");
        // A cancelled pick leaves the path field as it was.
        QCOMPARE(text(dialog, "Edit_item_name"), QStringLiteral("/srv/data/"));
        click(dialog, "Spb_Dir_Add");
        QCOMPARE(openedAt.size(), 2);
        QVERIFY(openedAt[0] != QStringLiteral("/usr/share"));
        // The first picker opens somewhere else; the second opens at the folder highlighted before
        // the cancel.
        QCOMPARE(openedAt[1], QStringLiteral("/usr/share"));
    }

    void newFolderButtonShowsTheCreatedFolder() {
        // Any message box during this test aborts the run, so creating the folder must succeed
        // without a warning or question.
        kasaneru::ui::MessageBox::setTestHook(
            [](kasaneru::MessageKind, const QString& message, bool) -> kasaneru::Answer {
                qFatal("unexpected message %s", qPrintable(message));
            });
        QTemporaryDir root;
        const QString created = root.filePath(QStringLiteral("a/b"));
        TransferValues values = filledValues(EditorState::EditDestination);
        TFrmItemEdit dialog(values, TFrmItemEdit::destinationTitle(), *settings_);
        dialog.show();
        // For a destination the file button opens TFrmNewDir, placed 110 pixels below the editor's
        // frame top-left.
        onNextModal<QDialog>([&](QDialog& newDir) {
            QCOMPARE(newDir.objectName(), QStringLiteral("TFrmNewDir"));
            QCOMPARE(newDir.pos(), dialog.frameGeometry().topLeft() + QPoint(0, 110));
            // The typed path adds two new levels, a and b; after Spb_Mkdir both exist and the
            // field shows the path as typed.
            QTest::keyClicks(child<QLineEdit>(newDir, "EdtNewDir"), created);
            click(newDir, "Spb_Mkdir");
        });
        click(dialog, "Spb_File_Add");
        QCOMPARE(text(dialog, "Edit_item_name"), created);
        QVERIFY(QFileInfo(created).isDir());

        // Cancelled: the path stays.
        onNextModal<QDialog>([](QDialog& newDir) { click(newDir, "Spb_Cancel"); });
        click(dialog, "Spb_File_Add");
        QCOMPARE(text(dialog, "Edit_item_name"), created);
        // The message hook is global, so it is cleared before the test ends.
        kasaneru::ui::MessageBox::setTestHook({});
    }

    void fileButtonOpensTheFileDialogOfTheSettings() {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("note.txt"));
        QFile(file).open(QIODevice::WriteOnly);
        // Inidir gives the file dialog's starting folder, and Mask gives its filters as
        // description and pattern pairs.
        settings_->write(kasaneru::settings::Inidir, folder.path().toStdString());
        settings_->write(kasaneru::settings::Mask, "テキスト|*.txt;*.log|すべて|*.*|");
        TransferValues values;
        values.State = EditorState::NewSource;
        TFrmItemEdit dialog(values, TFrmItemEdit::sourceTitle(), *settings_);
        dialog.show();
        onNextModal<QFileDialog>([&](QFileDialog& files) {
            QCOMPARE(files.windowTitle(), QStringLiteral("バックアップしたいファイルを選択"));
            QCOMPARE(files.labelText(QFileDialog::Accept), QStringLiteral("コピー元に設定"));
            QCOMPARE(files.directory().absolutePath(), QDir(folder.path()).absolutePath());
            // In each pattern list, ; becomes a space and *.* becomes *.
            QCOMPARE(files.nameFilters(), QStringList({QStringLiteral("テキスト (*.txt *.log)"),
                                                       QStringLiteral("すべて (*)")}));
            files.selectFile(file);
            static_cast<QDialog&>(files).accept();
        });
        click(dialog, "Spb_File_Add");
        QCOMPARE(text(dialog, "Edit_item_name"), file);

        onNextModal<QFileDialog>([](QFileDialog& files) { files.reject(); });
        click(dialog, "Spb_File_Add");
        // Rejecting the file dialog leaves the previously chosen file in place.
        QCOMPARE(text(dialog, "Edit_item_name"), file);
    }

    // Text splits at | into description and pattern pairs, and each description is kept exactly as
    // written. Example: "a|*.a|b" gives the single filter "a (*.a)" because b has no pattern, and
    // empty text gives no filters.
    void fileFiltersFromDescriptionAndPatternPairs_data() {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QStringList>("filters");
        QTest::newRow("default") << QStringLiteral("すべてのファイル (*.*)|*.*|")
                                 << QStringList{QStringLiteral("すべてのファイル (*.*) (*)")};
        QTest::newRow("two pairs, no trailing bar")
            << QStringLiteral("画像|*.png;*.jpg|文書|*.doc")
            << QStringList{QStringLiteral("画像 (*.png *.jpg)"), QStringLiteral("文書 (*.doc)")};
        QTest::newRow("odd description left over")
            << QStringLiteral("a|*.a|b") << QStringList{QStringLiteral("a (*.a)")};
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void fileFiltersFromDescriptionAndPatternPairs() {
        QFETCH(QString, pairs);
        QFETCH(QStringList, filters);
        QCOMPARE(kasaneru::ui::qtFileFilters(pairs), filters);
    }

    void helpButtonAsksForTheModesContext() {
        TransferValues values;
        values.State = EditorState::NewDestination;
        TFrmItemEdit dialog(values, TFrmItemEdit::destinationTitle(), *settings_);
        kasaneru::test::RecordingDesktop desktop;
        // Help requests go to the recording desktop while it is installed; it is removed again
        // before the comparison.
        kasaneru::ui::SetDesktopForTest(&desktop);
        click(dialog, "SpbHelp");
        kasaneru::ui::SetDesktopForTest(nullptr);
        // Destination mode asks for help context 10032, the same value helpContext reports for it.
        QCOMPARE(desktop.calls, std::vector<std::string>{"openHelp 10032"});
    }

    // Edit opens the dialog modally at 50 right of and 110 below the main window's frame top-left,
    // and returns whether OK was pressed.
    void editPlacesTheDialogAndReportsTheResult() {
        QWidget mainWindow;
        mainWindow.move(200, 150);
        mainWindow.resize(600, 400);
        mainWindow.show();
        TransferValues values = filledValues(EditorState::EditSource);
        onNextModal<TFrmItemEdit>([&](TFrmItemEdit& dialog) {
            QCOMPARE(dialog.pos(), mainWindow.frameGeometry().topLeft() + QPoint(50, 110));
            click(dialog, "BitBtn_Edit_OK");
        });
        QVERIFY(TFrmItemEdit::Edit(&mainWindow, values, TFrmItemEdit::sourceTitle(), *settings_));
        QCOMPARE(values.State, EditorState::EditSource);

        onNextModal<TFrmItemEdit>([](TFrmItemEdit& dialog) { click(dialog, "BitBtn_Cancel"); });
        QVERIFY(!TFrmItemEdit::Edit(&mainWindow, values, TFrmItemEdit::sourceTitle(), *settings_));
        // Cancelling through Edit returns false and marks the values Cancelled.
        QCOMPARE(values.State, EditorState::Cancelled);
    }

private:
    // Pointers let init build a new directory and store for each test; settingsDir_ is declared
    // first, so it outlives the store that writes into it.
    std::unique_ptr<QTemporaryDir> settingsDir_;
    std::unique_ptr<SettingsStore> settings_;
};

QTEST_MAIN(ItemEditorTest)
#include "item_editor_test.moc"
