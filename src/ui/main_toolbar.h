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
// Its grip moves it inside the band; dragged out of the band it floats in a small window of its
// own, and closing or hiding that window puts it back into the band, still shown.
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

    // The bar's place inside the band (while it floats, where it goes back to).
    QPoint barPosition() const;
    void moveBar(QPoint position);

    bool floating() const { return floatWindow_ != nullptr; }
    // Takes the bar out of the band into its own window at that place on the screen.
    void floatBar(QPoint screenPosition);
    // Puts a floating bar back at its place in the band.
    void dockBar();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dragGrip(QPoint screenPosition);
    QToolButton* addButton(const char* name, const QString& caption, QAction* action, QMenu* menu);
    void updateBandHeight();

    QToolBar* bar_;
    QWidget* grip_;
    QWidget* floatWindow_ = nullptr;
    QPoint dockedPosition_;
    // Where the grip was taken, relative to the bar's top-left corner.
    QPoint gripOffset_;
    bool captionsShown_ = true;
};

}  // namespace kasaneru::ui
