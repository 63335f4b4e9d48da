#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

namespace kasaneru::ui {

// What the desktop services start: a program with its arguments, detached from the window.
struct DetachedCommand {
    QString program;
    QStringList arguments;
    bool operator==(const DetachedCommand&) const = default;
};

// Finds an executable by name on PATH; empty when there is none (QStandardPaths in the program,
// a table in tests).
using ExecutableFinder = std::function<QString(const QString& name)>;

// The desktop search tool to open on a local folder: catfish (the folder as its first argument),
// kfind (the folder as its search path) or gnome-search-tool (--path=), whichever is installed,
// trying kfind first on a KDE desktop. nullopt when none is installed.
std::optional<DetachedCommand> SearchToolCommand(const QString& folder,
                                                 const QString& currentDesktop,
                                                 const ExecutableFinder& findExecutable);

// The log editor setting as a command on `file`. The whole text is the program when it names an
// executable, so a path with blanks works as it stands; otherwise it is split like a shell line
// ("kate -n"), and the file comes last.
DetachedCommand EditorCommand(const QString& editor, const QString& file,
                              const ExecutableFinder& findExecutable);

// The address a file manager is handed for a path: a local file address; for a network path
// //server/share/rest the folder it is mounted at when it is mounted, else smb://server/share/rest.
// An empty path gives the home folder.
QUrl DesktopUrlOf(const std::string& path);

// The folder that holds a path: "/a/b/" for "/a/b/c.txt" and for the folder "/a/b/c/".
std::string ContainingFolder(const std::string& path);

// The help page of a context number (index.html for 0) as the places to look for it, in order:
// the help folder beside the executable (the build tree), then the installed one, given
// relative to the executable's folder.
QStringList HelpPageCandidates(const QString& executableFolder, const QString& installedHelpFolder,
                               int context);

}  // namespace kasaneru::ui
