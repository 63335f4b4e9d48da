/*
 * Builds the commands and addresses that the window hands to the desktop. It picks a search tool
 * from those the finder resolves, and turns the free-text editor setting into a program with its
 * arguments. It also makes a file-manager URL for a local or network path, gives a path's
 * containing folder, and lists the help pages to try. Each function takes what it needs as
 * arguments and returns a value, and nothing is started here.
 */
#include "ui/desktop_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <array>

#include "platform/network_paths.h"
#include "platform/path_style.h"

namespace kasaneru::ui {

namespace {

// How a tool takes the folder: as a bare argument, or through a --path= option.
enum class FolderArgument { Positional, PathOption };

struct SearchTool {
    const char* name;
    FolderArgument folder;
};

constexpr SearchTool kCatfish{"catfish", FolderArgument::Positional};
constexpr SearchTool kGnomeSearchTool{"gnome-search-tool", FolderArgument::PathOption};
constexpr SearchTool kKFind{"kfind", FolderArgument::Positional};

// A text with a slash is taken as a path and must be an existing executable file. A bare name
// counts when the finder returns a non-empty path for the whole text.
bool namesExecutable(const QString& text, const ExecutableFinder& findExecutable) {
    if (text.contains(u'/')) {
        const QFileInfo info(text);
        return info.isFile() && info.isExecutable();
    }
    return !findExecutable(text).isEmpty();
}

}  // namespace

std::optional<DetachedCommand> SearchToolCommand(const QString& folder,
                                                 const QString& currentDesktop,
                                                 const ExecutableFinder& findExecutable) {
    // XDG_CURRENT_DESKTOP is a colon-separated list such as "ubuntu:GNOME" or "KDE".
    const bool kde =
        currentDesktop.split(u':').contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    using Order = std::array<SearchTool, 3>;
    // The first tool the finder resolves wins. On KDE kfind leads; elsewhere catfish leads and
    // kfind is the last resort.
    const Order order =
        kde ? Order{kKFind, kCatfish, kGnomeSearchTool} : Order{kCatfish, kGnomeSearchTool, kKFind};
    for (const SearchTool& tool : order) {
        const QString program = findExecutable(QString::fromLatin1(tool.name));
        if (program.isEmpty()) {
            continue;
        }
        // For gnome-search-tool and folder /data the argument is "--path=/data"; the other tools
        // get "/data" as it stands.
        const QString argument =
            tool.folder == FolderArgument::PathOption ? QStringLiteral("--path=") + folder : folder;
        // The program is the path returned by the finder, not the bare tool name.
        return DetachedCommand{program, {argument}};
    }
    return std::nullopt;
}

DetachedCommand EditorCommand(const QString& editor, const QString& file,
                              const ExecutableFinder& findExecutable) {
    const QString trimmed = editor.trimmed();
    // An empty setting is returned as it stands, giving an empty program. A text that names an
    // executable as a whole, such as "/opt/My Editor/edit", is not split.
    if (trimmed.isEmpty() || namesExecutable(trimmed, findExecutable)) {
        return {trimmed, {file}};
    }
    // splitCommand follows shell quoting: "kate -n" gives program "kate" with the arguments "-n"
    // and then the file.
    QStringList words = QProcess::splitCommand(trimmed);
    // When splitting yields no words, the whole text is used as the program.
    if (words.isEmpty()) {
        return {trimmed, {file}};
    }
    const QString program = words.takeFirst();
    words << file;
    return {program, words};
}

QUrl DesktopUrlOf(const std::string& path) {
    if (path.empty()) {
        return QUrl::fromLocalFile(QDir::homePath());
    }
    if (const auto network = platform::splitNetworkPath(path)) {
        if (const auto local = platform::resolveNetworkPath(path)) {
            return QUrl::fromLocalFile(QString::fromStdString(*local));
        }
        QUrl url;
        url.setScheme(QStringLiteral("smb"));
        url.setHost(QString::fromStdString(network->server));
        url.setPath(QStringLiteral("/") + QString::fromStdString(network->share) +
                    QStringLiteral("/") + QString::fromStdString(network->rest));
        return url;
    }
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

// The trailing separator is removed first, so folderPart sees "c" in "/a/b/c/" as the last part
// and returns its parent.
std::string ContainingFolder(const std::string& path) {
    const platform::PathStyle& style = platform::nativePathStyle();
    return style.folderPart(style.withoutTrailingSeparator(path));
}

QStringList HelpPageCandidates(const QString& executableFolder, const QString& installedHelpFolder,
                               int context) {
    const QString page = context == 0 ? QStringLiteral("index.html")
                                      : QString::number(context) + QStringLiteral(".html");
    // The copy beside the executable is always the first candidate. cleanPath folds ".." and
    // doubled slashes, so /opt/k/bin with the installed folder ../share/help gives
    // /opt/k/share/help/index.html as the second.
    QStringList candidates{QDir::cleanPath(executableFolder + QStringLiteral("/help/") + page)};
    // An empty installed folder adds nothing, leaving a single candidate.
    if (!installedHelpFolder.isEmpty()) {
        const QString folder = QDir::isAbsolutePath(installedHelpFolder)
                                   ? installedHelpFolder
                                   : executableFolder + QStringLiteral("/") + installedHelpFolder;
        candidates << QDir::cleanPath(folder + QStringLiteral("/") + page);
    }
    return candidates;
}

}  // namespace kasaneru::ui
