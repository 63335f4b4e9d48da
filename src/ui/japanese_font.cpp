#include "ui/japanese_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

namespace kasaneru::ui {

QString DefaultJapaneseFontFamily() {
    QFont sans(QStringLiteral("sans-serif"));
    sans.setStyleHint(QFont::SansSerif);
    // The font chosen for Japanese script is the one the desktop's fallback rules pick, not the
    // family the Latin letters of "sans-serif" resolve to.
    const QString family = QRawFont::fromFont(sans, QFontDatabase::Japanese).familyName();
    if (!family.isEmpty()) {
        return family;
    }
    return QFontInfo(QApplication::font()).family();
}

}  // namespace kasaneru::ui
