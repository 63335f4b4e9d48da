#pragma once

#include <QPoint>
#include <QWidget>

class QMenu;
class QToolBar;
class QToolButton;

namespace kasaneru::ui {

class MainActions;

// The tool band "CtBar1" and its tool bar "TBar1": large buttons with captions, three of them
// with drop-down menus. The bar sits at a position inside the band that is kept across starts.
class MainToolBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidthWithCaptions = 690;
    static constexpr int kWidthIconsOnly = 410;

    MainToolBar(MainActions& actions, QWidget* parent = nullptr);

    QToolBar& toolBar() { return *bar_; }

    // Captions under the icons and the wide bar, or icons only and the narrow one.
    void setCaptionsShown(bool shown);
    bool captionsShown() const { return captionsShown_; }

    // The bar's place inside the band.
    QPoint barPosition() const;
    void moveBar(QPoint position);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* addButton(const char* name, const QString& caption, QAction* action, QMenu* menu);
    void updateBandHeight();

    QToolBar* bar_;
    bool captionsShown_ = true;
};

}  // namespace kasaneru::ui
