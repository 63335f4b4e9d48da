#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/single_instance.h"
#include "app/startup_switches.h"
#include "platform/instance_lock.h"
#include "ui/app_icons.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString title = QString::fromUtf8(kasaneru::kApplicationTitle);
    QApplication::setApplicationName(title);
    // No display name: the desktop would add it to every window title, which already name the
    // program where they should. The desktop entry's name lets the desktop match the windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("kasaneru"));
    QApplication::setWindowIcon(kasaneru::ui::ProgramIcon());
    // The program lives on in the tray with its window hidden; it ends when the window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    // One copy at a time; the lock goes with the process however it ends.
    const kasaneru::platform::InstanceLock lock;
    if (lock.heldElsewhere()) {
        QApplication::beep();
        QMessageBox box(QMessageBox::NoIcon, title,
                        QString::fromUtf8(kasaneru::kAlreadyRunningText), QMessageBox::Ok);
        box.exec();
        return 0;
    }

    kasaneru::ui::TFrmMain window;
    // Queued, so that an end asked for during creation (a start-up backup with -s) takes effect
    // as soon as the loop starts.
    QObject::connect(&window, &kasaneru::ui::TFrmMain::endRequested, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    window.FormCreate(kasaneru::CommandLineArguments(argc, argv));
    if (window.terminationRequested()) {
        // Creation has run to its end; the program ends as its loop starts.
        QTimer::singleShot(0, &app, [] { QApplication::exit(1); });
    } else if (!window.ending() && !window.startInTray()) {
        window.show();
    }
    return QApplication::exec();
}
