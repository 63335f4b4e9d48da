#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace kasaneru::ui {

class MainActions;

// The tray icon "TrayIcon1" with its menu and balloons, and minimising to the tray: while the
// program is resident there, a minimised window leaves the task bar after a second and comes
// back by a double-click on the icon or "メイン画面表示(&O)".
class MainTray : public QObject {
    Q_OBJECT

public:
    MainTray(MainActions& actions, QWidget& window);

    // Shows or hides the icon; a desktop without a tray simply shows none.
    void setResident(bool resident);
    bool resident() const { return resident_; }

    // 0 at rest, 1 while a run is under way.
    void setImage(int image);
    int image() const { return image_; }

    // A balloon with the information icon.
    void showBalloon(const QString& title, const QString& text, int seconds);

    // Called when the window was minimised: after a second, a resident program hides it.
    void windowMinimised();

    // Set by a restore from the tray until the window has been shown again.
    bool restoringFromTray() const { return restoringFromTray_; }
    void clearRestoringFromTray() { restoringFromTray_ = false; }

    QSystemTrayIcon& icon() { return *icon_; }
    QMenu& menu() { return *menu_; }
    QAction& showWindowAction() { return *showWindow_; }

public slots:
    // Brings the window back from the tray.
    void restoreWindow();

private:
    QWidget& window_;
    QSystemTrayIcon* icon_;
    QMenu* menu_;
    QAction* showWindow_;
    bool resident_ = false;
    bool restoringFromTray_ = false;
    int image_ = 0;
};

}  // namespace kasaneru::ui
