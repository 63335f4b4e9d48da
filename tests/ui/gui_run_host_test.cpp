/*
 * Tests the GUI side of a run: the deletion question box, and the GuiRunHost that the main window
 * hands out through runHost(). Each host call is checked by reading the named child widget it
 * should change, on a TFrmMain built inside a WindowTestHome. WindowTestHome also records the
 * messages shown. The deletion test answers the modal box from a zero-delay timer, which fires
 * inside AskDeletion's modal loop.
 */
#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "ui/deletion_question.h"
#include "ui/destination_list_view.h"
#include "ui/gui_run_host.h"
#include "ui/log_pane.h"
#include "ui/main_tray.h"
#include "ui/main_window.h"
#include "ui/status_panels.h"
#include "widget_lookup.h"
#include "window_test_home.h"

using kasaneru::DeleteAnswer;
using kasaneru::test::child;
using kasaneru::test::WindowTestHome;
using kasaneru::ui::AskDeletion;
using kasaneru::ui::TFrmMain;

// Lets the data rows carry the expected answer.
Q_DECLARE_METATYPE(DeleteAnswer)

namespace {

// Folder every TFrmMain here is built with, fixed at build time by KASANERU_STANDIN_DIR.
const QString kStandIn = QStringLiteral(KASANERU_STANDIN_DIR);

}  // namespace

class GuiRunHostTest : public QObject {
    Q_OBJECT

private slots:
    void deletionQuestionButtons_data();
    void deletionQuestionButtons();
    void progressAndPanelsFollowTheRun();
    void paneLinesTitleAndCaption();
};

// Each row names the button label to click and the answer AskDeletion must return; an empty label
// matches no button, so the box is rejected.
void GuiRunHostTest::deletionQuestionButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<DeleteAnswer>("answer");
    QTest::newRow("yes") << "はい(&Y)" << DeleteAnswer::Yes;
    QTest::newRow("no") << "いいえ(&N)" << DeleteAnswer::No;
    QTest::newRow("stop") << "中止" << DeleteAnswer::Abort;
    QTest::newRow("yes to all") << "すべてはい" << DeleteAnswer::YesToAll;
    // Closing the box without a button counts as No.
    QTest::newRow("closed") << "" << DeleteAnswer::No;
}

void GuiRunHostTest::deletionQuestionButtons() {
    QFETCH(QString, button);
    QFETCH(DeleteAnswer, answer);
    QWidget window;
    window.setGeometry(100, 80, 800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList buttons;
    QPoint placedAt;
    QString text;
    // Runs once the box's modal loop is active: records the box's text, position and button
    // labels, then clicks the row's button or rejects the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            qFatal("no question");
        }
        text = box->text();
        placedAt = box->pos();
        QPushButton* chosen = nullptr;
        for (QAbstractButton* each : box->buttons()) {
            buttons << each->text();
            if (each->text() == button) {
                chosen = qobject_cast<QPushButton*>(each);
            }
        }
        if (chosen != nullptr) {
            chosen->click();
        } else {
            box->reject();
        }
    });
    const DeleteAnswer got = AskDeletion(&window, QStringLiteral("/b/x.txt を削除しますか?"));
    QCOMPARE(got, answer);
    QCOMPARE(text, QStringLiteral("/b/x.txt を削除しますか?"));
    // Both lists are sorted so only the set of labels is compared, not their order in the box.
    buttons.sort();
    QStringList expected = {"はい(&Y)", "いいえ(&N)", "中止", "すべてはい"};
    expected.sort();
    QCOMPARE(buttons, expected);
    const QRect frame = window.frameGeometry();
    // The box's top-left sits a quarter of the frame's width and a third of its height inside the
    // window frame; for an 800 by 600 frame that is 200 right and 200 down.
    QCOMPARE(placedAt, QPoint(frame.left() + frame.width() / 4, frame.top() + frame.height() / 3));
}

void GuiRunHostTest::progressAndPanelsFollowTheRun() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    kasaneru::ui::GuiRunHost& host = window.runHost();
    // Overall and per-file progress are separate bars, found by their object names.
    auto* overall = child<QProgressBar>(window, "ProgressBar1");
    auto* file = child<QProgressBar>(window, "PBar_fsize");

    // setOverallProgress takes the position first and the maximum second.
    host.setOverallProgress(30, 120);
    QCOMPARE(overall->maximum(), 120);
    QCOMPARE(overall->value(), 30);
    // A run without files shows an empty bar, not the busy animation of a bar without range.
    host.setOverallProgress(0, 0);
    QVERIFY(overall->maximum() > overall->minimum());
    QCOMPARE(overall->value(), 0);
    host.setFileProgress(45);
    QCOMPARE(file->value(), 45);
    host.setProgressText("25.00%");
    QCOMPARE(child<kasaneru::ui::StatusPanels>(window, "StatusBar1")
                 ->panelText(kasaneru::ui::StatusPanels::Percentage),
             QStringLiteral("25.00%"));
    // The tray image index is passed straight through to the tray.
    host.setTrayImage(1);
    QCOMPARE(window.findChild<kasaneru::ui::MainTray*>()->image(), 1);
}

void GuiRunHostTest::paneLinesTitleAndCaption() {
    WindowTestHome home;
    TFrmMain window(kStandIn);
    kasaneru::ui::GuiRunHost& host = window.runHost();
    auto* log = child<kasaneru::ui::LogPane>(window, "RichEdit1");
    host.appendPaneLine("一行目");
    host.appendPaneLine("二行目");
    // Each appended text becomes one pane line, in order; clearPane then empties the pane before
    // the third line.
    QCOMPARE(log->lines(), QStringList({"一行目", "二行目"}));
    host.clearPane();
    host.appendPaneLine("三行目");
    QCOMPARE(log->lines(), QStringList({"三行目"}));

    host.setWindowTitle("Kasaneru - バックアップパターン(週末)");
    QCOMPARE(window.windowTitle(), QStringLiteral("Kasaneru - バックアップパターン(週末)"));
    // The host hands the title back as std::string, while the window holds it as QString.
    QCOMPARE(host.windowTitle(), std::string("Kasaneru - バックアップパターン(週末)"));
    host.setDestinationCaption("処理中");
    QCOMPARE(child<kasaneru::ui::DestinationListView>(window, "ListView_sub")->captionText(),
             QStringLiteral("処理中"));

    // Unexpected errors go through the message path that WindowTestHome records, with the Error
    // kind.
    host.showUnexpectedError("書き込めません");
    QCOMPARE(home.shownTexts(), QStringList({"書き込めません"}));
    QCOMPARE(home.shown.front().kind, kasaneru::MessageKind::Error);
}

QTEST_MAIN(GuiRunHostTest)
#include "gui_run_host_test.moc"
