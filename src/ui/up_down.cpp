/*
 * Builds the arrow-button pair and the UpDown widget that steps the number in an associated
 * QLineEdit. Clicks on either arrow and the Up or Down key inside the field all go to step. step
 * first re-reads the field's text, then moves the position by one, clamping or wrapping.
 * setPosition writes the result back as digits.
 */
#include "ui/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kasaneru::ui {

namespace {

constexpr int kArrowWidth = 16;

QToolButton* arrowButton(QWidget* parent, const QString& name, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    // Auto-repeat emits clicked over and over while the button is held, and each emission is one
    // step.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(kArrowWidth);
    return button;
}

}  // namespace

UpDownArrows addUpDownArrows(QWidget& holder, const QString& upName, const QString& downName) {
    auto* layout = new QVBoxLayout(&holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const UpDownArrows arrows{arrowButton(&holder, upName, Qt::UpArrow),
                              arrowButton(&holder, downName, Qt::DownArrow)};
    layout->addWidget(arrows.up);
    layout->addWidget(arrows.down);
    return arrows;
}

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    const UpDownArrows arrows =
        addUpDownArrows(*this, QStringLiteral("Up"), QStringLiteral("Down"));
    up_ = arrows.up;
    down_ = arrows.down;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setAssociate(QLineEdit* field) {
    // The filter is taken off the previous field, so its keys stop stepping once another field (or
    // null) is associated.
    if (field_ != nullptr) {
        field_->removeEventFilter(this);
    }
    field_ = field;
    if (field_ != nullptr) {
        field_->installEventFilter(this);
    }
}

void UpDown::setPosition(int value) {
    // Using max(minimum, maximum) as the upper bound keeps clamp's low-not-above-high rule when
    // maximum is set below minimum. In that case every position becomes minimum: minimum 10 and
    // maximum 5 give 10.
    position_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    if (field_ != nullptr) {
        field_->setText(QString::number(position_));
    }
}

void UpDown::step(int delta) {
    if (field_ != nullptr) {
        bool isNumber = false;
        // Text that is not a base-10 integer, such as "12a" or an empty field, leaves position_ as
        // it was.
        const int typed = field_->text().toInt(&isNumber, 10);
        if (isNumber) {
            // A typed number outside the range is pulled in first: 150 with maximum 100 becomes
            // 100 before the step.
            position_ = std::clamp(typed, minimum_, std::max(minimum_, maximum_));
        }
    }
    // The sum is computed in long long, so stepping up from INT_MAX cannot overflow before the
    // comparison.
    const long long next = static_cast<long long>(position_) + delta;
    if (next > maximum_) {
        // With range 0 to 100 and position 100, a step up gives 0 when wrap_ is on and stays at
        // 100 when it is off.
        setPosition(wrap_ ? minimum_ : maximum_);
    } else if (next < minimum_) {
        setPosition(wrap_ ? maximum_ : minimum_);
    } else {
        setPosition(static_cast<int>(next));
    }
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // While the widget is disabled, the Up and Down keys pass through to the field unhandled.
    if (watched == field_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kasaneru::ui
