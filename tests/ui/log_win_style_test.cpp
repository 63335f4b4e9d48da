/*
 * Tests how stored log-window settings become colours and fonts. ApplyLogWinStyle reads a "log"
 * group for the log pane and an "lst" group for the source and destination lists, five values
 * each, and stops at the first missing value, so later values are not applied. writeGroup stores a
 * group with one value left out. applied reports which values reached a widget by comparing the
 * widget with the known stored values and with an untouched widget. Further tests cover the style
 * texts read by ApplyFontStyleText, the stored colour numbers read by ColorFromStored, and the
 * main window applying both groups in FormCreate.
 */
#include <QApplication>
#include <QPlainTextEdit>
#include <QtTest>

#include "ui/log_win_style.h"
#include "ui/main_window.h"
#include "window_test_home.h"

using kasaneru::SettingsStore;
using kasaneru::test::WindowTestHome;
using kasaneru::ui::ApplyFontStyleText;
using kasaneru::ui::ApplyLogWinStyle;
using kasaneru::ui::ColorFromStored;
namespace settings = kasaneru::settings;

namespace {

constexpr std::uint32_t kBack = 0x00332211;  // red 0x11, green 0x22, blue 0x33
constexpr std::uint32_t kText = 0x000000FF;  // pure red
constexpr int kSize = 17;
const char* const kFamily = "Kasaneru Test Sans";

// Writes the five values of a group except the one named `missing`.
void writeGroup(SettingsStore& store, const char* prefix, const QString& missing,
                const char* style) {
    // Joins the group prefix and the value name, so "log" and "BackColor" give the name
    // "logBackColor".
    const auto name = [prefix](const char* rest) { return std::string(prefix) + rest; };
    // Each value is written unless it is the one named in missing, so an empty missing writes all
    // five. Numbers go in raw and the font name and style go in as text.
    if (missing != "BackColor") {
        store.writeRaw(settings::kLogWin, name("BackColor"), kBack);
    }
    if (missing != "FontColor") {
        store.writeRaw(settings::kLogWin, name("FontColor"), kText);
    }
    if (missing != "FontSize") {
        store.writeRaw(settings::kLogWin, name("FontSize"), kSize);
    }
    if (missing != "FontName") {
        store.writeText(settings::kLogWin, name("FontName"), kFamily);
    }
    if (missing != "FontStyle") {
        store.writeText(settings::kLogWin, name("FontStyle"), style);
    }
}

// What a widget shows of the group, as a list of the values that arrived.
QStringList applied(const QWidget& widget, const QWidget& untouched) {
    // The checks run in the order the group is applied, so the result can be compared directly
    // with a leading part of the full list of names.
    QStringList got;
    if (widget.palette().color(QPalette::Base) == QColor(0x11, 0x22, 0x33)) {
        got << "BackColor";
    }
    if (widget.palette().color(QPalette::Text) == QColor(0xFF, 0, 0)) {
        got << "FontColor";
    }
    if (widget.font().pointSize() == kSize) {
        got << "FontSize";
    }
    if (widget.font().family() == QString::fromLatin1(kFamily)) {
        got << "FontName";
    }
    // The style counts as arrived only if boldness differs from a default widget, so every style
    // text used with applied has to change bold (the tests use fsBold or the fsBold..fsItalic
    // range).
    if (widget.font().bold() != untouched.font().bold()) {
        got << "FontStyle";
    }
    return got;
}

}  // namespace

class LogWinStyleTest : public QObject {
    Q_OBJECT

private slots:
    void logPaneGroupStopsAtAMissingValue_data();
    void logPaneGroupStopsAtAMissingValue();
    void listGroupStopsAtAMissingValue_data();
    void listGroupStopsAtAMissingValue();
    void styleTexts_data();
    void styleTexts();
    void storedColours_data();
    void storedColours();
    void windowAppliesTheGroupsAtStart();
};

// A missing value leaves only the values before it applied. For example, a missing FontSize gives
// all.mid(0, 2), which is BackColor and FontColor. A missing BackColor stops the group before
// anything is applied.
void LogWinStyleTest::logPaneGroupStopsAtAMissingValue_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("expected");
    const QStringList all = {"BackColor", "FontColor", "FontSize", "FontName", "FontStyle"};
    QTest::newRow("none missing") << "" << all;
    QTest::newRow("background") << "BackColor" << QStringList();
    QTest::newRow("text colour") << "FontColor" << all.mid(0, 1);
    QTest::newRow("size") << "FontSize" << all.mid(0, 2);
    QTest::newRow("name") << "FontName" << all.mid(0, 3);
    QTest::newRow("style") << "FontStyle" << all.mid(0, 4);
}

// A fresh WindowTestHome for each row keeps the settings of one row away from the next.
void LogWinStyleTest::logPaneGroupStopsAtAMissingValue() {
    QFETCH(QString, missing);
    QFETCH(QStringList, expected);
    WindowTestHome home;
    auto store = home.settings();
    writeGroup(store, "log", missing, "[fsBold]");
    QPlainTextEdit pane;
    QPlainTextEdit sources;
    QPlainTextEdit destination;
    // A default-constructed edit that gets no settings, used as the baseline for the bold check in
    // applied.
    const QPlainTextEdit untouched;
    ApplyLogWinStyle(store, pane, sources, destination);
    QCOMPARE(applied(pane, untouched), expected);
    // The list group has no values at all.
    QCOMPARE(applied(sources, untouched), QStringList());
}

// For the list group, BackColor, FontColor, FontSize and FontName go first to the source list and
// then to the destination list, and FontStyle comes last. A missing FontStyle therefore leaves
// both lists with the other four values.
void LogWinStyleTest::listGroupStopsAtAMissingValue_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("sourceList");
    QTest::addColumn<QStringList>("destinationList");
    const QStringList four = {"BackColor", "FontColor", "FontSize", "FontName"};
    QTest::newRow("none missing") << "" << four + QStringList({"FontStyle"})
                                  << four + QStringList({"FontStyle"});
    // The four values go to the source list and then to the destination list, so a missing one
    // stops before the destination list gets anything.
    QTest::newRow("size") << "FontSize" << four.mid(0, 2) << QStringList();
    QTest::newRow("name") << "FontName" << four.mid(0, 3) << QStringList();
    QTest::newRow("style") << "FontStyle" << four << four;
}

// Only the "lst" group is written, so the log pane has to stay untouched while the two lists get
// what the rows expect.
void LogWinStyleTest::listGroupStopsAtAMissingValue() {
    QFETCH(QString, missing);
    QFETCH(QStringList, sourceList);
    QFETCH(QStringList, destinationList);
    WindowTestHome home;
    auto store = home.settings();
    writeGroup(store, "lst", missing, "[fsBold..fsItalic]");
    QPlainTextEdit pane;
    QPlainTextEdit sources;
    QPlainTextEdit destination;
    const QPlainTextEdit untouched;
    ApplyLogWinStyle(store, pane, sources, destination);
    QCOMPARE(applied(sources, untouched), sourceList);
    QCOMPARE(applied(destination, untouched), destinationList);
    QCOMPARE(applied(pane, untouched), QStringList());
}

// The rows show the rules of the style text: it has to be in brackets, fsBold and fsItalic are
// kept, the range fsBold..fsItalic sets both, fsUnderline has no effect, and text without brackets
// sets neither.
void LogWinStyleTest::styleTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("bold") << "[fsBold]" << true << false;
    QTest::newRow("italic") << "[fsItalic]" << false << true;
    QTest::newRow("both") << "[fsBold..fsItalic]" << true << true;
    QTest::newRow("regular") << "[]" << false << false;
    QTest::newRow("underline is not kept") << "[fsUnderline]" << false << false;
    QTest::newRow("without brackets") << "fsBold" << false << false;
}

void LogWinStyleTest::styleTexts() {
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    // The font starts with each flag opposite to the expected result, so each check proves the
    // text set the flag, in either direction; "[]" clears both.
    QFont font;
    font.setBold(!bold);
    font.setItalic(!italic);
    ApplyFontStyleText(font, text.toStdString());
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
}

// A plain stored colour keeps red in its lowest byte: 0x00FF8000 gives red 0x00, green 0x80, blue
// 0xFF. Values whose top byte is 0xFF pick a role from the palette passed in, as each row pairs
// them.
void LogWinStyleTest::storedColours_data() {
    QTest::addColumn<uint>("stored");
    QTest::addColumn<QColor>("colour");
    const QPalette palette = QApplication::palette();
    QTest::newRow("plain colour") << 0x00FF8000U << QColor(0x00, 0x80, 0xFF);
    QTest::newRow("window background") << 0xFF000005U << palette.color(QPalette::Base);
    QTest::newRow("window text") << 0xFF000008U << palette.color(QPalette::Text);
    QTest::newRow("button face") << 0xFF00000FU << palette.color(QPalette::Button);
    QTest::newRow("highlight") << 0xFF00000DU << palette.color(QPalette::Highlight);
}

void LogWinStyleTest::storedColours() {
    QFETCH(uint, stored);
    QFETCH(QColor, colour);
    // The application palette is passed in, so the role colours resolve against the same palette
    // the data rows read.
    QCOMPARE(ColorFromStored(stored, QApplication::palette()), colour);
}

// Stores both groups with different styles (italic for the log, bold for the lists), then checks
// after FormCreate that the pane, found as RichEdit1, and both list views carry the stored values.
void LogWinStyleTest::windowAppliesTheGroupsAtStart() {
    WindowTestHome home;
    auto store = home.settings();
    writeGroup(store, "log", "", "[fsItalic]");
    writeGroup(store, "lst", "", "[fsBold]");
    kasaneru::ui::TFrmMain window(QStringLiteral(KASANERU_STANDIN_DIR));
    window.FormCreate({});
    auto* pane = window.findChild<QWidget*>("RichEdit1");
    QCOMPARE(pane->palette().color(QPalette::Base), QColor(0x11, 0x22, 0x33));
    QCOMPARE(pane->font().pointSize(), kSize);
    QVERIFY(pane->font().italic());
    for (const char* name : {"ListView_main", "ListView_sub"}) {
        auto* list = window.findChild<QWidget*>(name);
        QCOMPARE(list->font().family(), QString::fromLatin1(kFamily));
        QVERIFY(list->font().bold());
    }
}

QTEST_MAIN(LogWinStyleTest)
#include "log_win_style_test.moc"
