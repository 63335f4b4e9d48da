#include "ui/main_toolbar.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "ui/app_icons.h"
#include "ui/main_actions.h"

namespace kasaneru::ui {

namespace {

constexpr int kIconSize = 24;

}  // namespace

MainToolBar::MainToolBar(MainActions& actions, QWidget* parent)
    : QWidget(parent), bar_(new QToolBar(this)) {
    setObjectName(QStringLiteral("CtBar1"));
    bar_->setObjectName(QStringLiteral("TBar1"));
    bar_->setMovable(false);
    bar_->setFloatable(false);
    bar_->setIconSize(QSize(kIconSize, kIconSize));
    bar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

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
    addButton("ToolButton10", QStringLiteral("表示"), actions["Action_vs_select"], styleMenu);

    // The bar's own context menu has the one command that changes how it looks.
    auto* barMenu = new QMenu(this);
    barMenu->setObjectName(QStringLiteral("PopupMenu_toolbar"));
    barMenu->addAction(actions["Action_toolbar_Cap"]);
    bar_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar_, &QWidget::customContextMenuRequested, this,
            [this, barMenu](const QPoint& pos) { barMenu->popup(bar_->mapToGlobal(pos)); });

    setCaptionsShown(true);
    moveBar(QPoint(0, 0));
}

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

void MainToolBar::setCaptionsShown(bool shown) {
    captionsShown_ = shown;
    bar_->setToolButtonStyle(shown ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    bar_->setFixedWidth(shown ? kWidthWithCaptions : kWidthIconsOnly);
    bar_->adjustSize();
    bar_->setFixedWidth(shown ? kWidthWithCaptions : kWidthIconsOnly);
    updateBandHeight();
    bar_->update();
}

QPoint MainToolBar::barPosition() const {
    return bar_->pos();
}

void MainToolBar::moveBar(QPoint position) {
    bar_->move(qMax(0, position.x()), qMax(0, position.y()));
    updateBandHeight();
}

void MainToolBar::updateBandHeight() {
    bar_->resize(bar_->width(), bar_->sizeHint().height());
    setFixedHeight(bar_->y() + bar_->height());
    updateGeometry();
}

QSize MainToolBar::sizeHint() const {
    return {bar_->x() + bar_->width(), height()};
}

void MainToolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    bar_->update();
}

}  // namespace kasaneru::ui
