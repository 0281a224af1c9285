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

// An extension as typed in an extension box, the way it is stored: a
// leading dot typed or not, one dot in front, at most 7 characters in all
// ("fa" and ".fa" both give ".fa"). An empty box stays empty, which means
// the format's built-in extension.
QString storedExportExtension(const QString& typed);
