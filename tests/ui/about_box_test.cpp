/*
 * Qt tests for the about box. They check that its labels show the version and memory facts passed
 * in, with fallback texts when those are empty, and that the library version is read from a
 * library in a given folder. They check that Open shows a modal box offset from the main window
 * that OK closes, and that clicking the address label asks the desktop to open the maker's page.
 * They also check that the box ends fully opaque after each showing. cleanup clears the desktop
 * hook after every test, so a RecordingDesktop installed by one test cannot receive calls from
 * later ones.
 */
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>
#include <QtTest>

#include "support/recording_desktop.h"
#include "support/temp_dir.h"
#include "ui/about_box.h"
#include "ui/desktop.h"
#include "widget_lookup.h"

using kasaneru::test::child;
using kasaneru::test::onNextModal;
using kasaneru::test::RecordingDesktop;
using kasaneru::test::TempDir;
using kasaneru::ui::AboutFacts;
using kasaneru::ui::TAboutBox;

namespace {

const QString kStandIn = QStringLiteral(KASANERU_STANDIN_DIR);

// A QLabel of that name is tried first; otherwise the name is taken as a button's.
QString text(QWidget& parent, const char* name) {
    if (auto* label = parent.findChild<QLabel*>(QString::fromLatin1(name))) {
        return label->text();
    }
    return child<QAbstractButton>(parent, name)->text();
}

// "物理メモリ　2,097,152 KB": the caption, then whole kilobytes with thousands separators.
QRegularExpression memoryLine(const QString& caption) {
    // The whole line must match: the caption, then one to three leading digits with no leading
    // zero, then comma-separated groups of three, as in "1,048,578 KB". A bare "0 KB" does not
    // match.
    return QRegularExpression(QStringLiteral("^") + caption +
                              QStringLiteral("[1-9][0-9]{0,2}(,[0-9]{3})* KB$"));
}

}  // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { kasaneru::ui::SetDesktopForTest(nullptr); }

    void showsTheFactsInItsLabels() {
        // Memory is given in bytes. 2147483648 / 1024 is 2,097,152 KB, and (1073741824 + 1536) /
        // 1024 is 1,048,577.5, which shows as 1,048,578, so the half kilobyte is not truncated.
        TAboutBox box(AboutFacts{QStringLiteral("1.2.3"),
                                 QStringLiteral("4.5.6"),
                                 {2147483648ULL, 1073741824ULL + 1536}});
        QCOMPARE(box.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(text(box, "Label1"), QStringLiteral("Kasaneru Lite"));
        QCOMPARE(text(box, "Label2"), QStringLiteral("Program："));
        QCOMPARE(text(box, "lbl_pgver"), QStringLiteral("Product File Version 1.2.3"));
        QCOMPARE(text(box, "Label8"), QStringLiteral("DLL："));
        QCOMPARE(text(box, "lbl_dllver"), QStringLiteral("Product File Version 4.5.6"));
        QCOMPARE(text(box, "Label9"), QStringLiteral("物理メモリ　2,097,152 KB"));
        QCOMPARE(text(box, "Label10"), QStringLiteral("利用可能　　1,048,578 KB"));
        QCOMPARE(text(box, "Label3"), TAboutBox::MakerAddress());
        QCOMPARE(child<QLabel>(box, "Label3")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(text(box, "Spb_OK"), QStringLiteral("OK"));
        QVERIFY(!child<QLabel>(box, "Image1")->pixmap().isNull());
    }

    void missingVersionsAreNamed() {
        // Default facts: empty versions and zero memory.
        TAboutBox box(AboutFacts{});
        QCOMPARE(text(box, "lbl_pgver"), QStringLiteral("not found..."));
        QCOMPARE(text(box, "lbl_dllver"), QStringLiteral("dll not found..."));
        QCOMPARE(text(box, "Label9"), QStringLiteral("物理メモリ　0 KB"));
    }

    void libraryVersionComesFromTheLibraryInTheGivenFolder() {
        QCOMPARE(TAboutBox::CurrentFacts(kStandIn).libraryVersion, QStringLiteral("stand-in"));
        TempDir empty;
        // A folder with no library gives an empty version rather than an error.
        QCOMPARE(TAboutBox::CurrentFacts(QString::fromStdString(empty.path())).libraryVersion,
                 QString());
        // A file of that name that is no library at all.
        empty.writeFile("libkasa.so", "not a library");
        QCOMPARE(TAboutBox::CurrentFacts(QString::fromStdString(empty.path())).libraryVersion,
                 QString());
    }

    void programVersionIsTheProjectVersion() {
        QCOMPARE(TAboutBox::ProgramVersion(), QStringLiteral(KASANERU_PROJECT_VERSION));
        QCOMPARE(TAboutBox::CurrentFacts(kStandIn).programVersion, TAboutBox::ProgramVersion());
    }

    void openShowsTheBoxBesideTheMainWindow_data() {
        QTest::addColumn<bool>("withLibrary");
        QTest::addColumn<QString>("libraryLine");
        QTest::newRow("stand-in library")
            << true << QStringLiteral("Product File Version stand-in");
        QTest::newRow("no library") << false << QStringLiteral("dll not found...");
    }
    void openShowsTheBoxBesideTheMainWindow() {
        QFETCH(bool, withLibrary);
        QFETCH(QString, libraryLine);
        TempDir empty;
        QWidget mainWindow;
        mainWindow.setGeometry(120, 90, 640, 480);
        mainWindow.show();
        bool seen = false;
        bool closed = false;
        onNextModal([&](QDialog& box) {
            seen = true;
            QVERIFY(qobject_cast<TAboutBox*>(&box) != nullptr);
            QVERIFY(box.isModal());
            // Measured from the frame's top-left, so window decorations do not change the expected
            // offset.
            QCOMPARE(box.pos(), mainWindow.frameGeometry().topLeft() + QPoint(150, 80));
            QCOMPARE(text(box, "lbl_dllver"), libraryLine);
            // Real memory figures vary by machine, so only their form is checked.
            QVERIFY2(
                memoryLine(QStringLiteral("物理メモリ　")).match(text(box, "Label9")).hasMatch(),
                qPrintable(text(box, "Label9")));
            QVERIFY2(
                memoryLine(QStringLiteral("利用可能　　")).match(text(box, "Label10")).hasMatch(),
                qPrintable(text(box, "Label10")));
            QTest::mouseClick(child<QPushButton>(box, "Spb_OK"), Qt::LeftButton);
            // The box must already be hidden right after OK is clicked.
            closed = !box.isVisible();
        });
        TAboutBox::Open(&mainWindow, withLibrary ? kStandIn : QString::fromStdString(empty.path()));
        // Both flags are set only inside the handler, so these prove the handler ran while the box
        // was up and that OK closed it.
        QVERIFY(seen);
        QVERIFY(closed);
    }

    void clickingTheAddressOpensTheMakersPage() {
        RecordingDesktop desktop;
        kasaneru::ui::SetDesktopForTest(&desktop);
        TAboutBox box(AboutFacts{});
        box.show();
        auto* address = child<QLabel>(box, "Label3");
        // A click on another label opens nothing.
        QTest::mouseClick(child<QLabel>(box, "Label1"), Qt::LeftButton);
        QVERIFY(desktop.calls.empty());
        QTest::mouseClick(address, Qt::LeftButton);
        QCOMPARE(desktop.calls, std::vector<std::string>{"openWebAddress " +
                                                         TAboutBox::MakerAddress().toStdString()});
        // Another button than the left one does nothing; the box stays open either way.
        QTest::mouseClick(address, Qt::RightButton);
        QCOMPARE(desktop.calls.size(), std::size_t{1});
        QVERIFY(box.isVisible());
    }

    // Where windows cannot be translucent (the offscreen platform) the box is simply opaque;
    // under X11 it fades in.
    void endsFullyOpaqueAfterFadingIn() {
        // xcb is Qt's X11 platform.
        const bool fades = QGuiApplication::platformName() == QStringLiteral("xcb");
        TAboutBox box(AboutFacts{});
        // The box is shown twice, so each showing must start nearly transparent again and still
        // end opaque.
        for (int showing = 0; showing < 2; ++showing) {
            box.show();
            if (fades) {
                // The first step is taken as the box appears; the rest follow on a timer.
                QVERIFY(box.windowOpacity() < 0.1);
            }
            // QTRY_COMPARE keeps processing events while it waits, which lets the fade timer run
            // until the opacity reaches 1.0 or the wait times out.
            QTRY_COMPARE(box.windowOpacity(), 1.0);
            box.hide();
        }
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
