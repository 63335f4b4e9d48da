/*
 * Decides from Qt's platform name whether fades run: true only for xcb, windows and cocoa, and
 * false for every other platform.
 */
#include "ui/window_fade.h"

#include <QGuiApplication>
#include <QString>

namespace kasaneru::ui {

bool WindowSystemFades() {
    const QString system = QGuiApplication::platformName();
    return system == QStringLiteral("xcb") || system == QStringLiteral("windows") ||
           system == QStringLiteral("cocoa");
}

}  // namespace kasaneru::ui
