/*
 * Runs a window command and shows any std::exception it throws in an error box over parent; other
 * exception types still propagate.
 */
#include "ui/error_guard.h"

#include <exception>

#include "ui/message_box.h"

namespace kasaneru::ui {

void RunGuarded(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        MessageBox::show(parent, MessageKind::Error, QString::fromStdString(error.what()));
    }
}

}  // namespace kasaneru::ui
