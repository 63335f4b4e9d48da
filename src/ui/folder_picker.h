#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QWidget;

namespace kasaneru::ui {

// A folder picker component: chooses the root and the initially selected folder, places the
// dialog, reports every selection change to a handler that may set a status text and enable or
// disable the OK button, and returns the chosen folder. Owners keep one instance and its
// properties between uses.
class TSHBrowseForFolderEx : public QObject {
    Q_OBJECT

public:
    enum TShowStyle { ssNone, ssCenterScreen, ssClient };
    Q_ENUM(TShowStyle)
    enum TRootFolder {
        rfDesktop,
        rfManual,
        rfDrives,
        rfDesktopDir,
        rfFavorites,
        rfPrograms,
        rfRecent,
        rfSendTo,
        rfStartMenu,
        rfStartup,
        rfTemplates
    };
    Q_ENUM(TRootFolder)
    enum TSelectFolder {
        sfDesktop,
        sfManual,
        sfDrives,
        sfDesktopDir,
        sfFavorites,
        sfPrograms,
        sfRecent,
        sfSendTo,
        sfStartMenu,
        sfStartup,
        sfTemplates
    };
    Q_ENUM(TSelectFolder)
    enum TSHBrowseOption {
        sboDontGoBelowDomain,
        sboReturnFSAncestors,
        sboReturnOnlyFSDirs,
        sboStatusTextAndShowPath,
        sboStatusText
    };
    Q_ENUM(TSHBrowseOption)
    enum TOKButtonState { obsDefault, obsEnabled, obsDisabled };
    Q_ENUM(TOKButtonState)

    // A set of browse options.
    class TSHBrowseOptions {
    public:
        TSHBrowseOptions() = default;
        TSHBrowseOptions(std::initializer_list<TSHBrowseOption> options) {
            for (auto option : options) {
                bits_ |= 1U << option;
            }
        }
        bool contains(TSHBrowseOption option) const { return (bits_ & (1U << option)) != 0; }
        bool operator==(const TSHBrowseOptions&) const = default;

    private:
        unsigned bits_ = 0;
    };

    // The handler of selection changes: the component, the dialog, the file-system path of the
    // new selection (empty when it has none), and the status text and OK-button state it may set.
    using TSHBrowseEvent =
        std::function<void(TSHBrowseForFolderEx& sender, QWidget* dialog, const QString& path,
                           QString& showText, TOKButtonState& okButtonState)>;

    explicit TSHBrowseForFolderEx(QObject* owner = nullptr);

    TSelectFolder SelectFolder() const { return selectFolder_; }
    void setSelectFolder(TSelectFolder value);
    QString SelectFolderName() const { return selectFolderName_; }
    void setSelectFolderName(const QString& value);
    QString Caption() const { return caption_; }
    void setCaption(const QString& value);
    TSHBrowseOptions Options() const { return options_; }
    void setOptions(TSHBrowseOptions value);
    TRootFolder RootFolder() const { return rootFolder_; }
    void setRootFolder(TRootFolder value);
    QString RootFolderName() const { return rootFolderName_; }
    void setRootFolderName(const QString& value);
    TShowStyle ShowStyle() const { return showStyle_; }
    void setShowStyle(TShowStyle value);
    void setOnSelectionChanged(TSHBrowseEvent handler) { onSelectionChanged_ = std::move(handler); }

    // Shows the dialog modally; true when the user confirmed a folder. False without showing
    // anything when the root folder does not exist.
    bool Execute();

    // Results of the last Execute.
    QString SelectedPath() const { return selectedPath_; }
    QString SelectedDisplayName() const { return selectedDisplayName_; }

    // Calls the handler when one is set.
    void SelectionChanged(QWidget* dialog, const QString& path, QString& showText,
                          TOKButtonState& okButtonState);

    // The browse flags the options stand for, ORed in option order; the status-and-path option
    // also sets `showPathAsStatus` and ends the scan.
    static unsigned browseFlags(TSHBrowseOptions options, bool& showPathAsStatus);

    // The folder a special folder stands for on this desktop (XDG user folders); for the Manual
    // value, the desktop's.
    static QString specialFolderPath(TSelectFolder folder);
    static QString specialFolderPath(TRootFolder folder);

    // The folder the dialog opens at: SelectFolderName when SelectFolder is sfManual and the name
    // is an existing folder, else the special folder of SelectFolder.
    QString initialFolder() const;
    // The root folder: RootFolderName when RootFolder is rfManual and the name is an existing
    // folder, else the special folder of RootFolder.
    QString rootFolder() const;

    // Tests answer instead of a person: while a hook is set Execute shows no dialog, hands the
    // picker to the hook and plays the returned script as the user's moves: every highlighted
    // path is reported like a selection change, and a confirmed script returns the last one.
    struct Script {
        QStringList highlighted;
        bool confirmed = false;
    };
    using TestHook = std::function<Script(const TSHBrowseForFolderEx& picker)>;
    static void setTestHook(TestHook hook);

    // What the last report showed (tests read it; the dialog shows it in its status line).
    QString lastStatusText() const { return lastStatusText_; }
    TOKButtonState lastOkButtonState() const { return lastOkButtonState_; }

private:
    // One notification of the dialog: asks the handler and applies status text and OK state.
    void report(QWidget* dialog, const QString& path);
    bool runDialog(const QString& initial, bool withStatus);
    void place(QWidget* dialog) const;

    TSelectFolder selectFolder_ = sfDrives;
    QString selectFolderName_;
    QString caption_;
    TSHBrowseOptions options_{sboReturnOnlyFSDirs};
    TRootFolder rootFolder_ = rfDesktop;
    QString rootFolderName_;
    TShowStyle showStyle_ = ssClient;
    TSHBrowseEvent onSelectionChanged_;

    QString selectedPath_;
    QString selectedDisplayName_;
    bool showPathAsStatus_ = false;
    QString lastReportedPath_;
    QString lastStatusText_;
    TOKButtonState lastOkButtonState_ = obsDefault;
};

}  // namespace kasaneru::ui
