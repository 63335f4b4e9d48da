#include "ui/status_panels.h"

#include <QPainter>
#include <QStyleOption>

namespace kasaneru::ui {

namespace {

constexpr int kTextMargin = 3;

}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QString StatusPanels::panelText(int panel) const {
    return panel >= 0 && panel < kPanelCount ? texts_[static_cast<std::size_t>(panel)] : QString();
}

void StatusPanels::setPanelText(int panel, const QString& text) {
    if (panel < 0 || panel >= kPanelCount) {
        return;
    }
    QString& current = texts_[static_cast<std::size_t>(panel)];
    // A run sets the percentage for every file; most of the time it has not changed.
    if (current != text) {
        current = text;
        update();
    }
}

int StatusPanels::panelWidth(int panel) const {
    return panel >= 0 && panel < kPanelCount ? widths_[static_cast<std::size_t>(panel)] : 0;
}

void StatusPanels::setPanelWidth(int panel, int width) {
    if (panel < 0 || panel >= kPanelCount) {
        return;
    }
    widths_[static_cast<std::size_t>(panel)] = width;
    update();
}

QSize StatusPanels::sizeHint() const {
    int total = 0;
    for (int width : widths_) {
        total += qMax(0, width);
    }
    return {total, fontMetrics().height() + 2 * kTextMargin + 2};
}

// The panels never hold the window wider than the user wants it: they are cut off instead.
QSize StatusPanels::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void StatusPanels::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // The percentage may need more room than its panel in a larger font ("100.00%"); panel 1
    // never carries text, so the percentage may reach over it rather than be cut.
    const int percentageRoom = widths_[Percentage] - 2 - 2 * kTextMargin;
    const bool percentageSpills =
        texts_[Percentage - 1].isEmpty() &&
        fontMetrics().horizontalAdvance(texts_[Percentage]) > percentageRoom;
    int left = 0;
    int previousLeft = 0;
    for (int panel = 0; panel < kPanelCount; ++panel) {
        // The last panel reaches to the right edge, as a status bar's last panel does.
        const bool last = panel == kPanelCount - 1;
        const int width = last ? qMax(widths_[panel], this->width() - left) : widths_[panel];
        if (width <= 0) {
            continue;
        }
        const QRect box(left, 0, width - 2, height());
        option.rect = box;
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &painter, this);
        // Styles that draw no panel frame still get a divider between the panels.
        if (!last && !(percentageSpills && panel == Percentage - 1)) {
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(box.right(), box.top() + 2, box.right(), box.bottom() - 2);
        }
        QRect textBox = box.adjusted(kTextMargin, 0, -kTextMargin, 0);
        if (percentageSpills && panel == Percentage) {
            textBox.setLeft(previousLeft + kTextMargin);
        }
        const Qt::Alignment align =
            (panel == Percentage ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setClipRect(textBox);
        painter.drawText(textBox, static_cast<int>(align), texts_[panel]);
        painter.setClipping(false);
        previousLeft = left;
        left += width;
    }
}

}  // namespace kasaneru::ui
