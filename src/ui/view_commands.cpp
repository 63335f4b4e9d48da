/*
 * Keeps the main window's view actions, their check marks and the widgets they control in step. At
 * start the window calls applyViewmode, applyMainTab, applyVisibility and applyToolBarCaptions,
 * which tick and show without writing any settings. The Action slots either go through
 * chooseViewmode and chooseMainTab or set one widget from their action's checked state. They then
 * write the new value inside RunGuarded. viewmode() and mainTab() return the last value applied or
 * chosen.
 */
#include "ui/view_commands.h"

#include <QAction>
#include <QProgressBar>
#include <QTabWidget>
#include <QWidget>

#include "core/settings_store.h"
#include "ui/destination_list_view.h"
#include "ui/error_guard.h"
#include "ui/main_actions.h"
#include "ui/main_toolbar.h"
#include "ui/source_list_view.h"
#include "ui/status_panels.h"

namespace kasaneru::ui {

namespace {

// These counts match the lengths of styles_ and sides_, whose index n-1 holds the action for the
// 1-based number n.
constexpr int kStyleCount = 5;
constexpr int kSideCount = 4;

// Numbers 1 to 3 map to North, South and East; 4 and any other value map to West.
QTabWidget::TabPosition sideOf(int mainTab) {
    switch (mainTab) {
        case 1:
            return QTabWidget::North;
        case 2:
            return QTabWidget::South;
        case 3:
            return QTabWidget::East;
        default:
            return QTabWidget::West;
    }
}

}  // namespace

// The order of styles_ and sides_ here fixes which number each action stands for, so it must match
// the slots in the header.
ViewCommands::ViewCommands(MainActions& actions, Widgets widgets, QObject* parent)
    : QObject(parent),
      widgets_(widgets),
      styles_{actions["Action_vsIcon"], actions["Action_vsSmallIcon"], actions["Action_vsList"],
              actions["Action_vsReport"], actions["Action_vsReportF"]},
      sides_{actions["Action_menu_up"], actions["Action_menu_down"], actions["Action_menu_right"],
             actions["Action_menu_left"]},
      toolbar_(actions["Action_toolbar"]),
      toolbarCaptions_(actions["Action_toolbar_Cap"]),
      statusBar_(actions["Action_StatusBar"]),
      progress_(actions["Action_shori_hyoji"]),
      onTop_(actions["Action_temae"]) {
    connect(styles_[0], &QAction::triggered, this, &ViewCommands::Action_vsIconExecute);
    connect(styles_[1], &QAction::triggered, this, &ViewCommands::Action_vsSmallIconExecute);
    connect(styles_[2], &QAction::triggered, this, &ViewCommands::Action_vsListExecute);
    connect(styles_[3], &QAction::triggered, this, &ViewCommands::Action_vsReportExecute);
    connect(styles_[4], &QAction::triggered, this, &ViewCommands::Action_vsReportFExecute);
    connect(actions["Action_vs_select"], &QAction::triggered, this,
            &ViewCommands::Action_vs_selectExecute);
    connect(sides_[0], &QAction::triggered, this, &ViewCommands::Action_menu_upExecute);
    connect(sides_[1], &QAction::triggered, this, &ViewCommands::Action_menu_downExecute);
    connect(sides_[2], &QAction::triggered, this, &ViewCommands::Action_menu_rightExecute);
    connect(sides_[3], &QAction::triggered, this, &ViewCommands::Action_menu_leftExecute);
    connect(toolbar_, &QAction::triggered, this, &ViewCommands::Action_toolbarExecute);
    connect(toolbarCaptions_, &QAction::triggered, this, &ViewCommands::Action_toolbar_CapExecute);
    connect(statusBar_, &QAction::triggered, this, &ViewCommands::Action_StatusBarExecute);
    connect(progress_, &QAction::triggered, this, &ViewCommands::Action_shori_hyojiExecute);
    connect(onTop_, &QAction::triggered, this, &ViewCommands::Action_temaeExecute);
}

void ViewCommands::tickViewmode(int viewmode) {
    // Passing 0, or any number outside 1 to 5, unticks every style.
    for (int style = 1; style <= kStyleCount; ++style) {
        styles_[style - 1]->setChecked(style == viewmode);
    }
}

void ViewCommands::tickMainTab(int mainTab) {
    for (int side = 1; side <= kSideCount; ++side) {
        sides_[side - 1]->setChecked(side == mainTab);
    }
}

void ViewCommands::applyViewmode(int viewmode) {
    viewmode_ = viewmode;
    // When the source list rejects the style, nothing is ticked. viewmode_ still keeps the value
    // asked for, so it is written back unchanged.
    if (widgets_.sources.setViewStyle(viewmode)) {
        tickViewmode(viewmode);
    } else {
        tickViewmode(0);
    }
}

void ViewCommands::applyMainTab(int mainTab) {
    mainTab_ = mainTab;
    const bool known = mainTab >= 1 && mainTab <= kSideCount;
    // An unknown side puts the tabs West and ticks nothing, while mainTab_ keeps the raw value.
    widgets_.pages.setTabPosition(sideOf(known ? mainTab : 4));
    tickMainTab(known ? mainTab : 0);
}

void ViewCommands::chooseViewmode(int viewmode) {
    // Unlike applyViewmode, the result of setViewStyle is ignored here and the chosen style is
    // ticked regardless.
    widgets_.sources.setViewStyle(viewmode);
    tickViewmode(viewmode);
    viewmode_ = viewmode;
    // The view and the tick have already changed by this point, so a failing write leaves the new
    // style shown but not stored.
    RunGuarded(&widgets_.window,
               [viewmode] { SettingsStore().write(settings::Viewmode, viewmode); });
}

void ViewCommands::Action_vs_selectExecute() {
    for (int style = 1; style <= kStyleCount; ++style) {
        if (styles_[style - 1]->isChecked()) {
            // Cycles through the styles: a checked 3 becomes 4, and a checked 5 wraps to 1. When
            // no style is ticked, nothing happens.
            chooseViewmode(style % kStyleCount + 1);
            return;
        }
    }
}

void ViewCommands::chooseMainTab(int mainTab) {
    widgets_.pages.setTabPosition(sideOf(mainTab));
    tickMainTab(mainTab);
    mainTab_ = mainTab;
    RunGuarded(&widgets_.window, [mainTab] { SettingsStore().write(settings::MainTab, mainTab); });
    // Moving the tabs rebuilds the pages' layout; the closed columns must stay closed.
    widgets_.sources.resetHiddenColumns();
    widgets_.destination.resetHiddenColumns();
}

void ViewCommands::applyVisibility() {
    // The one progress action controls both bars together.
    widgets_.toolBar.setVisible(toolbar_->isChecked());
    widgets_.status.setVisible(statusBar_->isChecked());
    widgets_.overall.setVisible(progress_->isChecked());
    widgets_.file.setVisible(progress_->isChecked());
}

void ViewCommands::applyToolBarCaptions() {
    widgets_.toolBar.setCaptionsShown(toolbarCaptions_->isChecked());
}

void ViewCommands::Action_toolbarExecute() {
    // A checkable QAction has already toggled when triggered is emitted, so isChecked gives the
    // new state.
    const bool shown = toolbar_->isChecked();
    widgets_.toolBar.setVisible(shown);
    RunGuarded(&widgets_.window, [shown] { SettingsStore().write(settings::ToolBar, shown); });
}

void ViewCommands::Action_toolbar_CapExecute() {
    const bool shown = toolbarCaptions_->isChecked();
    widgets_.toolBar.setCaptionsShown(shown);
    RunGuarded(&widgets_.window, [shown] { SettingsStore().write(settings::ToolBar_Cap, shown); });
}

void ViewCommands::Action_StatusBarExecute() {
    // The status bar has its own row below the pages, so it stays below the progress bars
    // without hiding them first.
    const bool shown = statusBar_->isChecked();
    widgets_.status.setVisible(shown);
    RunGuarded(&widgets_.window, [shown] { SettingsStore().write(settings::StatusBar, shown); });
}

void ViewCommands::Action_shori_hyojiExecute() {
    const bool shown = progress_->isChecked();
    // Both bars share the one Progress setting.
    widgets_.overall.setVisible(shown);
    widgets_.file.setVisible(shown);
    RunGuarded(&widgets_.window, [shown] { SettingsStore().write(settings::Progress, shown); });
}

void ViewCommands::Action_temaeExecute() {
    QWidget& window = widgets_.window;
    const bool wasVisible = window.isVisible();
    // The checked state is applied as the flag but not written to the settings.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop_->isChecked());
    // Changing a window flag hides the window; it comes back where it was.
    if (wasVisible) {
        window.show();
    }
}

}  // namespace kasaneru::ui
