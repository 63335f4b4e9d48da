/*
 * Checks that the window's tool commands open their dialogs modally, and that cancelling the
 * backup wizard changes nothing. Each case builds a fresh window under a WindowTestHome, shows it,
 * then arms a zero-delay timer before triggering an action. The dialog's modal loop blocks inside
 * trigger(), so that loop runs the timer callback, which inspects the active modal dialog and
 * rejects it so trigger() can return. The values the callback records are compared only after
 * that.
 */
#include <QAction>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "window_test_home.h"

using kasaneru::test::WindowTestHome;
using kasaneru::ui::TFrmMain;

namespace {

const QString kStandIn = QStringLiteral(KASANERU_STANDIN_DIR);

}  // namespace

// Each tool command of the window opens its dialog modally, placed against the window.
class ToolDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row names an action, the object name of the dialog it should open, and that dialog's
    // expected top-left relative to the top-left of the window frame.
    void commandsOpenTheirDialogs_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("options") << "Action_option" << "TFrmOption" << QPoint(25, 20);
        QTest::newRow("setup") << "Action_setup" << "TFrmSetup" << QPoint(150, 100);
        QTest::newRow("size") << "Action_filesize_kakunin" << "TFrmSize" << QPoint(100, 20);
        QTest::newRow("about") << "Action_version" << "TAboutBox" << QPoint(150, 80);
    }
    void commandsOpenTheirDialogs() {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        QFETCH(QPoint, offset);
        WindowTestHome home;
        TFrmMain window(kStandIn);
        window.FormCreate({});
        window.move(40, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QString opened;
        QPoint at;
        bool modal = false;
        // A null modal widget leaves opened empty, so the comparison below fails instead of the
        // test crashing.
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (shown != nullptr) {
                opened = shown->objectName();
                // Offset from the frame corner: with the window moved to (40, 30), the options row
                // expects the dialog at (65, 50).
                at = shown->pos() - window.frameGeometry().topLeft();
                modal = shown->isModal();
                shown->reject();
            }
        });
        window.actions()[action.toLatin1().constData()]->trigger();
        QCOMPARE(opened, dialog);
        QVERIFY(modal);
        QCOMPARE(at, offset);
    }

    void wizardCancelledLeavesThePatternAlone() {
        WindowTestHome home;
        home.writePattern(home.defaultPatternPath(), {home.dir / "src/"}, home.dir / "dst");
        TFrmMain window(kStandIn);
        window.FormCreate({});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto sourcesBefore = window.pattern().Sources.size();

        QString opened;
        QTimer::singleShot(0, [&] {
            if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = shown->objectName();
                shown->reject();
            }
        });
        window.actions()["Action_backup_wiz"]->trigger();
        QCOMPARE(opened, QStringLiteral("TFrmWiz"));
        // Cancelling must neither change the number of sources read from the written pattern nor
        // enable saving.
        QCOMPARE(window.pattern().Sources.size(), sourcesBefore);
        QVERIFY(!window.pattern().SaveCommandEnabled);
        QVERIFY(!window.isMinimized());
    }
};

QTEST_MAIN(ToolDialogsTest)
#include "tool_dialogs_test.moc"
