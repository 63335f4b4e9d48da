#pragma once

#include <QIcon>
#include <QStyle>

namespace kasaneru::ui {

// The desktop theme's icon of that name, or the style's standard icon where the theme has none,
// so that a button or menu item never stands without a picture.
QIcon ThemedIcon(const char* themeName, QStyle::StandardPixmap fallback);

// The program's own pictures, drawn for it and compiled in.
QIcon ProgramIcon();
// The tray icon's two images: 0 at rest, 1 while a run is under way.
QIcon TrayImage(int image);

}  // namespace kasaneru::ui
