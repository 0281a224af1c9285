/*
 * Polls every 10 ms for the active modal dialog, retrying up to triesLeft more times, then runs
 * act on it.
 */
#include "modal_dialogs.h"

#include <QApplication>
#include <QTimer>

void whenDialogOpens(std::function<void(QDialog&)> act, int triesLeft)
{
    QTimer::singleShot(10, [act = std::move(act), triesLeft] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            act(*dialog);
        else if (triesLeft > 0)
            whenDialogOpens(act, triesLeft - 1);
    });
}
