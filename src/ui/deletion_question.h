#pragma once

#include <QString>

#include "engine/engine_host.h"

class QWidget;

namespace kasaneru::ui {

// The mirror's question before it deletes a file: Yes, No, "中止" (stop asking and deleting) and
// "すべてはい" (yes to all), placed at a quarter of the window's width and a third of its height.
// Closing the box counts as No.
DeleteAnswer AskDeletion(QWidget* window, const QString& text);

}  // namespace kasaneru::ui
