/*
 * Builds every command of the main window as one QAction from a static table, keeps each under its
 * object name, and places those same action objects in the menu bar and in three context menus. A
 * command shown in several menus is therefore one object with one enabled, checked and shortcut
 * state. Where a menu needs a different caption or mnemonic, addAlias makes a menu-owned copy that
 * follows the real action's state and forwards its triggers to it. The constructor registers every
 * action before buildContextMenus runs, because the menus look actions up by name; buildMenuBar is
 * left to the caller for the same reason.
 */
#include "ui/main_actions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "ui/app_icons.h"

namespace kasaneru::ui {

// Each entry gives, in order, the object name, the UTF-8 caption, the shortcut, whether it is
// checkable, the hint for tool and status tips, the theme icon name and the fallback standard
// icon. Entries that stop early take ActionInfo's defaults for the fields left out.
const std::vector<MainActions::ActionInfo>& MainActions::actionInfos() {
    using S = QStyle;
    // A function-local static: built on the first call, then the same table for every window.
    static const std::vector<ActionInfo> kActionInfos = {
        // The lists.
        {"Action_BItem_Add",
         "バックアップ元を追加(&F)...",
         {},
         false,
         nullptr,
         "list-add",
         S::SP_FileDialogNewFolder},
        {"Action_BItem_Update",
         "バックアップ元を編集(&E)...",
         {},
         false,
         nullptr,
         "document-properties",
         S::SP_FileDialogDetailedView},
        {"Action_backup_wiz",
         "バックアップウィザード(&W)...",
         {},
         false,
         nullptr,
         "tools-wizard",
         S::SP_FileDialogStart},
        {"Action_Item_Up", "一つ上へ", QKeySequence(Qt::CTRL | Qt::Key_U), false, nullptr, "go-up",
         S::SP_ArrowUp},
        {"Action_Item_Down", "一つ下へ", QKeySequence(Qt::CTRL | Qt::Key_D), false, nullptr,
         "go-down", S::SP_ArrowDown},
        {"Action_item_del", "選択項目削除(&D)", QKeySequence(Qt::Key_Delete), false, nullptr,
         "edit-delete", S::SP_TrashIcon},
        {"Action_item_alldel", "全クリア(&A)", QKeySequence(Qt::SHIFT | Qt::Key_Delete), false,
         nullptr, "edit-clear-all", S::SP_DialogResetButton},
        {"Action_AItem_Add",
         "バックアップ先を選択(&A)...",
         {},
         false,
         nullptr,
         "folder",
         S::SP_DirIcon},
        {"Action_filesize_kakunin",
         "バックアップファイルサイズ容量確認(&K)...",
         {},
         false,
         nullptr,
         "drive-harddisk",
         S::SP_DriveHDIcon},
        {"Action_end", "終了(&X)", {}, false, nullptr, "application-exit", S::SP_DialogCloseButton},
        {"Action_pat_koshin", "上書き保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S), false,
         "パターンファイルを上書き保存します。", "document-save", S::SP_DialogSaveButton},
        // Runs and the schedule.
        {"Action_koushin", "今すぐ更新(&U)", QKeySequence(Qt::Key_F5), false, nullptr,
         "view-refresh", S::SP_BrowserReload},
        {"Action_koushin_cancel", "更新キャンセル(&C)", QKeySequence(Qt::Key_F7), false, nullptr,
         "process-stop", S::SP_BrowserStop},
        {"Action_jidou_koushin", "自動更新設定(&A)", QKeySequence(Qt::Key_F9), false, nullptr,
         "media-playback-start", S::SP_MediaPlay},
        {"Action_jidou_koushin_kaijyo", "自動更新解除(&Z)", QKeySequence(Qt::Key_F10), false,
         nullptr, "media-playback-pause", S::SP_MediaPause},
        {"Action_timer_kakunin",
         "自動更新時刻確認(&T)",
         {},
         false,
         nullptr,
         "appointment-soon",
         S::SP_FileDialogInfoView},
        // Options and utilities.
        {"Action_option",
         "共通オプション設定(&E)...",
         {},
         false,
         nullptr,
         "preferences-system",
         S::SP_FileDialogListView},
        {"Action_setup",
         "ショートカット作成(&S)...",
         {},
         false,
         nullptr,
         "insert-link",
         S::SP_FileLinkIcon},
        {"Action_Action_Memo_kakunin",
         "ユーザーメモ確認(&M)",
         {},
         false,
         nullptr,
         "accessories-text-editor",
         S::SP_FileIcon},
        {"Action_logfile_sansyo",
         "ログファイル参照(&L)",
         {},
         false,
         nullptr,
         "text-x-generic",
         S::SP_FileDialogContentsView},
        {"Action_log_clear",
         "ログ表示クリア",
         {},
         false,
         nullptr,
         "edit-clear",
         S::SP_LineEditClearButton},
        {"Action_gamensize_del",
         "画面サイズ情報削除(&Z)",
         {},
         false,
         nullptr,
         "edit-delete",
         S::SP_TrashIcon},
        {"Action_kasa_regdel",
         "Kasaneru Liteレジストリ情報削除(&E)",
         {},
         false,
         nullptr,
         "edit-delete",
         S::SP_TrashIcon},
        // The view.
        {"Action_toolbar", "ツールバーの表示(&T)", {}, true},
        {"Action_toolbar_Cap", "ツールバーに文字を表示(&C)", {}, true},
        {"Action_StatusBar", "ステータスバー(&S)", {}, true},
        {"Action_shori_hyoji", "処理状況表示(&P)", {}, true},
        {"Action_FreeDisk_Byte", "Byte(&B)"},
        {"Action_FreeDisk_MByte", "MByte(&M)"},
        {"Action_menu_up", "上(&U)", {}, true},
        {"Action_menu_down", "下(&D)", {}, true},
        {"Action_menu_right", "右(&R)", {}, true},
        {"Action_menu_left", "左(&L)", {}, true},
        {"Action_vsIcon",
         "大きいアイコン(&G)",
         {},
         true,
         nullptr,
         "view-list-icons",
         S::SP_FileDialogContentsView},
        {"Action_vsSmallIcon",
         "小さいアイコン(&M)",
         {},
         true,
         nullptr,
         "view-list-compact",
         S::SP_FileDialogListView},
        {"Action_vsList",
         "一覧(&L)",
         {},
         true,
         nullptr,
         "view-list-text",
         S::SP_FileDialogListView},
        {"Action_vsReport",
         "詳細(&D)",
         {},
         true,
         nullptr,
         "view-list-details",
         S::SP_FileDialogDetailedView},
        {"Action_vsReportF",
         "詳細で行選択(&W)",
         {},
         true,
         nullptr,
         "view-list-details",
         S::SP_FileDialogDetailedView},
        {"Action_vs_select",
         "表示",
         {},
         false,
         "アイコン表示",
         "view-choose",
         S::SP_FileDialogDetailedView},
        {"Action_temae", "常に手前に表示(&A)", {}, true},
        {"Action_propreties",
         "プロパティ(&R)",
         {},
         false,
         nullptr,
         "document-properties",
         S::SP_FileDialogInfoView},
        // Tools and help.
        {"Action_exp",
         "ファイルマネージャ起動(&R)",
         {},
         false,
         nullptr,
         "system-file-manager",
         S::SP_DirOpenIcon},
        {"Action_findfile",
         "ファイルやフォルダの検索(&H)",
         {},
         false,
         nullptr,
         "system-search",
         S::SP_FileDialogContentsView},
        {"Action_open_exp",
         "この場所をファイルマネージャで開く",
         {},
         false,
         nullptr,
         "folder-open",
         S::SP_DirOpenIcon},
        {"Action_open_findfile",
         "この場所のファイルやフォルダを検索(&H)",
         {},
         false,
         nullptr,
         "system-search",
         S::SP_FileDialogContentsView},
        {"Action_open_exp_after",
         "この場所をファイルマネージャで開く(&E)",
         {},
         false,
         nullptr,
         "folder-open",
         S::SP_DirOpenIcon},
        {"Action_open_after_findfile",
         "この場所のファイルやフォルダを検索(&H)",
         {},
         false,
         nullptr,
         "system-search",
         S::SP_FileDialogContentsView},
        {"Action_help", "トピックの検索(&H)", QKeySequence(Qt::Key_F1), false, nullptr,
         "help-contents", S::SP_DialogHelpButton},
        {"Action_version",
         "バージョン情報(&A)...",
         {},
         false,
         nullptr,
         "help-about",
         S::SP_MessageBoxInformation},
    };
    return kActionInfos;
}

// The MainActions object and every action are children of the window, so the window's destruction
// deletes them.
MainActions::MainActions(QWidget* window) : QObject(window) {
    for (const ActionInfo& info : actionInfos()) {
        // Captions are UTF-8 text while object names are read as Latin-1; the names are the keys
        // that action() and the menus use.
        auto* action = new QAction(QString::fromUtf8(info.caption), window);
        action->setObjectName(QString::fromLatin1(info.name));
        // An empty key sequence leaves the action without a shortcut.
        action->setShortcut(info.shortcut);
        action->setCheckable(info.checkable);
        // The hint becomes both tool tip and status tip; without one Qt falls back to the caption
        // for the tool tip.
        if (info.hint != nullptr) {
            action->setToolTip(QString::fromUtf8(info.hint));
            action->setStatusTip(QString::fromUtf8(info.hint));
        }
        if (info.themeIcon != nullptr) {
            // Only actions with a theme icon name get an icon; the fallback standard icon is used
            // through ThemedIcon.
            action->setIcon(ThemedIcon(info.themeIcon, info.fallbackIcon));
            // A menu shows a ticked command's icon only slightly sunken; the tick itself reads
            // better.
            action->setIconVisibleInMenu(!info.checkable);
        }
        // Adding the action to the window makes its shortcut work window-wide even when it sits in
        // no visible menu.
        window->addAction(action);
        // A repeated name would replace the earlier entry, leaving only the later action reachable
        // by name.
        actions_.insert(action->objectName(), action);
    }
    // Nothing to save until the pattern changes; nothing to switch off until it is switched on.
    action("Action_pat_koshin")->setEnabled(false);
    action("Action_jidou_koushin_kaijyo")->setEnabled(false);
    buildContextMenus(window);
}

QAction* MainActions::action(const QString& name) const {
    // An unknown name yields nullptr.
    return actions_.value(name, nullptr);
}

void MainActions::add(QMenu& menu, const char* name) const {
    // The shared action itself goes into the menu, so it keeps one state with every other place it
    // appears.
    menu.addAction((*this)[name]);
}

// The alias has its own caption but no state of its own; it is owned by the menu and dies with it.
QAction* MainActions::addAlias(QMenu& menu, QAction* action, const QString& caption) {
    auto* alias = new QAction(caption, &menu);
    // Copies every property the menu shows, the check state included, so the alias always reads as
    // the real action does.
    const auto sync = [alias, action] {
        alias->setEnabled(action->isEnabled());
        alias->setVisible(action->isVisible());
        alias->setIcon(action->icon());
        alias->setIconVisibleInMenu(action->isIconVisibleInMenu());
        alias->setCheckable(action->isCheckable());
        alias->setChecked(action->isChecked());
    };
    // Run once so the alias starts out matching; later changes arrive through QAction::changed.
    sync();
    // The menu shows the keys, the action answers them: a second window-wide binding of the same
    // keys would make both ambiguous and neither would fire.
    alias->setShortcut(action->shortcut());
    alias->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::changed, alias, sync);
    // Clicking a checkable alias first toggles the alias, then trigger() toggles the real action,
    // whose changed signal runs sync and sets the alias to the action's state again. For example,
    // an unchecked Action_vsSmallIcon becomes checked in both.
    connect(alias, &QAction::triggered, action, [action] { action->trigger(); });
    menu.addAction(alias);
    return alias;
}

// Every menu holds the same actions as the context menus where they overlap, apart from the
// aliases made here.
void MainActions::buildMenuBar(QMenuBar& bar) {
    QMenu* file = bar.addMenu(QStringLiteral("ファイル(&F)"));
    QMenu* choose = file->addMenu(QStringLiteral("バックアップ元の選択(&B)"));
    add(*choose, "Action_BItem_Add");
    add(*choose, "Action_BItem_Update");
    add(*choose, "Action_backup_wiz");
    choose->addSeparator();
    // In the menu bar these two get aliases with their own mnemonics, while the source list's
    // context menu shows the actions themselves.
    addAlias(*choose, (*this)["Action_Item_Up"], QStringLiteral("一つ上へ(&Y)"));
    addAlias(*choose, (*this)["Action_Item_Down"], QStringLiteral("一つ下へ(&Z)"));
    add(*file, "Action_AItem_Add");
    add(*file, "Action_filesize_kakunin");
    file->addSeparator();
    add(*file, "Action_end");

    QMenu* run = bar.addMenu(QStringLiteral("実行(&R)"));
    add(*run, "Action_koushin");
    add(*run, "Action_koushin_cancel");
    run->addSeparator();
    add(*run, "Action_jidou_koushin");
    add(*run, "Action_jidou_koushin_kaijyo");
    run->addSeparator();
    add(*run, "Action_timer_kakunin");

    QMenu* options = bar.addMenu(QStringLiteral("オプション(&O)"));
    add(*options, "Action_option");
    add(*options, "Action_setup");
    options->addSeparator();
    add(*options, "Action_Action_Memo_kakunin");
    add(*options, "Action_logfile_sansyo");
    // The log pane's context menu uses the real action; this alias only differs in caption.
    addAlias(*options, (*this)["Action_log_clear"], QStringLiteral("ログ表示クリア(&Z)"));
    options->addSeparator();
    // A submenu of the options menu grouping the two deletion commands.
    QMenu* registry = options->addMenu(QStringLiteral("レジストリ情報削除(&D)"));
    add(*registry, "Action_gamensize_del");
    add(*registry, "Action_kasa_regdel");

    QMenu* view = bar.addMenu(QStringLiteral("表示(&V)"));
    QMenu* toolbar = view->addMenu(QStringLiteral("ツールバー(&Z)"));
    add(*toolbar, "Action_toolbar");
    add(*toolbar, "Action_toolbar_Cap");
    add(*view, "Action_StatusBar");
    add(*view, "Action_shori_hyoji");
    // The same two free-space unit actions appear again in the destination list's context menu.
    QMenu* freeSpace = view->addMenu(QStringLiteral("空き容量表示形式(&Y)"));
    add(*freeSpace, "Action_FreeDisk_Byte");
    add(*freeSpace, "Action_FreeDisk_MByte");
    QMenu* tabs = view->addMenu(QStringLiteral("メニュー位置(&X)"));
    add(*tabs, "Action_menu_up");
    add(*tabs, "Action_menu_down");
    add(*tabs, "Action_menu_right");
    add(*tabs, "Action_menu_left");
    view->addSeparator();
    add(*view, "Action_vsIcon");
    // Aliases for two checkable view commands keep their ticks in step with the actions through
    // sync.
    addAlias(*view, (*this)["Action_vsSmallIcon"], QStringLiteral("小さいアイコン(&W)"));
    add(*view, "Action_vsList");
    add(*view, "Action_vsReport");
    addAlias(*view, (*this)["Action_vsReportF"], QStringLiteral("詳細で行選択(&V)"));
    view->addSeparator();
    add(*view, "Action_temae");
    add(*view, "Action_propreties");

    QMenu* tools = bar.addMenu(QStringLiteral("ツール(&T)"));
    add(*tools, "Action_exp");
    add(*tools, "Action_findfile");

    QMenu* help = bar.addMenu(QStringLiteral("ヘルプ(&H)"));
    add(*help, "Action_help");
    help->addSeparator();
    add(*help, "Action_version");
}

void MainActions::buildContextMenus(QWidget* window) {
    // Each context menu is parented to the window for ownership and given an object name so it can
    // be found by name.
    sourceListMenu_ = new QMenu(window);
    sourceListMenu_->setObjectName(QStringLiteral("PopupMenu_main"));
    add(*sourceListMenu_, "Action_open_exp");
    add(*sourceListMenu_, "Action_open_findfile");
    QMenu* source = sourceListMenu_->addMenu(QStringLiteral("バックアップ元(&B)"));
    add(*source, "Action_BItem_Add");
    add(*source, "Action_BItem_Update");
    add(*source, "Action_filesize_kakunin");
    sourceListMenu_->addSeparator();
    add(*sourceListMenu_, "Action_Item_Up");
    add(*sourceListMenu_, "Action_Item_Down");
    sourceListMenu_->addSeparator();
    add(*sourceListMenu_, "Action_item_del");
    add(*sourceListMenu_, "Action_item_alldel");
    sourceListMenu_->addSeparator();
    add(*sourceListMenu_, "Action_propreties");

    // Every entry here is a shared action, so enabling or checking one shows in the menu bar too.
    destinationListMenu_ = new QMenu(window);
    destinationListMenu_->setObjectName(QStringLiteral("PopupMenu_sub"));
    add(*destinationListMenu_, "Action_AItem_Add");
    destinationListMenu_->addSeparator();
    QMenu* freeSpace = destinationListMenu_->addMenu(QStringLiteral("空き容量表示形式"));
    add(*freeSpace, "Action_FreeDisk_Byte");
    add(*freeSpace, "Action_FreeDisk_MByte");
    destinationListMenu_->addSeparator();
    add(*destinationListMenu_, "Action_open_exp_after");
    add(*destinationListMenu_, "Action_open_after_findfile");

    // The log pane's menu mixes run, memo and log commands; every one is a shared action.
    logPaneMenu_ = new QMenu(window);
    logPaneMenu_->setObjectName(QStringLiteral("PopupMenu_log"));
    add(*logPaneMenu_, "Action_timer_kakunin");
    add(*logPaneMenu_, "Action_Action_Memo_kakunin");
    logPaneMenu_->addSeparator();
    add(*logPaneMenu_, "Action_koushin_cancel");
    logPaneMenu_->addSeparator();
    add(*logPaneMenu_, "Action_log_clear");
    add(*logPaneMenu_, "Action_logfile_sansyo");
}

}  // namespace kasaneru::ui
