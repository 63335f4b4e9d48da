#include "ui/app_icons.h"

#include <QApplication>

// The pictures live in a static library, whose resource registration the linker would drop
// unless something calls it.
static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace kasaneru::ui {

namespace {

// Registering again is harmless: Qt keeps one copy of the same data.
void ensureResources() {
    registerIconResources();
}

}  // namespace

QIcon ThemedIcon(const char* themeName, QStyle::StandardPixmap fallback) {
    const QString name = QString::fromLatin1(themeName);
    if (QIcon::hasThemeIcon(name)) {
        return QIcon::fromTheme(name);
    }
    return QApplication::style()->standardIcon(fallback);
}

QIcon ProgramIcon() {
    ensureResources();
    return QIcon(QStringLiteral(":/icons/kasaneru.svg"));
}

QIcon TrayImage(int image) {
    ensureResources();
    return QIcon(image == 1 ? QStringLiteral(":/icons/tray_running.svg")
                            : QStringLiteral(":/icons/tray_idle.svg"));
}

}  // namespace kasaneru::ui
