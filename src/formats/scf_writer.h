#pragma once
// Saving any trace record as an SCF 3.10 file.

#include <QByteArray>
#include <QString>

class CFile;
struct RunDateTime;
struct TraceRecord;

// Writes the record into file, open for writing and empty. documentPath is
// the file the record was opened from; its name goes into the comments.
// Raises CFileException, with the file's path and the system's text, when
// the file cannot be written.
void writeScf(CFile& file, const TraceRecord& record, const QString& documentPath);
// The same as a new file that replaces any file at path only once it is
// complete: a failure leaves the old file as it was. The data is not forced
// to the disk (a save that needs that writes through its own replacement).
void writeScf(const QString& path, const TraceRecord& record, const QString& documentPath);

// The bytes of that file, dated today; empty when the record is too large
// for the 32-bit offsets of an SCF header.
QByteArray scfFileImage(const TraceRecord& record, const QString& documentPath, const RunDateTime& today);
