#pragma once
// `tracora --render OUT FILE [OPTION]...`: draws a trace the way a new window
// would show it, to a PNG picture or a vector PDF, without any window.

#include <QStringList>
#include <memory>

class QCoreApplication;

// Rendering needs fonts and images: a GUI application object, on the
// offscreen platform when the session has no display.
std::unique_ptr<QCoreApplication> makeRenderApplication(int& argc, char** argv);

// Runs the command on the arguments after "--render"; returns the exit
// status (2 for a usage error, 1 when the trace or the output failed).
int runRender(const QStringList& args);

// The options, as --help lists them.
extern const char* const renderUsage;
