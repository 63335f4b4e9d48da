#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStyle>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace kasaneru::ui {

// Every command of the main window as a QAction with its object name, caption, shortcut and
// icon, and the menus that show them: the menu bar and the context menus of the two lists and
// the log pane. Menus, tool buttons and context menus all point to the same actions, so
// enabling or ticking one shows everywhere.
class MainActions : public QObject {
    Q_OBJECT

public:
    struct ActionInfo {
        const char* name;
        const char* caption;
        QKeySequence shortcut = {};
        bool checkable = false;
        const char* hint = nullptr;
        const char* themeIcon = nullptr;
        QStyle::StandardPixmap fallbackIcon = QStyle::SP_CustomBase;
    };
    // The commands in the order they are created.
    static const std::vector<ActionInfo>& actionInfos();

    // The actions are children of the window, so their shortcuts work wherever it has the focus.
    explicit MainActions(QWidget* window);

    // The action of that object name; nullptr for an unknown name.
    QAction* action(const QString& name) const;
    QAction* operator[](const char* name) const { return action(QString::fromLatin1(name)); }

    // Fills the menu bar with the program's six menus.
    void buildMenuBar(QMenuBar& bar);

    QMenu* sourceListMenu() const { return sourceListMenu_; }
    QMenu* destinationListMenu() const { return destinationListMenu_; }
    QMenu* logPaneMenu() const { return logPaneMenu_; }

    // A menu entry with a caption of its own for an action whose caption reads differently
    // elsewhere ("一つ上へ(&Y)" in the menu, "一つ上へ" on the action): it shows the action's
    // shortcut, state and tick and triggers the action.
    static QAction* addAlias(QMenu& menu, QAction* action, const QString& caption);

private:
    void add(QMenu& menu, const char* name) const;
    void buildContextMenus(QWidget* window);

    QHash<QString, QAction*> actions_;
    QMenu* sourceListMenu_ = nullptr;
    QMenu* destinationListMenu_ = nullptr;
    QMenu* logPaneMenu_ = nullptr;
};

}  // namespace kasaneru::ui
