/*
 * Builds the program's modal message dialogs on QMessageBox, taking the icon and title from the
 * message kind. Both ask and show first look at one process-wide hook, and while it is set they
 * hand it the message and build no dialog. Placement is optional and only moves the box relative
 * to its parent's frame.
 */
#include "ui/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace kasaneru::ui {

namespace {

// The test seam; empty in the program.
MessageBox::Hook& testHook() {
    // A function-local static, so the hook is made on first use and lives until the program ends;
    // setTestHook overwrites it.
    static MessageBox::Hook hook;
    return hook;
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning: return QMessageBox::Warning;
        case MessageKind::Error: return QMessageBox::Critical;
        case MessageKind::Information: return QMessageBox::Information;
        case MessageKind::Confirmation: return QMessageBox::Question;
    }
    // Reached only for a value outside the four kinds; such a box gets no icon.
    return QMessageBox::NoIcon;
}

void place(QMessageBox& box, QWidget* parent) {
    if (parent == nullptr) {
        return;
    }
    const QRect frame = parent->frameGeometry();
    // This moves the box's top-left corner, not its centre: a parent frame at (100, 50) sized 800
    // by 600 puts the box at (300, 250).
    box.move(frame.left() + frame.width() / 4, frame.top() + frame.height() / 3);
}

}  // namespace

QString MessageBox::titleOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning: return QStringLiteral("警告");
        case MessageKind::Error: return QStringLiteral("エラー");
        case MessageKind::Information: return QStringLiteral("情報");
        case MessageKind::Confirmation: return QStringLiteral("確認");
    }
    return {};
}

Answer MessageBox::ask(QWidget* parent, MessageKind kind, const QString& text, bool placed) {
    if (testHook()) {
        // The hook is told this is a question, and its answer is returned as the user's.
        return testHook()(kind, text, true);
    }
    QMessageBox box(iconOf(kind), titleOf(kind), text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    if (placed) {
        place(box, parent);
    }
    box.exec();
    // Anything but the yes button counts as No, including closing the box without a click.
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

void MessageBox::show(QWidget* parent, MessageKind kind, const QString& text, bool placed) {
    if (testHook()) {
        // The hook's answer is ignored for a plain message.
        testHook()(kind, text, false);
        return;
    }
    QMessageBox box(iconOf(kind), titleOf(kind), text, QMessageBox::NoButton, parent);
    if (kind == MessageKind::Information) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    } else {
        box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    }
    if (placed) {
        place(box, parent);
    }
    box.exec();
}

void MessageBox::setTestHook(Hook hook) { testHook() = std::move(hook); }

}  // namespace kasaneru::ui
