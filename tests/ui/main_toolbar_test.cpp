#include <QMainWindow>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/main_actions.h"
#include "ui/main_toolbar.h"
#include "widget_lookup.h"

using kasaneru::test::child;
using kasaneru::ui::MainActions;
using kasaneru::ui::MainToolBar;

// The tool bar inside its band: moved by its grip, floating when dragged out, back in the band
// when its own window goes away.
class MainToolBarTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window_ = std::make_unique<QMainWindow>();
        window_->resize(900, 400);
        auto* central = new QWidget(window_.get());
        auto* layout = new QVBoxLayout(central);
        // The actions belong to the window, as in the program.
        auto* actions = new MainActions(window_.get());
        band_ = new MainToolBar(*actions, central);
        layout->addWidget(band_);
        layout->addStretch();
        window_->setCentralWidget(central);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void gripMovesTheBarSidewaysInsideTheBand() {
        dragGrip(QPoint(60, 0));
        QVERIFY(!band_->floating());
        QCOMPARE(band_->barPosition(), QPoint(60, 0));
        QCOMPARE(bar()->parentWidget(), band_);
    }

    void draggedOutOfTheBandTheBarFloatsAndComesBackWhenItsWindowCloses() {
        band_->moveBar(QPoint(30, 0));
        dragGrip(QPoint(40, 300));
        QVERIFY(band_->floating());
        QVERIFY(bar()->window() != window_.get());
        QVERIFY(bar()->isVisible());
        // The place it goes back to is kept for the window settings.
        QCOMPARE(band_->barPosition(), QPoint(30, 0));

        bar()->window()->close();
        QVERIFY(!band_->floating());
        QCOMPARE(bar()->parentWidget(), band_);
        QCOMPARE(bar()->pos(), QPoint(30, 0));
        QVERIFY(bar()->isVisible());
        QVERIFY(band_->height() >= bar()->height());
    }

    void hidingTheBandTakesAFloatingBarBack() {
        band_->floatBar(QPoint(100, 100));
        QVERIFY(band_->floating());
        band_->hide();
        QVERIFY(!band_->floating());
        QCOMPARE(bar()->parentWidget(), band_);
        band_->show();
        QVERIFY(bar()->isVisible());
    }

private:
    QToolBar* bar() const { return child<QToolBar>(*window_, "TBar1"); }

    // Presses the grip, moves the pointer by `by` in steps and lets go.
    void dragGrip(QPoint by) {
        auto* grip = band_->findChild<QWidget*>(QStringLiteral("TBar1Grip"));
        QVERIFY(grip != nullptr);
        const QPoint start(grip->width() / 2, grip->height() / 2);
        const QPoint startOnScreen = grip->mapToGlobal(start);
        QTest::mousePress(grip, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = startOnScreen + by * step / 4;
            QMouseEvent move(QEvent::MouseMove, grip->mapFromGlobal(at), at, Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(grip, &move);
        }
        QTest::mouseRelease(grip, Qt::LeftButton);
    }

    std::unique_ptr<QMainWindow> window_;
    MainToolBar* band_ = nullptr;
};

QTEST_MAIN(MainToolBarTest)
#include "main_toolbar_test.moc"
