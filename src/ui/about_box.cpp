/*
 * Shows the About dialog with the program and library versions, the memory figures and a clickable
 * address. Open builds the facts through CurrentFacts, places the box relative to the main window
 * and runs it modally. When the OS class and the window system allow it, the box fades in:
 * showEvent starts a timer whose steps raise the window opacity.
 */
#include "ui/about_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

#include "app/os_class.h"
#include "platform/app_paths.h"
#include "run/companion_library.h"
#include "ui/app_icons.h"
#include "ui/desktop.h"
#include "ui/window_fade.h"
#include "ui_about_box.h"

namespace kasaneru::ui {
namespace {

constexpr int kImageSize = 48;
// The fade: the opacity rises in steps of 15 of 255, a few milliseconds apart, so that the box
// appears smoothly without holding anything up.
constexpr int kFadeStep = 15;
// From 0 in steps of 15, the 17th step reaches 255. The first step runs at once and the rest on
// timer ticks, so the fade takes about 160 ms.
constexpr int kFadeLast = 255;
constexpr int kFadeIntervalMs = 10;

QString versionLine(const QString& version, const QString& missing) {
    return version.isEmpty() ? missing : QStringLiteral("Product File Version ") + version;
}

QString memoryText(std::uint64_t bytes) {
    return QString::fromStdString(platform::KilobyteText(bytes));
}

}  // namespace

TAboutBox::TAboutBox(const AboutFacts& facts, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TAboutBox>()) {
    ui_->setupUi(this);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);

    fade_ = new QTimer(this);
    fade_->setInterval(kFadeIntervalMs);
    connect(fade_, &QTimer::timeout, this, &TAboutBox::fadeStep);

    connect(ui_->Spb_OK, &QAbstractButton::clicked, this, &TAboutBox::Spb_OKClick);
    ui_->Label3->installEventFilter(this);

    FormCreate(facts);
    // The size is fixed at the larger of the current size and the size hint.
    setFixedSize(size().expandedTo(sizeHint()));
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::Open(QWidget* mainWindow, const QString& libraryFolder) {
    // A stack object run with exec, so the box is destroyed as soon as it closes.
    TAboutBox box(CurrentFacts(libraryFolder), mainWindow);
    if (mainWindow != nullptr) {
        // Placed at an offset of 150 by 80 from the main window's top-left frame corner.
        box.move(mainWindow->frameGeometry().topLeft() + QPoint(150, 80));
    }
    box.exec();
}

AboutFacts TAboutBox::CurrentFacts(const QString& libraryFolder) {
    // An empty folder falls back to the executable's folder.
    const std::string folder =
        libraryFolder.isEmpty() ? platform::executableFolder() : libraryFolder.toStdString();
    CompanionLibrary library(folder);
    return {ProgramVersion(), QString::fromStdString(library.version()),
            platform::CurrentMemoryStatus()};
}

QString TAboutBox::ProgramVersion() {
    // Compiled in from the project's version by the build.
    return QStringLiteral(KASANERU_VERSION);
}

QString TAboutBox::MakerAddress() {
    return QStringLiteral("https://komorebi.example/kslite/");
}

void TAboutBox::FormCreate(const AboutFacts& facts) {
    // The fade is enabled only when the OS class is below 2 and the window system fades windows.
    layered_ = CurrentOsInfo().OsClass < 2 && WindowSystemFades();
    ui_->Image1->setPixmap(ProgramIcon().pixmap(kImageSize, kImageSize));
    ui_->lbl_dllver->setText(versionLine(facts.libraryVersion, QStringLiteral("dll not found...")));
    ui_->lbl_pgver->setText(versionLine(facts.programVersion, QStringLiteral("not found...")));
    ui_->Label9->setText(QStringLiteral("物理メモリ　") + memoryText(facts.memory.totalBytes));
    ui_->Label10->setText(QStringLiteral("利用可能　　") + memoryText(facts.memory.availableBytes));
    ui_->Label3->setText(MakerAddress());
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The modal box is activated as it appears; waiting for the window manager's activation
    // would leave it transparent where a desktop does not activate new windows.
    FormActivate();
}

void TAboutBox::FormActivate() {
    // Does nothing while a fade is running, so that a repeated show does not start the fade over.
    if (!layered_ || fade_->isActive()) {
        return;
    }
    alpha_ = 0;
    fadeStep();
    fade_->start();
}

void TAboutBox::fadeStep() {
    alpha_ += kFadeStep;
    // The last step sets full opacity itself, so no fraction is left over.
    if (alpha_ >= kFadeLast) {
        fade_->stop();
        setWindowOpacity(1.0);
        return;
    }
    setWindowOpacity(alpha_ / 255.0);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // Acts only on a left-button release inside the label, so a press that is dragged off the
    // label does not open the address.
    if (watched == ui_->Label3 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        ui_->Label3->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Label3Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::Spb_OKClick() {
    // Pending events are processed before the dialog closes.
    QApplication::processEvents();
    accept();
}

void TAboutBox::Label3Click() {
    QApplication::processEvents();
    // The desktop is handed MakerAddress to open.
    Desktop().openWebAddress(MakerAddress().toStdString());
}

}  // namespace kasaneru::ui
