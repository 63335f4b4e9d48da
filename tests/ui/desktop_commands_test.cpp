// What the desktop services start and open: the search tool and its folder argument, the log
// editor's command, the address handed to the file manager, the help pages' places.

#include <QDir>
#include <QFile>
#include <QtTest>
#include <map>

#include "support/temp_dir.h"
#include "ui/desktop_commands.h"

using kasaneru::test::ScopedEnv;
using kasaneru::test::TempDir;
using kasaneru::ui::DetachedCommand;

namespace {

// Finds exactly the named programs, in /usr/bin.
kasaneru::ui::ExecutableFinder installed(const QStringList& names) {
    // The returned finder knows only the given names and reports each at /usr/bin, an empty string
    // meaning not found: installed({"kfind"}) maps "kfind" to "/usr/bin/kfind" and "catfish" to
    // "".
    return [names](const QString& name) {
        return names.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    };
}

}  // namespace

// The slots are declared here and defined below, each _data slot feeding the slot of the same name
// without it.
class DesktopCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void searchToolAndItsFolderArgument_data();
    void searchToolAndItsFolderArgument();
    void editorCommand_data();
    void editorCommand();
    void editorPathWithBlanksIsOneProgram();
    void addressOfAPath_data();
    void addressOfAPath();
    void mountedShareOpensItsLocalFolder();
    void containingFolder_data();
    void containingFolder();
    void helpPagesBesideTheProgramThenInstalled_data();
    void helpPagesBesideTheProgramThenInstalled();
};

void DesktopCommandsTest::searchToolAndItsFolderArgument_data() {
    QTest::addColumn<QStringList>("tools");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("program");  // empty: none
    QTest::addColumn<QStringList>("arguments");

    // catfish is taken first when installed unless the desktop names KDE, where kfind comes first;
    // the desktop string may list several names separated by colons, as "ubuntu:KDE".
    const QStringList all{"catfish", "kfind", "gnome-search-tool"};
    QTest::newRow("catfish first") << all << "XFCE"
                                   << "/usr/bin/catfish" << QStringList{"/home/u/Data/"};
    QTest::newRow("kfind first on KDE") << all << "KDE"
                                        << "/usr/bin/kfind" << QStringList{"/home/u/Data/"};
    QTest::newRow("KDE among several names") << all << "ubuntu:KDE"
                                             << "/usr/bin/kfind" << QStringList{"/home/u/Data/"};
    // gnome-search-tool is preferred over kfind on GNOME, and gets the folder as a --path= option
    // instead of a plain argument.
    QTest::newRow("gnome-search-tool takes --path")
        << QStringList{"gnome-search-tool", "kfind"} << "GNOME"
        << "/usr/bin/gnome-search-tool" << QStringList{"--path=/home/u/Data/"};
    // With only kfind installed it is used even outside KDE; with nothing installed there is no
    // command at all.
    QTest::newRow("only kfind elsewhere") << QStringList{"kfind"} << "GNOME"
                                          << "/usr/bin/kfind" << QStringList{"/home/u/Data/"};
    QTest::newRow("none installed") << QStringList{} << "KDE"
                                    << "" << QStringList{};
}

void DesktopCommandsTest::searchToolAndItsFolderArgument() {
    QFETCH(QStringList, tools);
    QFETCH(QString, desktop);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const auto command =
        kasaneru::ui::SearchToolCommand(QStringLiteral("/home/u/Data/"), desktop, installed(tools));
    // The result is an optional: it holds a command exactly when a program is expected.
    QCOMPARE(command.has_value(), !program.isEmpty());
    if (command) {
        QCOMPARE(command->program, program);
        QCOMPARE(command->arguments, arguments);
    }
}

void DesktopCommandsTest::editorCommand_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");

    const QString log = QStringLiteral("/d/KSLite.log");
    // The editor setting is trimmed and split: its first word is the program, the rest are options
    // placed before the log path, and double quotes keep a program name with a blank together.
    QTest::newRow("a program on PATH") << "xdg-open"
                                       << "xdg-open" << QStringList{log};
    QTest::newRow("blanks around it") << "  mousepad "
                                      << "mousepad" << QStringList{log};
    QTest::newRow("with its own options") << "kate -n"
                                          << "kate" << QStringList{"-n", log};
    QTest::newRow("quoted program") << "\"my editor\" --new"
                                    << "my editor" << QStringList{"--new", log};
    // An empty setting still yields a command, with an empty program and the log path as its only
    // argument.
    QTest::newRow("empty") << ""
                           << "" << QStringList{log};
}

void DesktopCommandsTest::editorCommand() {
    QFETCH(QString, editor);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const DetachedCommand command = kasaneru::ui::EditorCommand(
        editor, QStringLiteral("/d/KSLite.log"), installed({"xdg-open", "mousepad", "kate"}));
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, arguments);
}

void DesktopCommandsTest::editorPathWithBlanksIsOneProgram() {
    TempDir dir;
    const QString path = QString::fromStdString(dir.writeFile("My Tools/edit log", "#!/bin/sh\n"));
    // The file is made executable and the finder knows nothing, yet the whole path, blanks
    // included, becomes the program and only the log path is passed.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const DetachedCommand command =
        kasaneru::ui::EditorCommand(path, QStringLiteral("/d/a.log"), installed({}));
    QCOMPARE(command.program, path);
    QCOMPARE(command.arguments, QStringList{"/d/a.log"});
}

void DesktopCommandsTest::addressOfAPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("address");

    // Local paths become file: URLs with blanks percent-encoded; an empty path means the home
    // folder.
    QTest::newRow("folder") << "/home/u/Data/"
                            << "file:///home/u/Data/";
    QTest::newRow("file with blanks") << "/home/u/a b.txt"
                                      << "file:///home/u/a%20b.txt";
    QTest::newRow("empty is home")
        << "" << QUrl::fromLocalFile(QDir::homePath()).toString(QUrl::FullyEncoded);
    // A path starting with two slashes names a host and share and becomes an smb: URL when no
    // local mount is found; the share itself gets a trailing slash.
    QTest::newRow("share not mounted") << "//nas/backup/daily/"
                                       << "smb://nas/backup/daily/";
    QTest::newRow("share itself") << "//nas/backup"
                                  << "smb://nas/backup/";
}

void DesktopCommandsTest::addressOfAPath() {
    QFETCH(QString, path);
    QFETCH(QString, address);
    TempDir runtime;
    // Pointing XDG_RUNTIME_DIR at an empty folder means no gvfs mounts exist there, so the smb:
    // rows cannot turn into local folders on a machine with shares mounted.
    const ScopedEnv noGvfs("XDG_RUNTIME_DIR", runtime.path());
    // Encoded, as the file manager's D-Bus interface takes it.
    QCOMPARE(kasaneru::ui::DesktopUrlOf(path.toStdString()).toString(QUrl::FullyEncoded), address);
}

void DesktopCommandsTest::mountedShareOpensItsLocalFolder() {
    TempDir runtime;
    // A folder named like a gvfs mount of share backup on server nas under the runtime folder
    // stands for the share being mounted.
    const std::string mount = runtime.makeDir("gvfs/smb-share:server=nas,share=backup");
    const ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
    // Server and share are written in other letter case here, so the mount is found whatever their
    // case.
    const QUrl url = kasaneru::ui::DesktopUrlOf("//NAS/Backup/daily/");
    QVERIFY2(url.isLocalFile(), qPrintable(url.toString()));
    // cleanPath on both sides keeps trailing separators out of the comparison.
    QCOMPARE(QDir::cleanPath(url.toLocalFile()),
             QDir::cleanPath(QString::fromStdString(mount + "daily")));
}

void DesktopCommandsTest::containingFolder_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    // A file gives its folder and a folder with a trailing separator gives its parent, both ending
    // in '/'; the root gives itself.
    QTest::newRow("file") << "/a/b/c.txt"
                          << "/a/b/";
    QTest::newRow("folder") << "/a/b/c/"
                            << "/a/b/";
    QTest::newRow("root") << "/"
                          << "/";
}

void DesktopCommandsTest::containingFolder() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QCOMPARE(QString::fromStdString(kasaneru::ui::ContainingFolder(path.toStdString())), folder);
}

void DesktopCommandsTest::helpPagesBesideTheProgramThenInstalled_data() {
    QTest::addColumn<QString>("installed");
    QTest::addColumn<int>("context");
    QTest::addColumn<QStringList>("pages");

    // Candidates come in order: the help folder beside the program, then the installed folder, a
    // relative one resolved against the program folder, so "/usr/lib/kasaneru/" with
    // "../../share/kasaneru/help" gives "/usr/share/kasaneru/help"; context 0 names index.html and
    // any other its number plus ".html".
    QTest::newRow("start page") << "../../share/kasaneru/help" << 0
                                << QStringList{"/usr/lib/kasaneru/help/index.html",
                                               "/usr/share/kasaneru/help/index.html"};
    QTest::newRow("options page") << "../../share/kasaneru/help" << 10024
                                  << QStringList{"/usr/lib/kasaneru/help/10024.html",
                                                 "/usr/share/kasaneru/help/10024.html"};
    // An absolute installed folder is used as given.
    QTest::newRow("absolute installed folder")
        << "/opt/kasaneru/help" << 10031
        << QStringList{"/usr/lib/kasaneru/help/10031.html", "/opt/kasaneru/help/10031.html"};
    // With no installed folder only the page beside the program is offered.
    QTest::newRow("nothing installed")
        << "" << 10032 << QStringList{"/usr/lib/kasaneru/help/10032.html"};
}

void DesktopCommandsTest::helpPagesBesideTheProgramThenInstalled() {
    QFETCH(QString, installed);
    QFETCH(int, context);
    QFETCH(QStringList, pages);
    QCOMPARE(
        kasaneru::ui::HelpPageCandidates(QStringLiteral("/usr/lib/kasaneru/"), installed, context),
        pages);
}

QTEST_MAIN(DesktopCommandsTest)
#include "desktop_commands_test.moc"
