#pragma once
// Driving the modal dialogs a command opens and blocks in.

#include <QDialog>
#include <functional>

// Acts on the next modal dialog once it is running; gives up (closing
// nothing) after a few seconds.
void whenDialogOpens(std::function<void(QDialog&)> act, int triesLeft = 500);
