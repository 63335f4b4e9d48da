/*
 * Tests the new-folder dialog TFrmNewDir by finding its child widgets by object name and clicking
 * them. The tests cover its captions, creating nested folders, refusing with a warning, filling
 * the path from the folder picker, and the static Create entry point. In init, a MessageBox test
 * hook records each message into messages_ and answers Yes, so no real box blocks a test. cleanup
 * removes that hook and the picker hook, so no script leaks into the next test. Create runs its
 * own modal loop, so its test queues the clicks on a zero-delay timer before calling it.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "ui/folder_picker.h"
#include "ui/message_box.h"
#include "ui/new_dir_dialog.h"
#include "widget_lookup.h"

using kasaneru::Answer;
using kasaneru::MessageKind;
using kasaneru::test::child;
using kasaneru::test::click;
using kasaneru::ui::TFrmNewDir;
using kasaneru::ui::TSHBrowseForFolderEx;

namespace {

// The path field is found by its object name, so a renamed field breaks every test that types a
// path.
QLineEdit* pathEdit(QWidget& dialog) {
    return child<QLineEdit>(dialog, "EdtNewDir");
}

}  // namespace

class NewDirDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        messages_.clear();
        // Every message goes into messages_ as a pair of kind and text, and the third argument is
        // ignored. Answering Yes means any question the dialog asks is accepted, not left waiting.
        kasaneru::ui::MessageBox::setTestHook([this](MessageKind kind, const QString& text, bool) {
            messages_ << qMakePair(kind, text);
            return Answer::Yes;
        });
    }
    void cleanup() {
        // An empty hook removes the recorder. The picker hook is cleared too, because only some
        // tests install one.
        kasaneru::ui::MessageBox::setTestHook({});
        TSHBrowseForFolderEx::setTestHook({});
    }

    void controlsAndCaptions() {
        TFrmNewDir dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("TFrmNewDir"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("新規フォルダ作成"));
        QCOMPARE(child<QLabel>(dialog, "Label1")->text(),
                 QStringLiteral("新規フォルダ名をフルパスで入力してください。"));
        QCOMPARE(child<QAbstractButton>(dialog, "Spb_Mkdir")->text(),
                 QStringLiteral("フォルダ作成"));
        QCOMPARE(child<QAbstractButton>(dialog, "Spb_Cancel")->text(),
                 QStringLiteral("キャンセル"));
        QVERIFY(child<QAbstractButton>(dialog, "Spb_After") != nullptr);
        QCOMPARE(pathEdit(dialog)->text(), QString());
        QCOMPARE(dialog.folderPicker().Caption(), QStringLiteral("新規フォルダ作成支援"));
    }

    // The typed path has three missing levels under a fresh temporary root. One click on Spb_Mkdir
    // must create all of them, not only the last.
    void createsEveryMissingLevel() {
        QTemporaryDir root;
        const QString typed = root.path() + QStringLiteral("/A/B/C");
        TFrmNewDir dialog;
        // The dialog is shown first so that the later isVisible check proves that accepting hid
        // it.
        dialog.show();
        QTest::keyClicks(pathEdit(dialog), typed);
        click(dialog, "Spb_Mkdir");
        // An empty message list means creation went through without any warning on the way.
        QVERIFY(messages_.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QVERIFY(QFileInfo(typed).isDir());
        QCOMPARE(dialog.createdFolder(), typed);
    }

    // Each row gives a path relative to the temporary root and the warning it must raise. A
    // trailing separator still counts as an existing folder. A path below a regular file, or the
    // file's own name, counts as a failed creation. The empty row types nothing, so the field
    // stays empty.
    void refusals_data() {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("message");
        const QString exists = QStringLiteral("ディレクトリはすでに存在しています。");
        const QString failed = QStringLiteral("ディレクトリ作成に失敗しました。");
        QTest::newRow("existing folder") << QStringLiteral("existing") << exists;
        QTest::newRow("existing folder with separator") << QStringLiteral("existing/") << exists;
        QTest::newRow("below a file") << QStringLiteral("file/sub") << failed;
        QTest::newRow("a file's name") << QStringLiteral("file") << failed;
        QTest::newRow("no path") << QString() << failed;
    }
    void refusals() {
        QFETCH(QString, relative);
        QFETCH(QString, message);
        QTemporaryDir root;
        // Each row starts from a root that holds one folder named existing and one empty regular
        // file named file. Opening the file WriteOnly creates it, and the temporary QFile closes
        // it at once.
        QDir(root.path()).mkdir(QStringLiteral("existing"));
        QFile(root.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
        TFrmNewDir dialog;
        dialog.show();
        // The no-path row skips typing, so the click meets an empty field.
        if (!relative.isEmpty()) {
            QTest::keyClicks(pathEdit(dialog), root.path() + u'/' + relative);
        }
        click(dialog, "Spb_Mkdir");
        // A refusal raises exactly one warning, keeps the dialog open and records no created
        // folder.
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].first, MessageKind::Warning);
        QCOMPARE(messages_[0].second, message);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.createdFolder(), QString());
    }

    // A picked folder is shown with a trailing separator, but the root "/" already ends in one and
    // is left as it is.
    void pickerFillsThePathWithItsSeparator_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("root stays") << QStringLiteral("/") << QStringLiteral("/");
        QTest::newRow("folder gets a separator")
            << QStringLiteral("/usr/share") << QStringLiteral("/usr/share/");
    }
    void pickerFillsThePathWithItsSeparator() {
        QFETCH(QString, picked);
        QFETCH(QString, shown);
        QString caption;
        // The picker hook records the caption the dialog gave it. The Script lists the paths the
        // picker passes through, the last being the pick, and whether the choice is confirmed.
        TSHBrowseForFolderEx::setTestHook([&](const TSHBrowseForFolderEx& picker) {
            caption = picker.Caption();
            return TSHBrowseForFolderEx::Script{{QStringLiteral("/usr"), picked}, true};
        });
        TFrmNewDir dialog;
        click(dialog, "Spb_After");
        // The picker opened from Spb_After carries its own caption, not the one read from
        // folderPicker in controlsAndCaptions.
        QCOMPARE(caption, QStringLiteral("新規フォルダ入力支援"));
        QCOMPARE(pathEdit(dialog)->text(), shown);
        QCOMPARE(dialog.LastPickedPath(), picked);
    }

    void cancelledPickerKeepsThePath() {
        // An unconfirmed Script stands for a cancelled picker. The path it last passed through is
        // still kept in LastPickedPath, as the last check shows.
        TSHBrowseForFolderEx::setTestHook([](const TSHBrowseForFolderEx&) {
            return TSHBrowseForFolderEx::Script{{QStringLiteral("/usr")}, false};
        });
        TFrmNewDir dialog;
        QTest::keyClicks(pathEdit(dialog), QStringLiteral("/typed"));
        click(dialog, "Spb_After");
        QCOMPARE(pathEdit(dialog)->text(), QStringLiteral("/typed"));
        QCOMPARE(dialog.LastPickedPath(), QStringLiteral("/usr"));
    }

    void createReturnsTheNewFolderOrTheCurrentPath() {
        QTemporaryDir root;
        const QString typed = root.path() + QStringLiteral("/new");
        QWidget owner;
        owner.show();
        const QPoint where(120, 90);
        QPoint shownAt;
        // Each call queues one zero-delay callback, which runs only once Create has started its
        // modal loop. The callback finds the dialog as the active modal widget, records where it
        // stands, then creates a folder or cancels. The final close runs only if the QPointer
        // still holds a visible dialog, so the loop ends either way.
        auto answer = [&](bool create) {
            QTimer::singleShot(0, [&, create] {
                QPointer<QWidget> dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                shownAt = dialog->pos();
                if (create) {
                    QTest::keyClicks(pathEdit(*dialog), typed);
                    click(*dialog, "Spb_Mkdir");
                } else {
                    click(*dialog, "Spb_Cancel");
                }
                if (dialog && dialog->isVisible()) {
                    dialog->close();
                }
            });
        };
        answer(false);
        // Cancelling returns the current path passed in, unchanged.
        QCOMPARE(TFrmNewDir::Create(&owner, where, QStringLiteral("/before")),
                 QStringLiteral("/before"));
        // The dialog is placed at the point given to Create.
        QCOMPARE(shownAt, where);
        answer(true);
        // This time the typed folder is both returned and created on disk.
        QCOMPARE(TFrmNewDir::Create(&owner, where, QStringLiteral("/before")), typed);
        QVERIFY(QFileInfo(typed).isDir());
    }

private:
    // messages_ is cleared in init and filled only by the hook, in the order the messages were
    // raised.
    QList<QPair<MessageKind, QString>> messages_;
};

QTEST_MAIN(NewDirDialogTest)
#include "new_dir_dialog_test.moc"
