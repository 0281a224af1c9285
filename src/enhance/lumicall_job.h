#pragma once
// One Lumicall job through the lumiproc library: the block is filled from
// the settings, sealed, run, and the result line read back.
//
// Use (on a worker thread; the call lasts seconds to minutes):
//   LumicallResult result;
//   int code = RunLumicallJob(path, folder, result, false);

#include "platform/ui_services.h"

#include <QString>

// The seven fields of a result line, as texts; missing fields are empty.
struct LumicallResult {
    QString code;
    QString text;
    QString inHighQb;
    QString outHighQb;
    QString time;
    QString date;
    QString tracePath; // as the library wrote it, line feed included
};

// Splits a result line at tabs into at most seven fields (the last runs to
// the end). Returns the code (leading decimal digits of the first field; 0
// when there are none), or -1 when the line holds no tab.
int parseLumicallResultLine(const QString& line, LumicallResult& result);

// Runs one job on inputPath with the outputs in outputFolder. Returns the
// job's result code (0 or more), or -1 when no job could be run or the
// library gave no usable answer; then "Lumicall runtime error." has been
// shown. An empty output folder gives -1 without a message.
int RunLumicallJob(const QString& inputPath, const QString& outputFolder, LumicallResult& result,
                   bool singleFile);

// Shows a message box from any thread: directly on the window thread,
// otherwise posted to it.
void showLumicallMessage(const QString& text, MessageIcon icon);
