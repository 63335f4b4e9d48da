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
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(kArrowWidth);
    return button;
}

}  // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = arrowButton(this, QStringLiteral("Up"), Qt::UpArrow);
    down_ = arrowButton(this, QStringLiteral("Down"), Qt::DownArrow);
    layout->addWidget(up_);
    layout->addWidget(down_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setAssociate(QLineEdit* field) {
    if (field_ != nullptr) {
        field_->removeEventFilter(this);
    }
    field_ = field;
    if (field_ != nullptr) {
        field_->installEventFilter(this);
    }
}

void UpDown::setPosition(int value) {
    position_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    if (field_ != nullptr) {
        field_->setText(QString::number(position_));
    }
}

void UpDown::step(int delta) {
    if (field_ != nullptr) {
        bool isNumber = false;
        const int typed = field_->text().toInt(&isNumber, 10);
        if (isNumber) {
            position_ = std::clamp(typed, minimum_, std::max(minimum_, maximum_));
        }
    }
    const long long next = static_cast<long long>(position_) + delta;
    if (next > maximum_) {
        setPosition(wrap_ ? minimum_ : maximum_);
    } else if (next < minimum_) {
        setPosition(wrap_ ? maximum_ : minimum_);
    } else {
        setPosition(static_cast<int>(next));
    }
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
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
