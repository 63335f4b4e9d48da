/*
 * Implements a folder picker that maps special-folder indices to desktop folders and opens a
 * non-native Qt directory dialog. Properties are set through the setters. Execute then resolves
 * the root and initial folders, derives the flags from the options, and either runs the dialog or,
 * while a test hook is set, plays a scripted sequence of highlighted paths. Every selection goes
 * through report, which asks the handler for a status text and an OK-button state, records both
 * and applies them to the dialog. On confirmation, the result is the path reported last.
 */
#include "ui/folder_picker.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

namespace kasaneru::ui {

namespace {

// A function-local static shared by all pickers, so a hook set once applies to every instance
// until it is replaced with an empty one.
TSHBrowseForFolderEx::TestHook& testHook() {
    static TSHBrowseForFolderEx::TestHook hook;
    return hook;
}

// Only kStatusText is read back from the flags, in Execute.
constexpr unsigned kReturnOnlyFsDirs = 1;   // BIF_RETURNONLYFSDIRS
constexpr unsigned kDontGoBelowDomain = 2;  // BIF_DONTGOBELOWDOMAIN
constexpr unsigned kStatusText = 4;         // BIF_STATUSTEXT
constexpr unsigned kReturnFsAncestors = 8;  // BIF_RETURNFSANCESTORS

// Name of the status label runDialog adds, so that report can find it with findChild.
const QString kStatusLabelName = QStringLiteral("Label_status");

QString home() {
    return QDir::homePath();
}

QString standardFolder(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    // An empty standard location falls back to the home folder, so callers always get a non-empty
    // path.
    return path.isEmpty() ? home() : path;
}

// The templates folder has no standard location of its own: it is read from the XDG user
// folders file like the desktop's.
QString templatesFolder() {
    QFile file(standardFolder(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/user-dirs.dirs"));
    // The first XDG_TEMPLATES_DIR line that gives an absolute path wins:
    // XDG_TEMPLATES_DIR="$HOME/Tpl" with home /home/u gives /home/u/Tpl.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString prefix = QStringLiteral("XDG_TEMPLATES_DIR=");
        while (!file.atEnd()) {
            QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (!line.startsWith(prefix)) {
                continue;
            }
            line = line.mid(prefix.size());
            // The size check keeps a lone quote from being stripped as if it were a pair.
            if (line.startsWith(u'"') && line.endsWith(u'"') && line.size() >= 2) {
                line = line.mid(1, line.size() - 2);
            }
            line.replace(QStringLiteral("$HOME"), home());
            // A relative value is skipped and later lines are still tried; if none fits,
            // home/Templates is the result.
            if (QDir::isAbsolutePath(line)) {
                return line;
            }
        }
    }
    return home() + QStringLiteral("/Templates");
}

// The special folders by their index in the enumerations (Desktop, Manual, Drives, DesktopDir,
// Favorites, Programs, Recent, SendTo, StartMenu, Startup, Templates).
QString specialFolderByIndex(int index) {
    // The index is a TRootFolder or TSelectFolder value; both enums list the same folders in the
    // same order. Programs and StartMenu share the applications folder, SendTo maps to the
    // nautilus scripts folder and Startup to autostart.
    switch (index) {
        case 2:
            return QStringLiteral("/");  // the computer: every mounted drive
        case 3:
            return standardFolder(QStandardPaths::DesktopLocation);
        case 5:
        case 8:
            return standardFolder(QStandardPaths::ApplicationsLocation);
        case 7:
            return standardFolder(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/nautilus/scripts");
        case 9:
            return standardFolder(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/autostart");
        case 10:
            return templatesFolder();
        // Desktop and Manual both give the desktop folder here; the root overload turns them into
        // "/" first.
        case 0:
        case 1:
            return standardFolder(QStandardPaths::DesktopLocation);
        default:
            return home();  // favourites and recent items have no folder of their own here
    }
}

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// A path as the picker reports it: absolute, clean, without a trailing separator except "/".
QString normalised(const QString& path) {
    // Relative paths are resolved against the working directory. An empty path stays empty so
    // callers can test for it.
    return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QPushButton* okButtonOf(QWidget* dialog) {
    if (dialog == nullptr) {
        return nullptr;
    }
    // Looks for a button box in the dialog and returns its accept-role push button, or nullptr
    // when the dialog, the box or the button is missing.
    auto* box = dialog->findChild<QDialogButtonBox*>();
    if (box == nullptr) {
        return nullptr;
    }
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            return qobject_cast<QPushButton*>(button);
        }
    }
    return nullptr;
}

}  // namespace

TSHBrowseForFolderEx::TSHBrowseForFolderEx(QObject* owner) : QObject(owner) {}

// The setters only store the value; it is read at the next Execute.
void TSHBrowseForFolderEx::setSelectFolder(TSelectFolder value) {
    if (selectFolder_ != value) {
        selectFolder_ = value;
    }
}

void TSHBrowseForFolderEx::setSelectFolderName(const QString& value) {
    if (selectFolderName_ != value) {
        selectFolderName_ = value;
    }
}

void TSHBrowseForFolderEx::setCaption(const QString& value) {
    if (caption_ != value) {
        caption_ = value;
    }
}

void TSHBrowseForFolderEx::setOptions(TSHBrowseOptions value) {
    if (!(options_ == value)) {
        options_ = value;
    }
}

void TSHBrowseForFolderEx::setRootFolder(TRootFolder value) {
    if (rootFolder_ != value) {
        rootFolder_ = value;
    }
}

void TSHBrowseForFolderEx::setRootFolderName(const QString& value) {
    if (rootFolderName_ != value) {
        rootFolderName_ = value;
    }
}

void TSHBrowseForFolderEx::setShowStyle(TShowStyle value) {
    if (showStyle_ != value) {
        showStyle_ = value;
    }
}

void TSHBrowseForFolderEx::setTestHook(TestHook hook) {
    testHook() = std::move(hook);
}

unsigned TSHBrowseForFolderEx::browseFlags(TSHBrowseOptions options, bool& showPathAsStatus) {
    showPathAsStatus = false;
    unsigned flags = 0;
    // With {sboReturnOnlyFSDirs, sboStatusTextAndShowPath} the result is 1 | 4 = 5, and
    // showPathAsStatus becomes true.
    for (TSHBrowseOption option : {sboDontGoBelowDomain, sboReturnFSAncestors, sboReturnOnlyFSDirs,
                                   sboStatusTextAndShowPath, sboStatusText}) {
        if (!options.contains(option)) {
            continue;
        }
        switch (option) {
            case sboDontGoBelowDomain:
                flags |= kDontGoBelowDomain;
                break;
            case sboReturnFSAncestors:
                flags |= kReturnFsAncestors;
                break;
            case sboReturnOnlyFSDirs:
                flags |= kReturnOnlyFsDirs;
                break;
            case sboStatusTextAndShowPath:
                showPathAsStatus = true;
                return flags | kStatusText;
            case sboStatusText:
                flags |= kStatusText;
                break;
        }
    }
    return flags;
}

QString TSHBrowseForFolderEx::specialFolderPath(TSelectFolder folder) {
    return specialFolderByIndex(folder);
}

QString TSHBrowseForFolderEx::specialFolderPath(TRootFolder folder) {
    // The desktop as a root holds the whole name space, here the whole file system.
    if (folder == rfDesktop || folder == rfManual) {
        return QStringLiteral("/");
    }
    return specialFolderByIndex(folder);
}

QString TSHBrowseForFolderEx::initialFolder() const {
    // A manual name that is empty or not an existing folder falls back to
    // specialFolderPath(sfManual), the desktop folder.
    if (selectFolder_ == sfManual && isFolder(selectFolderName_)) {
        return normalised(selectFolderName_);
    }
    return normalised(specialFolderPath(selectFolder_));
}

QString TSHBrowseForFolderEx::rootFolder() const {
    // A manual root name that is not an existing folder falls back to "/".
    if (rootFolder_ == rfManual && isFolder(rootFolderName_)) {
        return normalised(rootFolderName_);
    }
    return normalised(specialFolderPath(rootFolder_));
}

void TSHBrowseForFolderEx::SelectionChanged(QWidget* dialog, const QString& path, QString& showText,
                                            TOKButtonState& okButtonState) {
    if (onSelectionChanged_) {
        onSelectionChanged_(*this, dialog, path, showText, okButtonState);
    }
}

void TSHBrowseForFolderEx::report(QWidget* dialog, const QString& path) {
    // Recorded before the handler runs; Execute and runDialog read it as the current selection.
    lastReportedPath_ = path;
    QString showText;
    TOKButtonState okState = obsDefault;
    SelectionChanged(dialog, path, showText, okState);
    // With the status-and-path option, the path replaces whatever text the handler set.
    if (showPathAsStatus_) {
        showText = path;
    }
    lastStatusText_ = showText;
    lastOkButtonState_ = okState;
    // Without a dialog (the test hook, or the final report of a typed path) only the recorded
    // state changes.
    if (dialog == nullptr) {
        return;
    }
    if (auto* label = dialog->findChild<QLabel*>(kStatusLabelName)) {
        label->setText(showText);
    }
    // obsDefault leaves the OK button as the dialog set it.
    if (okState == obsDefault) {
        return;
    }
    // The file dialog sets its button again after its own checks, so the state is applied once
    // more when those are done.
    const bool enable = okState == obsEnabled;
    // The QPointer turns null if the dialog is destroyed, and okButtonOf then returns nullptr.
    auto apply = [dialog = QPointer<QWidget>(dialog), enable] {
        if (QPushButton* ok = okButtonOf(dialog)) {
            ok->setEnabled(enable);
        }
    };
    apply();
    // The timer's context is the dialog, so the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, apply);
}

bool TSHBrowseForFolderEx::Execute() {
    // Results are cleared first, so a failed or cancelled Execute leaves SelectedPath and
    // SelectedDisplayName empty.
    selectedPath_.clear();
    selectedDisplayName_.clear();
    lastReportedPath_.clear();
    lastStatusText_.clear();
    lastOkButtonState_ = obsDefault;
    // The root is checked here for existence only.
    if (!isFolder(rootFolder())) {
        return false;
    }
    // Also sets showPathAsStatus_, which report reads during this Execute.
    const unsigned flags = browseFlags(options_, showPathAsStatus_);

    QString initial = initialFolder();
    if (!isFolder(initial)) {
        // An initial folder that does not exist falls back to the home folder.
        initial = home();
    }

    bool confirmed = false;
    if (testHook()) {
        // The hook runs before any report of this Execute. Then the initial folder and each
        // scripted path are reported in turn, as if a user had moved through them.
        const Script script = testHook()(*this);
        report(nullptr, initial);
        for (const QString& path : script.highlighted) {
            report(nullptr, normalised(path));
        }
        confirmed = script.confirmed;
    } else {
        confirmed = runDialog(initial, (flags & kStatusText) != 0);
    }
    if (!confirmed) {
        return false;
    }
    selectedPath_ = lastReportedPath_;
    const QString name = QFileInfo(selectedPath_).fileName();
    // A path with no last part, such as "/", is shown in full; "/home/u/docs" shows "docs".
    selectedDisplayName_ = name.isEmpty() ? selectedPath_ : name;
    return true;
}

bool TSHBrowseForFolderEx::runDialog(const QString& initial, bool withStatus) {
    // The dialog is parented to the owner's top-level window, or to the active window when the
    // owner is not a widget.
    QWidget* owner = qobject_cast<QWidget*>(parent());
    QWidget* window = owner != nullptr ? owner->window() : QApplication::activeWindow();

    QFileDialog dialog(window, caption_);
    dialog.setObjectName(QStringLiteral("SHBrowseForFolderDialog"));
    // The non-native dialog has Qt widgets, so its grid layout and button box can be reached and
    // the status label added.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setDirectory(initial);
    if (withStatus) {
        // The label spans a new row under the grid; with another layout, no status line is shown.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* status = new QLabel(&dialog);
            status->setObjectName(kStatusLabelName);
            status->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }

    // A highlighted entry is the selection; without one, the folder the dialog shows.
    auto selectionChanged = [this, &dialog](const QString& highlighted) {
        // An empty highlight reports the folder the dialog shows, and a path equal to the last one
        // is not reported again.
        const QString path =
            normalised(highlighted.isEmpty() ? dialog.directory().absolutePath() : highlighted);
        if (path != lastReportedPath_) {
            report(&dialog, path);
        }
    };
    connect(&dialog, &QFileDialog::currentChanged, this, selectionChanged);
    connect(&dialog, &QFileDialog::directoryEntered, this, selectionChanged);

    // The initial folder is reported before exec, so the handler sets the first status and OK
    // state.
    report(&dialog, initial);
    place(&dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // The owners take the folder from the last reported path, so the chosen one is reported when
    // it was typed rather than highlighted.
    const QString chosen = normalised(dialog.selectedFiles().value(0));
    if (!chosen.isEmpty() && chosen != lastReportedPath_) {
        report(nullptr, chosen);
    }
    // An accepted dialog counts only when some path has been reported.
    return !lastReportedPath_.isEmpty();
}

void TSHBrowseForFolderEx::place(QWidget* dialog) const {
    switch (showStyle_) {
        case ssNone:
            return;
        case ssCenterScreen: {
            QScreen* screen = dialog->screen();
            if (screen == nullptr) {
                return;
            }
            const QRect area = screen->availableGeometry();
            const QSize size = dialog->sizeHint();
            // Centred across and a third of the way down: on a 1920×1080 area a 600×400 dialog
            // goes to x 660, y 226.
            dialog->move(area.left() + (area.width() - size.width()) / 2,
                         area.top() + (area.height() - size.height()) / 3);
            return;
        }
        case ssClient: {
            auto* owner = qobject_cast<QWidget*>(parent());
            // The dialog goes to the owner window's top-left corner only once that window has been
            // created; otherwise it keeps its own position.
            if (owner == nullptr || !owner->window()->testAttribute(Qt::WA_WState_Created)) {
                return;
            }
            dialog->move(owner->window()->mapToGlobal(QPoint(0, 0)));
            return;
        }
    }
}

}  // namespace kasaneru::ui
