#include "ui/desktop.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/app_paths.h"
#include "platform/network_paths.h"
#include "ui/desktop_commands.h"

namespace kasaneru::ui {
namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QString findExecutable(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

// The installed help folder relative to the installed program's folder, set by the build.
QString installedHelpFolder() {
    return QStringLiteral(KASANERU_INSTALLED_HELP_DIR);
}

// The Linux desktop: the file manager and the browser through the URL handlers, a search tool
// when one is installed, the properties view over the file manager's D-Bus interface, programs
// started detached. Nothing here waits for what it starts or reports its failure.
class LinuxDesktop final : public platform::DesktopServices {
public:
    void openFolder(const std::string& folder) override {
        QDesktopServices::openUrl(DesktopUrlOf(folder));
    }

    void searchFolder(const std::string& folder) override {
        std::string local = folder.empty() ? QDir::homePath().toStdString() : folder;
        if (platform::splitNetworkPath(local)) {
            const auto mounted = platform::resolveNetworkPath(local);
            // The search tools read local folders only; an unmounted share goes to the file
            // manager, which can reach it itself.
            if (!mounted) {
                openFolder(folder);
                return;
            }
            local = *mounted;
        }
        const auto command = SearchToolCommand(
            qt(local), qEnvironmentVariable("XDG_CURRENT_DESKTOP"), findExecutable);
        if (!command || !QProcess::startDetached(command->program, command->arguments, qt(local))) {
            openFolder(folder);
        }
    }

    void showProperties(const std::string& path) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            openFolder(ContainingFolder(path));
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
        call << QStringList{DesktopUrlOf(path).toString(QUrl::FullyEncoded)} << QString();
        // Asynchronous, so a file manager that is slow to start never holds up the window; only
        // a refusal (no such service on this desktop) falls back to the containing folder.
        auto* watcher =
            new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [this, path](QDBusPendingCallWatcher* finished) {
                             if (finished->isError()) {
                                 openFolder(ContainingFolder(path));
                             }
                             finished->deleteLater();
                         });
    }

    void openInEditor(const std::string& editor, const std::string& file,
                      const std::string& workingFolder) override {
        const DetachedCommand command = EditorCommand(qt(editor), qt(file), findExecutable);
        QProcess::startDetached(command.program, command.arguments, qt(workingFolder));
    }

    void openHelp(int context) override {
        const QStringList candidates =
            HelpPageCandidates(qt(platform::executableFolder()), installedHelpFolder(), context);
        QString page = candidates.front();
        for (const QString& candidate : candidates) {
            if (QFileInfo::exists(candidate)) {
                page = candidate;
                break;
            }
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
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

void SetDesktopForTest(platform::DesktopServices* services) {
    testDesktop = services;
}

}  // namespace kasaneru::ui
