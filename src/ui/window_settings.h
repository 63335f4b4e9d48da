#pragma once

#include <QPoint>
#include <array>
#include <optional>

class QSplitter;
class QWidget;

namespace kasaneru {
class SettingsStore;
}

namespace kasaneru::ui {

class DestinationListView;
class LogPane;
class MainToolBar;
class SourceListView;
class StatusPanels;

// The main window's values of section Window, with the defaults their reader passes.
struct WindowGeometry {
    int MainHeight = 567;
    int MainLeft = 0;
    int MainTop = 0;
    int MainWidth = 700;
    // Column(0) to Column(14): heights and widths of the lists and the log pane, the first status
    // panel's width and the shown list columns.
    std::array<int, 15> Column = {135, 660, 52,  660, 144, 660, 535, 346,
                                  50,  105, 119, 346, 118, 60,  110};
    // Which of them came from the settings; the others are the designed values.
    std::array<bool, 15> ColumnStored{};
    int MainTab = 1;
    int Viewmode = 4;
    // MTBar1Left and MTBar1Top; none unless both are stored as numbers.
    std::optional<QPoint> ToolBarPosition;
};

WindowGeometry ReadWindowGeometry(const SettingsStore& settings);
void WriteWindowGeometry(SettingsStore& settings, const WindowGeometry& geometry);

// The widgets whose sizes the Window values hold.
struct WindowWidgets {
    QWidget& window;
    QSplitter& splitter;  // Splitter2: ListView_main above it
    SourceListView& sources;
    DestinationListView& destination;
    LogPane& log;
    StatusPanels& status;
    MainToolBar& toolBar;
};

// Applies the sizes in the order they are read: the window's height, left, top and width, the
// lists and the log pane, the first status panel and the list columns. Sizes the layout decides
// (the widths, the log pane's height) are taken over by it. The designed widths of the size, date
// and free-space columns were made for a narrower font than the desktop's: until the user has
// widths of his own, those columns are made as wide as their longest text needs.
void ApplyWindowGeometry(const WindowGeometry& geometry, WindowWidgets& widgets);

// The sizes as they are now. MainTab and Viewmode are the caller's to fill in.
WindowGeometry GatherWindowGeometry(WindowWidgets& widgets);

}  // namespace kasaneru::ui
