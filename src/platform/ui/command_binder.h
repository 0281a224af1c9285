#pragma once
// Menu entries, accelerators and toolbar buttons are QActions that carry
// their command number. A window's binder runs a triggered action's command
// along the window's route, and fills every bound action's enabled, checked
// and text state from the update handlers: just before a menu opens, and
// once the window goes idle after input (a key, a click, activation), as
// toolbar buttons and accelerators need it without a menu opening.

#include "platform/command_target.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// An action for command id; its text may carry the accelerator after a tab.
QAction* makeCommandAction(int id, const QString& text, QObject* parent);
// The command an action carries, or -1.
int commandIdOf(const QAction* action);
// Shows the state an update handler gave on the action.
void applyCommandState(QAction& action, const CCmdUI& ui);

class CommandBinder : public QObject {
public:
    // route gives the window's targets in order at the moment a command
    // runs or updates (view, document, window, application).
    using RouteSource = std::function<CommandRoute()>;
    CommandBinder(QWidget& window, RouteSource route);

    // The action runs its command when triggered and is updated with the others.
    void bind(QAction* action);
    // The menu's own actions are updated just before it opens.
    void bindMenu(QMenu* menu);

    bool run(int id) const;
    void updateActions(const QList<QAction*>& actions) const;
    void updateAll() const;
    // Updates every bound action once the events waiting now have been
    // handled; requests before that are merged into one update.
    void scheduleUpdate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateAction(QAction& action) const;

    QWidget& m_window;
    RouteSource m_route;
    std::vector<QPointer<QAction>> m_actions;
    bool m_updatePending = false;
};
