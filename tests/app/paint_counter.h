#pragma once
// Counts the paint events of the widget it is installed on, so a test can
// tell that a change reached the screen.

#include <QEvent>
#include <QObject>

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
