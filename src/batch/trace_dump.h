#pragma once
// `tracora --dump`: one JSON object per trace file on a line of its own.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TraceRecord;
enum class TraceFormat;

QByteArray traceJson(const TraceRecord& record, TraceFormat format, const QString& fileName);
// reason: which check refused the file, when the file was refused as a trace.
QByteArray errorJson(const QString& fileName, const QString& message, const QString& reason = QString());

// Dumps every file to standard output; returns the exit status (1 when any failed).
int runDump(const QStringList& files, bool ignoreName);
