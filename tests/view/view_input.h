#pragma once
// Input sent straight to a view's client area, with the button and key
// states spelled out: a base move lasts from a press to a release, so the
// tests choose when Ctrl and the button go up.

#include <QEvent>
#include <QPoint>
#include <QString>
#include <Qt>
#include <initializer_list>

class CTraceView;

void sendMouse(CTraceView& view, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void clickAt(CTraceView& view, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton);
// Left button down at `from`, moves through each x of `path` at the same y
// with the button held; no release.
void pressAndDrag(CTraceView& view, QPoint from, std::initializer_list<int> path);
void sendKey(CTraceView& view, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString& text = {});
