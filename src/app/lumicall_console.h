#pragma once
// tracora --enhance [-o FOLDER] FILE...: the Lumicall batch without a window.

#include <QStringList>

extern const char* const enhanceUsage;

// The words after "--enhance". One line per finished file on standard
// output, the estimate on standard error; 0 when every file was enhanced,
// 1 otherwise, 2 for a usage error.
int runEnhanceCommand(const QStringList& words);
