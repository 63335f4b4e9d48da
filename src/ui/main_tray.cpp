/*
 * Wraps a QSystemTrayIcon whose context menu combines shared actions with its own "show window"
 * action. It also handles going to the tray and coming back: the main window calls windowMinimised
 * when it is minimised, and after a delay a resident program hides the window. restoreWindow shows
 * it again and sets restoringFromTray_, which the window clears on its next showing.
 */
#include "ui/main_tray.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "ui/app_icons.h"
#include "ui/main_actions.h"

namespace kasaneru::ui {

namespace {

// Time between minimising and hiding the window.
constexpr int kHideDelayMilliseconds = 1000;

}  // namespace

MainTray::MainTray(MainActions& actions, QWidget& window)
    : QObject(&window),
      window_(window),
      icon_(new QSystemTrayIcon(this)),
      menu_(new QMenu(&window)),
      showWindow_(new QAction(QStringLiteral("メイン画面表示(&O)"), menu_)) {
    icon_->setObjectName(QStringLiteral("TrayIcon1"));
    icon_->setToolTip(QStringLiteral("Kasaneru Lite"));
    menu_->setObjectName(QStringLiteral("PopupMenu_tray"));

    menu_->addAction(showWindow_);
    menu_->setDefaultAction(showWindow_);
    menu_->addAction(actions["Action_koushin"]);
    menu_->addAction(actions["Action_koushin_cancel"]);
    menu_->addSeparator();
    QMenu* help = menu_->addMenu(QStringLiteral("ヘルプ"));
    help->addAction(actions["Action_help"]);
    help->addAction(actions["Action_version"]);
    menu_->addSeparator();
    menu_->addAction(actions["Action_end"]);
    icon_->setContextMenu(menu_);
    // Starts with the rest image, 0.
    setImage(0);

    connect(showWindow_, &QAction::triggered, this, &MainTray::restoreWindow);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick) {
                    restoreWindow();
                }
            });
}

void MainTray::setResident(bool resident) {
    resident_ = resident;
    icon_->setVisible(resident);
}

void MainTray::setImage(int image) {
    image_ = image;
    icon_->setIcon(TrayImage(image));
}

void MainTray::showBalloon(const QString& title, const QString& text, int seconds) {
    icon_->showMessage(title, text, QSystemTrayIcon::Information, seconds * 1000);
}

// The QPointer turns null if the window is deleted before the timer fires. The checks run when the
// timer fires, so a window restored or no longer resident within that second stays where it is.
void MainTray::windowMinimised() {
    QPointer<QWidget> window(&window_);
    QTimer::singleShot(kHideDelayMilliseconds, this, [this, window] {
        if (window && resident_ && window->isMinimized()) {
            window->hide();
        }
    });
}

// show() comes first, and processEvents lets it take effect before the minimised flag is removed
// and the window is activated, raised and focused.
void MainTray::restoreWindow() {
    restoringFromTray_ = true;
    window_.show();
    QApplication::processEvents();
    window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_.raise();
    window_.activateWindow();
}

}  // namespace kasaneru::ui
