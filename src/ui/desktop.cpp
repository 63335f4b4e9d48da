#include "ui/desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/app_paths.h"

namespace kasaneru::ui {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The Linux desktop: the file manager and the browser through the URL handlers, the properties
// view over the file manager's D-Bus interface, the help pages beside the executable.
class LinuxDesktop final : public platform::DesktopServices {
public:
    void openFolder(const std::string& folder) override {
        const QString path = folder.empty() ? QStandardPaths::writableLocation(
                                                  QStandardPaths::HomeLocation)
                                            : qt(folder);
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    void searchFolder(const std::string& folder) override {
        for (const char* tool : {"catfish", "kfind", "gnome-search-tool"}) {
            const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
            if (!program.isEmpty()) {
                const QString argument = QString::fromLatin1(tool) == QStringLiteral("catfish")
                                             ? QStringLiteral("--path=") + qt(folder)
                                             : qt(folder);
                QProcess::startDetached(program, {argument}, qt(folder));
                return;
            }
        }
        openFolder(folder);
    }

    void showProperties(const std::string& path) override {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
        call << QStringList{QUrl::fromLocalFile(qt(path)).toString()} << QString();
        if (!QDBusConnection::sessionBus().send(call)) {
            const std::string folder = path.substr(0, path.find_last_of('/') + 1);
            openFolder(folder);
        }
    }

    void openInEditor(const std::string& editor, const std::string& file,
                      const std::string& workingFolder) override {
        QProcess::startDetached(qt(editor), {qt(file)}, qt(workingFolder));
    }

    void openHelp(int context) override {
        const QString page =
            context == 0 ? QStringLiteral("index.html") : QString::number(context) + ".html";
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(qt(platform::executableFolder()) + QStringLiteral("help/") + page));
    }

    void openWebAddress(const std::string& address) override {
        QDesktopServices::openUrl(QUrl(qt(address)));
    }
};

platform::DesktopServices* testDesktop = nullptr;

}  // namespace

platform::DesktopServices& Desktop() {
    static LinuxDesktop desktop;
    return testDesktop != nullptr ? *testDesktop : desktop;
}

void SetDesktopForTest(platform::DesktopServices* services) { testDesktop = services; }

}  // namespace kasaneru::ui
