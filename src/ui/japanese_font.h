#pragma once

#include <QString>

namespace kasaneru::ui {

// The family the desktop draws Japanese text in with its sans-serif font (fontconfig's choice
// for Japanese); the application font's family when no font covers Japanese.
QString DefaultJapaneseFontFamily();

}  // namespace kasaneru::ui
