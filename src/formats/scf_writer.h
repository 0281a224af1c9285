#pragma once
// Saving any trace record as an SCF 3.10 file.

#include <QByteArray>
#include <QString>

struct RunDateTime;
struct TraceRecord;

// Writes the record to path (created or truncated). documentPath is the file
// the record was opened from; its name goes into the comments. Raises
// CFileException, with the path and the system's text, when the file cannot
// be written.
void writeScf(const QString& path, const TraceRecord& record, const QString& documentPath);

// The bytes of that file, dated today; empty when the record is too large
// for the 32-bit offsets of an SCF header.
QByteArray scfFileImage(const TraceRecord& record, const QString& documentPath, const RunDateTime& today);
