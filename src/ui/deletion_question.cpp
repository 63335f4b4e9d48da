/*
 * Asks before each deletion with four buttons, placing the box over the given window, and maps the
 * clicked button to a DeleteAnswer.
 */
#include "ui/deletion_question.h"

#include <QMessageBox>
#include <QPushButton>

#include "ui/message_box.h"

namespace kasaneru::ui {

DeleteAnswer AskDeletion(QWidget* window, const QString& text) {
    QMessageBox box(QMessageBox::Question, MessageBox::titleOf(MessageKind::Confirmation), text,
                    QMessageBox::NoButton, window);
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    QPushButton* abort = box.addButton(QStringLiteral("中止"), QMessageBox::RejectRole);
    QPushButton* all = box.addButton(QStringLiteral("すべてはい"), QMessageBox::AcceptRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    if (window != nullptr) {
        const QRect frame = window->frameGeometry();
        box.move(frame.left() + frame.width() / 4, frame.top() + frame.height() / 3);
    }
    box.exec();
    // Any result other than yes, abort or all, including No and closing the box, falls through to
    // the final No.
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == yes) {
        return DeleteAnswer::Yes;
    }
    if (clicked == abort) {
        return DeleteAnswer::Abort;
    }
    if (clicked == all) {
        return DeleteAnswer::YesToAll;
    }
    return DeleteAnswer::No;
}

}  // namespace kasaneru::ui
