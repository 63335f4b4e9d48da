#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kasaneru::ui {

struct UpDownArrows {
    QToolButton* up;
    QToolButton* down;
};

// The arrow pair of an up-down, one above the other, filling `holder`: the arrows repeat while
// held, never take the focus from the field and keep the narrow width of an up-down.
UpDownArrows addUpDownArrows(QWidget& holder, const QString& upName, const QString& downName);

// The arrow pair beside a number field. It steps the field's number within its range, wrapping
// from one end to the other when asked to, and writes the number back as plain digits (no
// separators, no leading zeros). The field stays free text: whatever is typed stays typed, and a
// step from a text that is no number starts from the last position.
class UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(bool wrap READ wrap WRITE setWrap)

public:
    explicit UpDown(QWidget* parent = nullptr);

    // The field the arrows (and the field's own up and down keys) step.
    void setAssociate(QLineEdit* field);

    int minimum() const { return minimum_; }
    void setMinimum(int value) { minimum_ = value; }
    int maximum() const { return maximum_; }
    void setMaximum(int value) { maximum_ = value; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }

    int position() const { return position_; }
    // Kept within the range; the field shows the number.
    void setPosition(int value);
    // One click on an arrow: +1 up, -1 down.
    void step(int delta);

    QToolButton& upButton() { return *up_; }
    QToolButton& downButton() { return *down_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* field_ = nullptr;
    int minimum_ = 0;
    int maximum_ = 100;
    bool wrap_ = false;
    int position_ = 0;
};

}  // namespace kasaneru::ui
