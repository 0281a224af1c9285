#pragma once
// `tracora --dump`: one JSON object per trace file on a line of its own.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TraceRecord;
enum class TraceFormat;

QByteArray traceJson(const TraceRecord& record, TraceFormat format, const QString& fileName);
QByteArray errorJson(const QString& fileName, const QString& message);

// Dumps every file to standard output; returns the exit status (1 when any failed).
int runDump(const QStringList& files, bool ignoreName);
