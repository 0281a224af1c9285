#pragma once
// What the export dialogs share while the program runs and never store:
// the batch export's "Export to one file" with its path (the single Export
// shows the same flag as "Append to existing file"), and the trace data
// exports' "Tab-Delimited Export".

#include <QString>

struct ExportSession {
    bool oneFile = false;
    QString oneFilePath;
    bool tabDelimited = false;
};

ExportSession& exportSession();

// The one-file path holds at most this many characters.
constexpr int oneFilePathMaxLength = 259;

