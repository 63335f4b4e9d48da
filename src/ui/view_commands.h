#pragma once

#include <QObject>

class QAction;
class QProgressBar;
class QTabWidget;
class QWidget;

namespace kasaneru::ui {

class DestinationListView;
class MainActions;
class MainToolBar;
class SourceListView;
class StatusPanels;

// The view commands of the main window: the five styles of the source list, the side of the
// page tabs, the tool bar, its captions, the status bar, the progress bars and always-on-top.
// Every choice but always-on-top is stored at once.
class ViewCommands : public QObject {
    Q_OBJECT

public:
    struct Widgets {
        QWidget& window;
        SourceListView& sources;
        DestinationListView& destination;
        QTabWidget& pages;
        MainToolBar& toolBar;
        StatusPanels& status;
        QProgressBar& overall;
        QProgressBar& file;
    };

    ViewCommands(MainActions& actions, Widgets widgets, QObject* parent = nullptr);

    // The stored Viewmode and MainTab (written back with the window settings as they are).
    int viewmode() const { return viewmode_; }
    int mainTab() const { return mainTab_; }

    // At start: a value out of range ticks nothing and leaves the designed style or side.
    void applyViewmode(int viewmode);
    void applyMainTab(int mainTab);
    // At start: shows or hides the tool band, the status bar and the progress bars as their
    // commands are ticked.
    void applyVisibility();
    // The captions of the tool bar as their command is ticked.
    void applyToolBarCaptions();

public slots:
    void Action_vsIconExecute() { chooseViewmode(1); }
    void Action_vsSmallIconExecute() { chooseViewmode(2); }
    void Action_vsListExecute() { chooseViewmode(3); }
    void Action_vsReportExecute() { chooseViewmode(4); }
    void Action_vsReportFExecute() { chooseViewmode(5); }
    void Action_vs_selectExecute();
    void Action_menu_upExecute() { chooseMainTab(1); }
    void Action_menu_downExecute() { chooseMainTab(2); }
    void Action_menu_rightExecute() { chooseMainTab(3); }
    void Action_menu_leftExecute() { chooseMainTab(4); }
    void Action_toolbarExecute();
    void Action_toolbar_CapExecute();
    void Action_StatusBarExecute();
    void Action_shori_hyojiExecute();
    void Action_temaeExecute();

private:
    void chooseViewmode(int viewmode);
    void chooseMainTab(int mainTab);
    void tickViewmode(int viewmode);
    void tickMainTab(int mainTab);

    Widgets widgets_;
    QAction* styles_[5];
    QAction* sides_[4];
    QAction* toolbar_;
    QAction* toolbarCaptions_;
    QAction* statusBar_;
    QAction* progress_;
    QAction* onTop_;
    int viewmode_ = 0;
    int mainTab_ = 0;
};

}  // namespace kasaneru::ui
