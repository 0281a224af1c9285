#include "command_binder.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

QAction* makeCommandAction(int id, const QString& text, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setData(id);
    return action;
}

int commandIdOf(const QAction* action)
{
    bool ok = false;
    const int id = action ? action->data().toInt(&ok) : -1;
    return ok ? id : -1;
}

void applyCommandState(QAction& action, const CCmdUI& ui)
{
    action.setEnabled(ui.enabled());
    // Only an action that has been checked needs the check box; a
    // triggered one flips itself until the next update sets it again.
    if (ui.checked())
        action.setCheckable(true);
    if (action.isCheckable())
        action.setChecked(ui.checked());
    if (ui.text())
        action.setText(*ui.text());
}

CommandBinder::CommandBinder(QWidget& window, RouteSource route)
    : QObject(&window), m_window(window), m_route(std::move(route))
{
    qApp->installEventFilter(this);
}

void CommandBinder::bind(QAction* action)
{
    const int id = commandIdOf(action);
    if (id < 0)
        return;
    m_actions.emplace_back(action);
    connect(action, &QAction::triggered, this, [this, id] {
        run(id);
        scheduleUpdate();
    });
}

void CommandBinder::bindMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateActions(menu->actions()); });
}

bool CommandBinder::run(int id) const
{
    const CommandRoute route = m_route();
    return runCommand(route, id);
}

void CommandBinder::updateAction(QAction& action) const
{
    const int id = commandIdOf(&action);
    if (id < 0)
        return;
    const CommandRoute route = m_route();
    applyCommandState(action, updateCommand(route, id));
}

void CommandBinder::updateActions(const QList<QAction*>& actions) const
{
    for (QAction* action : actions) {
        if (action)
            updateAction(*action);
    }
}

void CommandBinder::updateAll() const
{
    for (const QPointer<QAction>& action : m_actions) {
        if (action)
            updateAction(*action);
    }
}

void CommandBinder::scheduleUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        m_updatePending = false;
        updateAll();
    });
}

namespace {
// The events after which a command's state may have changed.
bool isInputEvent(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::WindowActivate:
    case QEvent::FocusIn:
        return true;
    default:
        return false;
    }
}
} // namespace

bool CommandBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_updatePending && isInputEvent(*event) && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == &m_window)
        scheduleUpdate();
    return QObject::eventFilter(watched, event);
}
