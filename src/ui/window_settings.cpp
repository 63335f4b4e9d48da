/*
 * Moves the main window's geometry between the settings store and the widgets. ReadWindowGeometry
 * and WriteWindowGeometry copy a WindowGeometry to and from the store. GatherWindowGeometry takes
 * it from the live widgets, and ApplyWindowGeometry puts it back. Both share one Column layout:
 * slots 0 to 6 hold pane sizes and the status panel's width, and slots 7 to 14 hold list column
 * widths as mapped by kSourceColumnValues and kDestinationColumnValues.
 */
#include "ui/window_settings.h"

#include <QSplitter>
#include <QWidget>

#include "core/settings_store.h"
#include "ui/destination_list_view.h"
#include "ui/log_pane.h"
#include "ui/main_toolbar.h"
#include "ui/source_list_view.h"
#include "ui/status_panels.h"

namespace kasaneru::ui {

namespace {

using namespace kasaneru::settings;

// Entry i is the setting that stores Column[i].
constexpr const NumberSetting* kColumns[15] = {
    &Column0, &Column1, &Column2,  &Column3,  &Column4,  &Column5,  &Column6,  &Column7,
    &Column8, &Column9, &Column10, &Column11, &Column12, &Column13, &Column14,
};

// Which Column() value holds the width of each shown list column.
constexpr int kSourceColumnValues[5] = {7, 8, 9, 10, 13};
// The source list's five columns use slots 7, 8, 9, 10 and 13, and the destination list's three
// columns use slots 11, 12 and 14.
constexpr int kDestinationColumnValues[3] = {11, 12, 14};

// The longest texts of the columns whose designed width may not hold them, by Column() value:
// the size (Column(8)), the date (Column(10)) and the free space (Column(12)).
struct WidestText {
    int value;
    const char* text;
};
constexpr WidestText kWidestTexts[] = {
    {8, "999,999KB"},
    {10, "0000/00/00 00:00:00 水曜日"},
    {12, "999,999,999,999 バイト"},
};

// The width a column needs to show `text` whole in `view`'s font, with the cell's margins.
int widthFor(const QWidget& view, const char* text) {
    // The 16 px added covers the cell's margins, and the result depends on the given view's
    // current font.
    return view.fontMetrics().horizontalAdvance(QString::fromUtf8(text)) + 16;
}

}  // namespace

WindowGeometry ReadWindowGeometry(const SettingsStore& settings) {
    WindowGeometry geometry;
    geometry.MainHeight = settings.read(MainHeight);
    geometry.MainLeft = settings.read(MainLeft);
    geometry.MainTop = settings.read(MainTop);
    geometry.MainWidth = settings.read(MainWidth);
    for (std::size_t i = 0; i < geometry.Column.size(); ++i) {
        geometry.Column[i] = settings.read(*kColumns[i]);
        // ColumnStored records whether the entry has text in the store, which tells an actually
        // stored width apart from the number read back for an empty or missing entry.
        geometry.ColumnStored[i] = !settings.readText(kWindow, kColumns[i]->name, "").empty();
    }
    geometry.MainTab = settings.read(MainTab);
    geometry.Viewmode = settings.read(Viewmode);
    const auto top = settings.readRaw(kWindow, MTBar1Top);
    const auto left = settings.readRaw(kWindow, MTBar1Left);
    // The tool bar position is set only when both raw values exist; otherwise it stays empty.
    if (top && left) {
        // The raw unsigned values pass through int32_t, so a negative coordinate stored as a large
        // unsigned number comes back negative: 0xFFFFFFF6 becomes -10.
        geometry.ToolBarPosition = QPoint(static_cast<int>(static_cast<std::int32_t>(*left)),
                                          static_cast<int>(static_cast<std::int32_t>(*top)));
    }
    return geometry;
}

void WriteWindowGeometry(SettingsStore& settings, const WindowGeometry& geometry) {
    settings.write(MainHeight, geometry.MainHeight);
    settings.write(MainLeft, geometry.MainLeft);
    settings.write(MainTop, geometry.MainTop);
    settings.write(MainWidth, geometry.MainWidth);
    for (std::size_t i = 0; i < geometry.Column.size(); ++i) {
        settings.write(*kColumns[i], geometry.Column[i]);
    }
    settings.write(MainTab, geometry.MainTab);
    settings.write(Viewmode, geometry.Viewmode);
    // With no position, the stored MTBar1 entries are left as they were.
    if (geometry.ToolBarPosition) {
        settings.writeRaw(kWindow, MTBar1Top,
                          static_cast<std::uint32_t>(geometry.ToolBarPosition->y()));
        settings.writeRaw(kWindow, MTBar1Left,
                          static_cast<std::uint32_t>(geometry.ToolBarPosition->x()));
    }
}

void ApplyWindowGeometry(const WindowGeometry& given, WindowWidgets& widgets) {
    WindowGeometry geometry = given;
    for (const WidestText& widest : kWidestTexts) {
        const auto value = static_cast<std::size_t>(widest.value);
        // Only widths that were never stored are widened to fit their longest text. A stored width
        // is kept even when it is narrower.
        if (!geometry.ColumnStored[value]) {
            // Slot 12 belongs to the destination list, so its text is measured in that list's
            // font; the other slots use the source list's font.
            const QWidget& view = widest.value == 12
                                      ? static_cast<const QWidget&>(widgets.destination)
                                      : widgets.sources;
            geometry.Column[value] = qMax(geometry.Column[value], widthFor(view, widest.text));
        }
    }
    QWidget& window = widgets.window;
    // Height, left, top and width are set one at a time, and each call keeps the other coordinate
    // at its current value.
    window.resize(window.width(), geometry.MainHeight);
    window.move(geometry.MainLeft, window.y());
    window.move(window.x(), geometry.MainTop);
    window.resize(geometry.MainWidth, window.height());

    const auto& column = geometry.Column;
    // The splitter hands every change of the window's height to the lower part, so the source
    // list keeps the height it was given.
    QList<int> sizes = widgets.splitter.sizes();
    // The total is at least column[0] + 1, so the lower part keeps at least 1 px. With sizes 300
    // and 200, a column[0] of 350 gives 350 and 150, and a column[0] of 600 gives 600 and 1.
    const int total = qMax(sizes.value(0) + sizes.value(1), column[0] + 1);
    widgets.splitter.setSizes({column[0], qMax(1, total - column[0])});
    widgets.sources.resize(column[1], widgets.sources.height());
    // A negative stored height is clamped to 0 before it is fixed.
    widgets.destination.setFixedHeight(qMax(0, column[2]));
    widgets.destination.resize(column[3], widgets.destination.height());
    // Slot 5 is the log's width and slot 4 its height.
    widgets.log.resize(column[5], column[4]);
    widgets.status.setPanelWidth(0, column[6]);

    SourceListView::ColumnWidths sourceWidths{};
    for (std::size_t i = 0; i < sourceWidths.size(); ++i) {
        // Copies each source column's width from the slot its map entry names, for example
        // sourceWidths[4] from Column[13].
        sourceWidths[i] = column[static_cast<std::size_t>(kSourceColumnValues[i])];
    }
    widgets.sources.setColumnWidths(sourceWidths);
    DestinationListView::ColumnWidths destinationWidths{};
    for (std::size_t i = 0; i < destinationWidths.size(); ++i) {
        destinationWidths[i] = column[static_cast<std::size_t>(kDestinationColumnValues[i])];
    }
    widgets.destination.setColumnWidths(destinationWidths);
}

WindowGeometry GatherWindowGeometry(WindowWidgets& widgets) {
    WindowGeometry geometry;
    // The column widths first, before anything else is looked at.
    const SourceListView::ColumnWidths sourceWidths = widgets.sources.columnWidths();
    const DestinationListView::ColumnWidths destinationWidths = widgets.destination.columnWidths();
    auto& column = geometry.Column;
    for (std::size_t i = 0; i < sourceWidths.size(); ++i) {
        column[static_cast<std::size_t>(kSourceColumnValues[i])] = sourceWidths[i];
    }
    for (std::size_t i = 0; i < destinationWidths.size(); ++i) {
        column[static_cast<std::size_t>(kDestinationColumnValues[i])] = destinationWidths[i];
    }

    const QWidget& window = widgets.window;
    geometry.MainHeight = window.height();
    geometry.MainLeft = window.x();
    geometry.MainTop = window.y();
    geometry.MainWidth = window.width();
    // The pane sizes fill slots 0 to 6, mirroring how ApplyWindowGeometry reads them.
    column[0] = widgets.sources.height();
    column[1] = widgets.sources.width();
    column[2] = widgets.destination.height();
    column[3] = widgets.destination.width();
    column[4] = widgets.log.height();
    column[5] = widgets.log.width();
    column[6] = widgets.status.panelWidth(0);
    // An empty position here means WriteWindowGeometry leaves the stored tool bar entries
    // untouched.
    geometry.ToolBarPosition = widgets.toolBar.barPosition();
    return geometry;
}

}  // namespace kasaneru::ui
