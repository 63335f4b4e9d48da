#include "ui/log_win_style.h"

#include <QApplication>
#include <QWidget>
#include <optional>
#include <system_error>

#include "core/settings_store.h"

namespace kasaneru::ui {

namespace {

using namespace kasaneru::settings;

// The desktop colour numbers the stored colours refer to, by their place in the palette.
std::optional<QPalette::ColorRole> roleOfSystemColour(unsigned index) {
    switch (index) {
        case 0:
            return QPalette::Button;  // scroll bar
        case 1:
            return QPalette::Window;  // desktop
        case 2:
            return QPalette::Highlight;  // active caption
        case 3:
            return QPalette::Mid;  // inactive caption
        case 4:
            return QPalette::Window;  // menu
        case 5:
            return QPalette::Base;  // window background
        case 6:
            return QPalette::Shadow;  // window frame
        case 7:
            return QPalette::WindowText;  // menu text
        case 8:
            return QPalette::Text;  // window text
        case 9:
            return QPalette::HighlightedText;  // caption text
        case 10:
            return QPalette::Mid;  // active border
        case 11:
            return QPalette::Midlight;  // inactive border
        case 12:
            return QPalette::Dark;  // application workspace
        case 13:
            return QPalette::Highlight;  // highlight
        case 14:
            return QPalette::HighlightedText;  // highlighted text
        case 15:
            return QPalette::Button;  // button face
        case 16:
            return QPalette::Dark;  // button shadow
        case 17:
            return QPalette::PlaceholderText;  // grey text
        case 18:
            return QPalette::ButtonText;  // button text
        case 19:
            return QPalette::Text;  // inactive caption text
        case 20:
            return QPalette::Light;  // button highlight
        case 21:
            return QPalette::Shadow;  // dark shadow
        case 22:
            return QPalette::Midlight;  // light
        case 23:
            return QPalette::ToolTipText;  // tooltip text
        case 24:
            return QPalette::ToolTipBase;  // tooltip background
        case 26:
            return QPalette::Link;  // hot-track
        case 27:
        case 28:
            return QPalette::Highlight;  // caption gradients
        case 29:
            return QPalette::Highlight;  // menu highlight
        case 30:
            return QPalette::Window;  // menu bar
        default:
            return std::nullopt;
    }
}

// Reading a group: a missing value ends it, so each reader says whether there was one.
class GroupReader {
public:
    explicit GroupReader(const SettingsStore& settings) : settings_(settings) {}

    std::optional<std::uint32_t> number(const char* name) const {
        return settings_.readRaw(kLogWin, name);
    }
    // A stored text never holds a NUL, so a default made of one tells a missing value apart.
    std::optional<std::string> text(const char* name) const {
        const std::string missing(1, '\0');
        try {
            std::string value = settings_.readText(kLogWin, name, missing);
            if (value != missing) {
                return value;
            }
        } catch (const SettingsError&) {
            // A value of another type counts as missing here: the fonts fail silently.
        }
        return std::nullopt;
    }

private:
    const SettingsStore& settings_;
};

void setBackground(QWidget& widget, const QColor& colour) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Base, colour);
    widget.setPalette(colours);
}

void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Text, colour);
    colours.setColor(QPalette::WindowText, colour);
    widget.setPalette(colours);
}

void setPointSize(QWidget& widget, std::uint32_t size) {
    if (size == 0 || size > 512) {
        return;
    }
    QFont font = widget.font();
    font.setPointSize(static_cast<int>(size));
    widget.setFont(font);
}

void setFamily(QWidget& widget, const std::string& name) {
    QFont font = widget.font();
    font.setFamily(QString::fromStdString(name));
    widget.setFont(font);
}

void setStyleText(QWidget& widget, const std::string& style) {
    QFont font = widget.font();
    ApplyFontStyleText(font, style);
    widget.setFont(font);
}

void applyLogPaneGroup(const GroupReader& read, QWidget& pane) {
    const auto back = read.number(logBackColor);
    if (!back) {
        return;
    }
    setBackground(pane, ColorFromStored(*back, QApplication::palette()));
    const auto colour = read.number(logFontColor);
    if (!colour) {
        return;
    }
    setTextColour(pane, ColorFromStored(*colour, QApplication::palette()));
    const auto size = read.number(logFontSize);
    if (!size) {
        return;
    }
    setPointSize(pane, *size);
    const auto name = read.text(logFontName);
    if (!name) {
        return;
    }
    setFamily(pane, *name);
    const auto style = read.text(logFontStyle);
    if (!style) {
        return;
    }
    setStyleText(pane, *style);
}

// The four list values go to one list; false when one was missing.
bool applyListValues(const GroupReader& read, QWidget& list) {
    const auto back = read.number(lstBackColor);
    if (!back) {
        return false;
    }
    setBackground(list, ColorFromStored(*back, QApplication::palette()));
    const auto colour = read.number(lstFontColor);
    if (!colour) {
        return false;
    }
    setTextColour(list, ColorFromStored(*colour, QApplication::palette()));
    const auto size = read.number(lstFontSize);
    if (!size) {
        return false;
    }
    setPointSize(list, *size);
    const auto name = read.text(lstFontName);
    if (!name) {
        return false;
    }
    setFamily(list, *name);
    return true;
}

void applyListGroup(const GroupReader& read, QWidget& sourceList, QWidget& destinationList) {
    if (!applyListValues(read, sourceList) || !applyListValues(read, destinationList)) {
        return;
    }
    const auto style = read.text(lstFontStyle);
    if (!style) {
        return;
    }
    setStyleText(sourceList, *style);
    setStyleText(destinationList, *style);
}

}  // namespace

QColor ColorFromStored(std::uint32_t stored, const QPalette& palette) {
    if ((stored & 0xFF000000U) == 0xFF000000U) {
        if (const auto role = roleOfSystemColour(stored & 0xFFU)) {
            return palette.color(QPalette::Active, *role);
        }
        return palette.color(QPalette::Active, QPalette::Text);
    }
    return QColor(static_cast<int>(stored & 0xFFU), static_cast<int>((stored >> 8) & 0xFFU),
                  static_cast<int>((stored >> 16) & 0xFFU));
}

void ApplyFontStyleText(QFont& font, const std::string& style) {
    const bool bold = style == "[fsBold]" || style == "[fsBold..fsItalic]";
    const bool italic = style == "[fsItalic]" || style == "[fsBold..fsItalic]";
    font.setBold(bold);
    font.setItalic(italic);
}

void ApplyLogWinStyle(const SettingsStore& settings, QWidget& logPane, QWidget& sourceList,
                      QWidget& destinationList) {
    const GroupReader read(settings);
    // An unreadable settings file leaves the fonts as they are, like a missing value.
    try {
        applyLogPaneGroup(read, logPane);
    } catch (const std::system_error&) {
    }
    try {
        applyListGroup(read, sourceList, destinationList);
    } catch (const std::system_error&) {
    }
}

}  // namespace kasaneru::ui
