/*
 * Builds the tool band, a widget that holds one fixed-width QToolBar of caption-under-icon buttons
 * bound to the shared actions, and moves that bar by itself instead of through a main window's
 * tool bar areas. Mouse events on the grip reach eventFilter, which records where the grip was
 * pressed and passes drags to dragGrip. Inside the band the bar slides sideways through moveBar.
 * Once the pointer leaves the band, widened by kUndockDistance on every side, floatBar reparents
 * the bar into a FloatingBarWindow, and hiding that window or the band runs dockBar, which puts
 * the bar back at dockedPosition_. Each change of place, floating state or caption mode ends in
 * updateBandHeight, which keeps the band's fixed height matched to the bar.
 */
#include "ui/main_toolbar.h"

#include <functional>
#include <utility>

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/app_icons.h"
#include "ui/main_actions.h"

namespace kasaneru::ui {

namespace {

// Icon edge in pixels, set on the bar; addButton copies it to each button and follows later
// changes through iconSizeChanged.
constexpr int kIconSize = 24;
// How far past the band the grip must be dragged before the bar leaves it.
constexpr int kUndockDistance = 24;

// The handle at the bar's left end that moves it.
class ToolBarGrip final : public QWidget {
public:
    // Fixed at 10 pixels wide with a size-all cursor; the drag itself is handled by MainToolBar's
    // event filter, which is installed on this widget once it is in the bar.
    explicit ToolBarGrip(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("TBar1Grip"));
        setFixedWidth(10);
        setCursor(Qt::SizeAllCursor);
        setToolTip(QStringLiteral("ツールバーを移動します。"));
    }

protected:
    // Draws the style's tool bar handle, marked horizontal so that it is drawn as the handle of a
    // horizontal bar.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        option.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
    }
};

// The small window of a floating bar. Closing or hiding it is reported, so that the bar goes
// back into its band instead of disappearing with the window.
class FloatingBarWindow final : public QWidget {
public:
    // Qt::Tool with the main window as owner ties this window to it. The layout has no margins, so
    // adjustSize in floatBar makes the window exactly as large as the bar.
    FloatingBarWindow(QWidget* owner, std::function<void()> onGone)
        : QWidget(owner, Qt::Tool), onGone_(std::move(onGone)) {
        setObjectName(QStringLiteral("TBar1Float"));
        setWindowTitle(QStringLiteral("ツールバー"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    // Closing a widget hides it, so this one handler covers the close box as well as an explicit
    // hide.
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (onGone_) {
            // Once only: docking hides the window again.
            std::exchange(onGone_, nullptr)();
        }
    }

private:
    // Emptied by its first call, so the hide that dockBar itself does on this window does not
    // start a second dock.
    std::function<void()> onGone_;
};

}  // namespace

// The grip is added first, so it sits at the bar's left end. The closing setCaptionsShown(true)
// sizes the bar to kWidthWithCaptions, and moveBar(0, 0) sets the docked place and the band
// height; a stored place can be set later through moveBar.
MainToolBar::MainToolBar(MainActions& actions, QWidget* parent)
    : QWidget(parent), bar_(new QToolBar(this)), grip_(new ToolBarGrip(bar_)) {
    setObjectName(QStringLiteral("CtBar1"));
    bar_->setObjectName(QStringLiteral("TBar1"));
    // The band moves the bar itself: a tool bar outside a main window's tool bar areas cannot.
    bar_->setMovable(false);
    // Floating is done by FloatingBarWindow here, not by QToolBar.
    bar_->setFloatable(false);
    bar_->setIconSize(QSize(kIconSize, kIconSize));
    bar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar_->addWidget(grip_);
    grip_->installEventFilter(this);

    // No action is passed for this button, so addButton makes it an instant popup: a click
    // anywhere on it opens the menu. Its icon is set by hand because no action supplies one.
    auto* sourceMenu = new QMenu(this);
    sourceMenu->addAction(actions["Action_backup_wiz"]);
    sourceMenu->addSeparator();
    sourceMenu->addAction(actions["Action_BItem_Add"]);
    sourceMenu->addAction(actions["Action_BItem_Update"]);
    sourceMenu->addSeparator();
    sourceMenu->addAction(actions["Action_Item_Up"]);
    sourceMenu->addAction(actions["Action_Item_Down"]);
    QToolButton* source =
        addButton("TB_copymoto", QStringLiteral("バックアップ元"), nullptr, sourceMenu);
    source->setIcon(ThemedIcon("folder-new", QStyle::SP_FileDialogNewFolder));

    addButton("TB_copysaki", QStringLiteral("バックアップ先"), actions["Action_AItem_Add"],
              nullptr);
    addButton("ToolButton4", QStringLiteral("サイズ確認"), actions["Action_filesize_kakunin"],
              nullptr);
    bar_->addSeparator();
    addButton("TB_koushin", QStringLiteral("更新"), actions["Action_koushin"], nullptr);

    // Also an instant popup. Its icon is copied once from Action_jidou_koushin; later icon changes
    // of that action do not reach this button.
    auto* autoMenu = new QMenu(this);
    autoMenu->addAction(actions["Action_jidou_koushin"]);
    autoMenu->addAction(actions["Action_jidou_koushin_kaijyo"]);
    autoMenu->addSeparator();
    autoMenu->addAction(actions["Action_timer_kakunin"]);
    QToolButton* automatic =
        addButton("TB_jidou_koushin", QStringLiteral("自動更新"), nullptr, autoMenu);
    automatic->setIcon(actions["Action_jidou_koushin"]->icon());

    addButton("TB_koushin_cancel", QStringLiteral("中止"), actions["Action_koushin_cancel"],
              nullptr);
    bar_->addSeparator();
    addButton("TB_option", QStringLiteral("共通設定"), actions["Action_option"], nullptr);

    auto* styleMenu = new QMenu(this);
    for (const char* name : {"Action_vsIcon", "Action_vsSmallIcon", "Action_vsList",
                             "Action_vsReport", "Action_vsReportF"}) {
        styleMenu->addAction(actions[name]);
    }
    // This button has an action and a menu, so it is split: its main part triggers
    // Action_vs_select, its arrow opens the list style menu.
    addButton("ToolButton10", QStringLiteral("表示"), actions["Action_vs_select"], styleMenu);

    // The bar's own context menu has the one command that changes how it looks.
    auto* barMenu = new QMenu(this);
    barMenu->setObjectName(QStringLiteral("PopupMenu_toolbar"));
    barMenu->addAction(actions["Action_toolbar_Cap"]);
    // With CustomContextMenu the bar reports a position in its own coordinates, which is mapped to
    // the screen for the popup.
    bar_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar_, &QWidget::customContextMenuRequested, this,
            [this, barMenu](const QPoint& pos) { barMenu->popup(bar_->mapToGlobal(pos)); });

    setCaptionsShown(true);
    moveBar(QPoint(0, 0));
}

// Each button copies the bar's current icon size and button style and follows later changes
// through the bar's signals, because setCaptionsShown changes only the bar. With an action, the
// button mirrors its enabled state, icon and tool tip on every QAction::changed, using the caption
// as tool tip when the action has none. Popup mode: with both action and menu a split button, with
// a menu only an instant popup. The button is returned so that the caller can set an icon.
QToolButton* MainToolBar::addButton(const char* name, const QString& caption, QAction* action,
                                    QMenu* menu) {
    auto* button = new QToolButton(bar_);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAutoRaise(true);
    button->setIconSize(bar_->iconSize());
    button->setToolButtonStyle(bar_->toolButtonStyle());
    connect(bar_, &QToolBar::toolButtonStyleChanged, button, &QToolButton::setToolButtonStyle);
    connect(bar_, &QToolBar::iconSizeChanged, button, &QToolButton::setIconSize);
    if (action != nullptr) {
        // The button keeps its own caption: the action's reads differently in the menus.
        const auto sync = [button, action] {
            button->setEnabled(action->isEnabled());
            button->setIcon(action->icon());
            button->setToolTip(action->toolTip().isEmpty() ? button->text() : action->toolTip());
        };
        sync();
        connect(action, &QAction::changed, button, sync);
        // The click goes through the action, so a checkable action toggles and every slot
        // connected to triggered runs just as from a menu.
        connect(button, &QToolButton::clicked, action, [action] { action->trigger(); });
    }
    if (menu != nullptr) {
        button->setMenu(menu);
        button->setPopupMode(action != nullptr ? QToolButton::MenuButtonPopup
                                               : QToolButton::InstantPopup);
    }
    bar_->addWidget(button);
    return button;
}

// The width is fixed both before and after adjustSize, so the bar ends at exactly 690 or 410
// pixels while its height follows the new button style; updateBandHeight then fits the band to it.
void MainToolBar::setCaptionsShown(bool shown) {
    captionsShown_ = shown;
    bar_->setToolButtonStyle(shown ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    bar_->setFixedWidth(shown ? kWidthWithCaptions : kWidthIconsOnly);
    bar_->adjustSize();
    bar_->setFixedWidth(shown ? kWidthWithCaptions : kWidthIconsOnly);
    updateBandHeight();
    bar_->update();
}

// While floating, the saved band place is returned, not the floating window's place, so a stored
// position is always a place in the band.
QPoint MainToolBar::barPosition() const {
    return floating() ? dockedPosition_ : bar_->pos();
}

// Each coordinate is clamped at 0: (-30, 5) becomes (0, 5). While floating only the stored place
// changes; dockBar moves the bar there later.
void MainToolBar::moveBar(QPoint position) {
    dockedPosition_ = QPoint(qMax(0, position.x()), qMax(0, position.y()));
    if (!floating()) {
        bar_->move(dockedPosition_);
        updateBandHeight();
    }
}

// Does nothing while already floating. The bar's band place is saved first. Adding the bar to the
// window's layout reparents it, which hides it, hence show(). floatWindow_ is set before
// updateBandHeight, so the band shrinks to its 4-pixel sliver.
void MainToolBar::floatBar(QPoint screenPosition) {
    if (floating()) {
        return;
    }
    dockedPosition_ = bar_->pos();
    auto* window = new FloatingBarWindow(this->window(), [this] { dockBar(); });
    floatWindow_ = window;
    window->layout()->addWidget(bar_);
    bar_->show();
    window->adjustSize();
    window->move(screenPosition);
    window->show();
    updateBandHeight();
}

// floatWindow_ is cleared before the window is hidden, so the dock that its hide event starts
// returns at once. setParent hides the bar, hence show(). The window is deleted later, because
// this method may be running inside that window's own hide event.
void MainToolBar::dockBar() {
    if (!floating()) {
        return;
    }
    QWidget* window = std::exchange(floatWindow_, nullptr);
    bar_->setParent(this);
    bar_->move(dockedPosition_);
    bar_->show();
    window->hide();
    window->deleteLater();
    updateBandHeight();
}

// The bar takes its hinted height; the band then reaches the bar's bottom edge, e.g. a bar at y=10
// and 60 pixels high gives a band 70 pixels high. updateGeometry lets the parent layout pick up
// the new height.
void MainToolBar::updateBandHeight() {
    bar_->resize(bar_->width(), bar_->sizeHint().height());
    // An empty band keeps a sliver, so that the window's layout does not jump to nothing.
    setFixedHeight(floating() ? 4 : bar_->y() + bar_->height());
    updateGeometry();
}

void MainToolBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hiding the band hides the bar with it, wherever it is.
    dockBar();
}

// A press stores the grip point in bar coordinates; a move with the left button held drags. Both
// are consumed so the grip sees neither; every other event goes on as usual.
bool MainToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grip_) {
        if (event->type() == QEvent::MouseButtonPress) {
            gripOffset_ =
                grip_->mapTo(bar_, static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            auto* move = static_cast<QMouseEvent*>(event);
            if (move->buttons() & Qt::LeftButton) {
                dragGrip(move->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Subtracting gripOffset_ keeps the pressed spot under the pointer. The band rectangle in screen
// coordinates is widened by 24 on each side: for a band at screen (100, 200) sized 800x70, a
// pointer at y=300 lies outside, so the bar floats at topLeft. Inside, only x changes and moveBar
// clamps it at 0.
void MainToolBar::dragGrip(QPoint screenPosition) {
    const QPoint topLeft = screenPosition - gripOffset_;
    if (floating()) {
        floatWindow_->move(topLeft);
        return;
    }
    const QRect band(mapToGlobal(QPoint(0, 0)), size());
    if (!band.adjusted(-kUndockDistance, -kUndockDistance, kUndockDistance, kUndockDistance)
             .contains(screenPosition)) {
        floatBar(topLeft);
        return;
    }
    // Inside the band only sideways: the band is as high as the bar.
    moveBar(QPoint(mapFromGlobal(topLeft).x(), bar_->y()));
}

// The width reaches the bar's right edge, so the layout leaves room for the bar at its offset; the
// height is the fixed band height.
QSize MainToolBar::sizeHint() const {
    return {bar_->x() + bar_->width(), height()};
}

void MainToolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    bar_->update();
}

}  // namespace kasaneru::ui
