#pragma once
// `tracora --render OUT FILE [OPTION]...`: draws a trace the way a new window
// would show it, to a PNG picture or a vector PDF, without any window.

#include "view/view_state.h"

#include <QStringList>
#include <memory>

class CTraceFile;
class QCoreApplication;
struct TraceRecord;

// Rendering needs fonts and images: a GUI application object, on the
// offscreen platform when the session has no display.
std::unique_ptr<QCoreApplication> makeRenderApplication(int& argc, char** argv);

// Reads a trace the way drawing commands do (the settings' name handling
// and genetic code); throws CException with a message naming the file.
void loadTraceForDrawing(const QString& path, TraceRecord& doc);

// The state of a new window of this size on the document, after what a
// document gets before its first window (frame choice, opening trims).
ViewState newWindowViewState(CTraceFile& document, int width, int height);

// Runs the command on the arguments after "--render"; returns the exit
// status (2 for a usage error, 1 when the trace or the output failed).
int runRender(const QStringList& args);

// The options, as --help lists them.
extern const char* const renderUsage;
