#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
#include <type_traits>

// Finding and driving the widgets of a dialog or window by their object names.
namespace kasaneru::test {

// The named object below `parent`. A missing one ends the test run at once with its name, rather
// than with a crash at its first use.
template <typename T>
T* child(QObject& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    if (found == nullptr) {
        qFatal("no child %s", qPrintable(name));
    }
    return found;
}

inline QAction* action(QObject& window, const QString& name) {
    return child<QAction>(window, name);
}

// Clicks the named button near its left edge: check boxes and radio buttons take clicks on their
// box and caption only, other buttons anywhere.
inline void click(QObject& parent, const QString& name) {
    auto* button = child<QAbstractButton>(parent, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The text of the named line edit.
inline QString editText(QObject& parent, const QString& name) {
    return child<QLineEdit>(parent, name)->text();
}

// Runs `action` on the modal dialog that the next modal loop shows, which must be a `Dialog`.
template <typename Dialog = QDialog>
void onNextModal(std::function<void(std::type_identity_t<Dialog>&)> action) {
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            qFatal("no modal dialog of the expected kind");
        }
        QPointer<Dialog> guard(dialog);
        action(*dialog);
        // A failed check must not leave the modal loop waiting.
        if (guard && guard->isVisible()) {
            guard->reject();
        }
    });
}

}  // namespace kasaneru::test
