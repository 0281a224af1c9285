#pragma once
// "Tracora Help..." (F1): the program's help pages, in HTML, opened in the
// user's browser.
//
// Use: if (!showHelp()) ui.messageBox(...);

#include <QString>

// The help's contents page: beside the program first (a build tree), then
// the installed copy. Empty when neither exists.
QString helpIndexPath(const QString& programFolder);

// Opens the contents page in the browser; false when there is no help or
// no browser took it.
bool showHelp();
