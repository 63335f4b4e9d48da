#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <cstdint>
#include <string>

class QWidget;

namespace kasaneru {
class SettingsStore;
}

namespace kasaneru::ui {

// A colour as the settings store keeps it: 0x00BBGGRR, or 0xFF0000nn for the desktop's colour
// number nn (5 window background, 8 window text, 15 button face …), taken from the palette.
QColor ColorFromStored(std::uint32_t stored, const QPalette& palette);

// "[fsBold]", "[fsItalic]", "[fsBold..fsItalic]"; any other text is the regular style.
void ApplyFontStyleText(QFont& font, const std::string& style);

// The fonts and colours of section logWin on the log pane and the two lists. Each group is read
// in its order, and a missing value ends that group with what was applied before it kept.
void ApplyLogWinStyle(const SettingsStore& settings, QWidget& logPane, QWidget& sourceList,
                      QWidget& destinationList);

}  // namespace kasaneru::ui
