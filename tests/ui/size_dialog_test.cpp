/*
 * Drives the size-check dialog TFrmSize through its buttons and reads its labels back, covering
 * the start texts, the totals and verdicts of a check, cancelling or closing while a walk runs, a
 * settings flag of the wrong type, and how Open places the dialog beside a main window. Each test
 * gets a fresh temporary directory and a settings store inside it, so files and the FileSizeH flag
 * written by one test never reach another. The tests expect a check to have finished by the time
 * the click on BitFileSize returns. Anything that must happen during the walk is queued with a
 * zero-delay timer before that click, so it runs only when the walk processes events. Results are
 * read through child lookups by object name and through the dialog's check() object.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/backup_pattern.h"
#include "core/settings_store.h"
#include "engine/size_check.h"
#include "support/temp_dir.h"
#include "ui/size_dialog.h"
#include "widget_lookup.h"
#include "window_test_home.h"

using kasaneru::BackupPattern;
using kasaneru::DestinationItem;
using kasaneru::SettingsStore;
using kasaneru::SourceItem;
using kasaneru::test::child;
using kasaneru::test::click;
using kasaneru::test::TempDir;
using kasaneru::ui::TFrmSize;

namespace {

// Finds the label among the dialog's children by object name and returns its current text, so the
// assertions compare what the user would read.
QString labelText(QWidget& parent, const char* name) {
    return child<QLabel>(parent, name)->text();
}

// A source row with only a path and a tick; passing false makes an unticked row, which a check
// must leave out of every total.
SourceItem row(const std::string& path, bool enabled = true) {
    SourceItem item;
    item.Path = path;
    item.Enabled = enabled;
    return item;
}

// Runs `action` once the walk of a check lets events through (never after the dialog is gone).
void duringTheWalk(QObject* dialog, std::function<void()> action) {
    // The dialog is the timer's context object, so Qt drops the call if the dialog is destroyed
    // first; a zero delay means it runs at the next point where events are processed, which inside
    // a check is the walk.
    QTimer::singleShot(0, dialog, std::move(action));
}

}  // namespace

// Each slot builds its own dialog on the stack from the per-test directory and settings, so no
// dialog outlives its test.
class SizeDialogTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every test function, and for data-driven tests before every row, so
    // each run starts with an empty directory and settings file.
    void init() {
        dir_ = std::make_unique<TempDir>();
        settings_ = std::make_unique<SettingsStore>(*dir_ / "settings.reg");
    }

    void controlsAndStartTexts() {
        BackupPattern pattern;
        TFrmSize dialog(pattern, *settings_);
        // The object name and title are checked because other code can look the dialog up by them.
        QCOMPARE(dialog.objectName(), QStringLiteral("TFrmSize"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("バックアップ元容量確認"));

        const std::pair<const char*, const char*> groups[] = {
            {"GroupBox1", "バックアップ元容量確認"},
            {"GroupBox2", "バックアップ先容量確認"},
            {"GroupBox3", "進行状況＆分析結果"},
        };
        for (const auto& [name, title] : groups) {
            QCOMPARE(child<QGroupBox>(dialog, name)->title(), QString::fromUtf8(title));
        }
        // The count, size and free-space labels start at zero, and the verdict label Label15
        // starts empty until a check has run.
        const std::pair<const char*, const char*> labels[] = {
            {"Label1", "ファイルの総数"},
            {"Label4", "0 個"},
            {"Label2", "フォルダの総数"},
            {"Label5", "0 個"},
            {"Label13", "ファイルの総サイズ(Byte)"},
            {"Label14", "0B"},
            {"Label3", "ファイルの総サイズ(KB)"},
            {"Label6", "0 KB"},
            {"Label11", "ファイルの総サイズ(MB)"},
            {"Label7", "約 0 MB"},
            {"Label10", "バックアップ先の空き容量"},
            {"Label9", "約 0MB"},
            {"Label15", ""},
            {"Label8", "ここに、現在処理中のフォルダが表示されます。"},
            {"Label12", "ここに分析結果が表示されます。(注）あまりあてになりません。"},
        };
        for (const auto& [name, text] : labels) {
            QCOMPARE(labelText(dialog, name), QString::fromUtf8(text));
        }
        const std::pair<const char*, const char*> buttons[] = {
            {"BitFileSize", "ファイルサイズ確認"},
            {"BtnSizeCancel", "確認キャンセル"},
            {"BitOk", "OK"},
        };
        for (const auto& [name, text] : buttons) {
            QCOMPARE(child<QAbstractButton>(dialog, name)->text(), QString::fromUtf8(text));
        }
        // The groups are stacked from the top.
        dialog.show();
        // show() comes first so that the layout has given the groups real positions; before that
        // their y values would not reflect the stacking.
        QVERIFY(child<QWidget>(dialog, "GroupBox1")->y() <
                child<QWidget>(dialog, "GroupBox2")->y());
        QVERIFY(child<QWidget>(dialog, "GroupBox2")->y() <
                child<QWidget>(dialog, "GroupBox3")->y());
    }

    void checkShowsTotalsJudgementAndVerdict_data() {
        QTest::addColumn<bool>("fastDisplay");
        QTest::newRow("fast display") << true;
        QTest::newRow("per-file display") << false;
    }
    void checkShowsTotalsJudgementAndVerdict() {
        // The FileSizeH setting decides whether the check uses the fast display; both rows must
        // end with the same totals, so only the display mode may differ.
        QFETCH(bool, fastDisplay);
        settings_->write(kasaneru::settings::FileSizeH, fastDisplay);

        // Worked totals: a.txt 1000 + Sub/b.txt 2000 + single.txt 100 = 3100 bytes in 3 files,
        // with Sub as the one folder; the 4000 bytes under Unticked must not appear.
        dir_->writeFile("Data/a.txt", std::string(1000, 'a'));
        dir_->writeFile("Data/Sub/b.txt", std::string(2000, 'b'));
        dir_->writeFile("Unticked/c.txt", std::string(4000, 'c'));
        const std::string single = dir_->writeFile("single.txt", std::string(100, 's'));
        BackupPattern pattern;
        // Folder rows end in a slash, the middle row is unticked, and the file row is added on its
        // own to show that single files count too.
        pattern.Sources = {row(*dir_ / "Data/"), row(*dir_ / "Unticked/", false), row(single)};
        DestinationItem destination;
        destination.Path = *dir_ / "Backup";
        pattern.DestinationRows = {destination};

        TFrmSize dialog(pattern, *settings_);
        dialog.show();
        click(dialog, "BitFileSize");

        QCOMPARE(dialog.check().FastDisplay(), fastDisplay);
        QCOMPARE(labelText(dialog, "Label4"), QStringLiteral("3 個"));
        QCOMPARE(labelText(dialog, "Label5"), QStringLiteral("1 個"));
        QCOMPARE(labelText(dialog, "Label14"), QStringLiteral("3100B"));
        QCOMPARE(labelText(dialog, "Label6"), QStringLiteral("3 KB"));  // 3100 / 1024, truncated
        // 3100 bytes is well under one megabyte, so the MB label stays at 0, and the verdict in
        // Label12 is the one for a very small total.
        QCOMPARE(labelText(dialog, "Label7"), QStringLiteral("約 0 MB"));
        QCOMPARE(labelText(dialog, "Label8"), QStringLiteral("容量計算終了"));
        QCOMPARE(labelText(dialog, "Label12"),
                 QStringLiteral("これなら、フロッピーにもはいるかな。"));
        // The destination folder lies on the temporary directory's file system, so it reports some
        // free space; Label9 must show exactly the text the shared formatter gives for that
        // number.
        QVERIFY(dialog.check().DestinationFreeMB() > 0);
        QCOMPARE(labelText(dialog, "Label9"), QString::fromStdString(kasaneru::DestinationFreeText(
                                                  dialog.check().DestinationFreeMB())));
        // With 0 MB to copy and free space above zero, the verdict is that the backup fits; the
        // button is enabled again once the check ends.
        QCOMPARE(labelText(dialog, "Label15"), QStringLiteral("バックアップＯＫ！！"));
        QVERIFY(child<QWidget>(dialog, "BitFileSize")->isEnabled());

        // A second check starts from zero.
        click(dialog, "BitFileSize");
        // If totals carried over from the first check these would read 6 files and 2 folders, so
        // the same 3 and 1 prove that each check starts from zero.
        QCOMPARE(labelText(dialog, "Label4"), QStringLiteral("3 個"));
        QCOMPARE(labelText(dialog, "Label5"), QStringLiteral("1 個"));
    }

    void aFlagOfTheWrongTypeStopsTheOpening() {
        // As every reader of the settings: the error reaches the error box and no dialog opens.
        settings_->writeRaw("Settings", "FileSizeH", 1);
        try {
            // The constructor reads FileSizeH and must throw SettingsError before a dialog exists;
            // reaching the next line means it did not.
            TFrmSize dialog(BackupPattern{}, *settings_);
            QFAIL("the dialog was made");
        } catch (const kasaneru::SettingsError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("'FileSizeH' のデータ型が不正です"));
        }
    }

    void withoutDestinationOnlyASmallTotalPasses() {
        // With no destination row the free space stays at zero, so even a 3 MB total fails the
        // space verdict.
        const std::string file = dir_->writeFile("big.bin");
        // truncate extends the file to 3 * 1024 * 1024 = 3145728 bytes, which the MB label shows
        // as about 3; the analysis text in Label12 is the one for a larger total.
        QCOMPARE(truncate(file.c_str(), 3 * 1024 * 1024), 0);
        BackupPattern pattern;
        pattern.Sources = {row(file)};
        TFrmSize dialog(pattern, *settings_);
        dialog.show();
        click(dialog, "BitFileSize");
        QCOMPARE(labelText(dialog, "Label9"), QStringLiteral("約 0MB"));
        QCOMPARE(labelText(dialog, "Label7"), QStringLiteral("約 3 MB"));
        QCOMPARE(labelText(dialog, "Label15"), QStringLiteral("空き容量がたりません。"));
        QCOMPARE(labelText(dialog, "Label12"),
                 QStringLiteral("ハードディスクに、バックアップしても安心だね"));
    }

    void cancelButtonStopsTheWalk() {
        // Folders only at the top: the first one met is where the cancel comes in.
        dir_->writeFile("Data/A/a.txt", std::string(100, 'a'));
        dir_->writeFile("Data/B/b.txt", std::string(100, 'b'));
        dir_->writeFile("Data/C/c.txt", std::string(100, 'c'));
        const std::string single = dir_->writeFile("single.txt", std::string(50, 's'));
        BackupPattern pattern;
        pattern.Sources = {row(*dir_ / "Data/"), row(single)};

        TFrmSize dialog(pattern, *settings_);
        dialog.show();
        // The queued action runs inside the walk: it notes whether the start button was disabled
        // at that moment, then clicks cancel.
        bool disabledDuringTheWalk = false;
        duringTheWalk(&dialog, [&] {
            disabledDuringTheWalk = !child<QWidget>(dialog, "BitFileSize")->isEnabled();
            click(dialog, "BtnSizeCancel");
        });
        click(dialog, "BitFileSize");

        QVERIFY(disabledDuringTheWalk);
        QVERIFY(dialog.check().Cancelled());
        QCOMPARE(labelText(dialog, "Label8"), QStringLiteral("確認をキャンセルしました"));
        // The walk stops at the first folder, so Data's files are not counted, yet the single file
        // row is still counted with its 50 bytes; the dialog stays open after a cancel.
        QCOMPARE(labelText(dialog, "Label5"), QStringLiteral("1 個"));
        QCOMPARE(labelText(dialog, "Label4"), QStringLiteral("1 個"));  // the single file
        QCOMPARE(labelText(dialog, "Label14"), QStringLiteral("50B"));
        QVERIFY(dialog.isVisible());
    }

    void longFolderPathsKeepTheirEnd() {
        // Two 60-character folder names plus End make a path too wide for Label8, so the label
        // must elide it while keeping the end visible.
        const std::string deep = std::string(60, 'x') + "/" + std::string(60, 'y') + "/End/";
        dir_->writeFile("Data/" + deep + "Last/z.txt", "z");
        BackupPattern pattern;
        pattern.Sources = {row(*dir_ / "Data/")};

        TFrmSize dialog(pattern, *settings_);
        dialog.show();
        QStringList shown;
        QLabel* label = child<QLabel>(dialog, "Label8");
        // Every folder of the chain lets events through; record what the label showed.
        std::function<void()> record = [&] {
            // Only changes are recorded, since the label can stay the same over several event
            // points within one folder.
            if (shown.isEmpty() || shown.back() != label->text()) {
                shown << label->text();
            }
            // Rescheduling only while the check runs samples every event point of the walk and
            // stops the timer chain once the check ends.
            if (dialog.check().Running()) {
                duringTheWalk(&dialog, record);
            }
        };
        duringTheWalk(&dialog, record);
        click(dialog, "BitFileSize");

        // The chain of folders gives four distinct label texts, and the last one is the End
        // folder.
        QCOMPARE(shown.size(), 4);
        const QString full =
            QString::fromStdString(*dir_ / ("Data/" + deep)) + QStringLiteral("を計算中");
        const QString last = shown.back();
        QVERIFY2(last.endsWith(QStringLiteral("/End/を計算中")), qPrintable(last));
        // U+2026 at the start means the label cut the path on the left; the remaining text must be
        // the tail of the full text and fit the label's content width.
        QVERIFY2(last.startsWith(QChar(0x2026)), qPrintable(last));
        QVERIFY(full.endsWith(last.mid(1)));
        QVERIFY(label->fontMetrics().horizontalAdvance(last) <= label->contentsRect().width());
    }

    void closingDuringACheckWaitsForTheWalkToStop() {
        dir_->writeFile("Data/A/a.txt", "a");
        dir_->writeFile("Data/B/b.txt", "b");
        BackupPattern pattern;
        pattern.Sources = {row(*dir_ / "Data/")};

        TFrmSize dialog(pattern, *settings_);
        dialog.show();
        bool visibleAfterOk = false;
        duringTheWalk(&dialog, [&] {
            // OK is clicked mid-walk; the dialog must still be visible right after, because
            // closing waits until the walk has stopped.
            click(dialog, "BitOk");
            visibleAfterOk = dialog.isVisible();
        });
        click(dialog, "BitFileSize");

        QVERIFY(visibleAfterOk);
        // Once the click on BitFileSize returns, the walk was cancelled by the close, the dialog
        // is hidden and its result is Accepted.
        QVERIFY(dialog.check().Cancelled());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void openPlacesTheDialogBesideTheMainWindow() {
        // WindowTestHome supplies the settings that Open reads; FileSizeH false selects the
        // per-file display, which the check inside must report.
        kasaneru::test::WindowTestHome home;
        home.settings().write(kasaneru::settings::FileSizeH, false);
        QWidget mainWindow;
        mainWindow.move(200, 150);
        mainWindow.resize(600, 400);
        mainWindow.show();
        BackupPattern pattern;
        pattern.Sources = {row(home.dir.writeFile("one.txt", "1"))};

        bool seen = false;
        // Open shows the dialog modally and blocks, so the assertions run from a timer that fires
        // inside its event loop and finds the dialog as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFrmSize*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            // The guard tracks the dialog through the OK click, since closing it may end or
            // destroy it.
            QPointer<TFrmSize> guard(dialog);
            seen = true;
            // The dialog is placed 100 pixels right and 20 pixels below the top-left of the main
            // window's frame.
            QCOMPARE(dialog->pos(), mainWindow.frameGeometry().topLeft() + QPoint(100, 20));
            QVERIFY(dialog->isModal());
            // The user's settings: the per-file display.
            QVERIFY(!dialog->check().FastDisplay());
            click(*dialog, "BitFileSize");
            QCOMPARE(labelText(*dialog, "Label4"), QStringLiteral("1 個"));
            click(*dialog, "BitOk");
            // If the dialog is still showing it is rejected, so Open returns and the test cannot
            // hang.
            if (guard && guard->isVisible()) {
                guard->reject();
            }
        });
        TFrmSize::Open(&mainWindow, pattern);
        // seen proves the timer body ran before Open returned.
        QVERIFY(seen);
    }

private:
    // Both are rebuilt in init, and the store writes its file inside the temporary directory.
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<SettingsStore> settings_;
};

QTEST_MAIN(SizeDialogTest)
#include "size_dialog_test.moc"
