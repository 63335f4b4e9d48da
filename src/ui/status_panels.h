#pragma once

#include <QString>
#include <QWidget>
#include <array>

namespace kasaneru::ui {

// The status bar "StatusBar1": five panels of fixed widths side by side, drawn from the left and
// cut off at the window's right edge. Panel 0 carries the pattern's status line, panel 2 a run's
// percentage (right-aligned), panel 3 the clock.
class StatusPanels : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPanelCount = 5;
    static constexpr std::array<int, kPanelCount> kDesignedWidths = {385, 40, 50, 80, 50};
    enum Panel { StatusLine = 0, Percentage = 2, Clock = 3 };

    explicit StatusPanels(QWidget* parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    int panelWidth(int panel) const;
    void setPanelWidth(int panel, int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QString, kPanelCount> texts_{};
    std::array<int, kPanelCount> widths_ = kDesignedWidths;
};

}  // namespace kasaneru::ui
