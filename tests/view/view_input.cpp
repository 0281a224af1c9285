#include "view_input.h"

#include "view/trace_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

void sendMouse(CTraceView& view, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    const QPointF local(at);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, local, view.viewport()->mapToGlobal(local), changed, held, modifiers);
    QApplication::sendEvent(view.viewport(), &event);
}

void clickAt(CTraceView& view, QPoint at, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    sendMouse(view, QEvent::MouseButtonPress, at, button, modifiers);
    sendMouse(view, QEvent::MouseButtonRelease, at, button, modifiers);
}

void pressAndDrag(CTraceView& view, QPoint from, std::initializer_list<int> path)
{
    sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int x : path)
        sendMouse(view, QEvent::MouseMove, QPoint(x, from.y()), Qt::LeftButton);
}

void sendKey(CTraceView& view, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(&view, &event);
}
