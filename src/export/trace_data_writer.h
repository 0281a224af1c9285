#pragma once
// The processed signal heights of a trace as text: a header line with each
// channel's letter, then one line per sample point, in fixed-width columns or
// separated by tabs.

#include <QByteArray>
#include <QString>

class CTraces;
struct TraceRecord;

QByteArray traceDataText(const CTraces& traces, bool tabs);
// Replaces the file at path with the text, through a new file beside it so
// that a failure leaves the old file. Raises CFileException.
void saveTraceData(const QString& path, const CTraces& traces, bool tabs);
// The same, showing a file error through the UI services; true on success.
bool writeTraceData(const QString& path, const CTraces& traces, bool tabs);
// The Export Trace Data command once the user has chosen a file.
bool exportTraceData(const TraceRecord& record, const QString& chosenPath, bool tabs);
