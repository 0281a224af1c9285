#pragma once
// Writing a trace record as an ABIF file (".ab1").

#include <QString>

class CFile;
struct TraceRecord;

// Writes the record into file, open for writing and empty. A record opened
// from ABIF keeps every entry of its source that is not rebuilt from the
// record; a record from SCF or ZTR becomes a new file built from the record
// alone. Raises CFileException with the file's path; a record the format
// cannot hold is refused before anything is written.
void writeAbif(CFile& file, const TraceRecord& record);
// The same as a new file that replaces any file at path only once it is
// complete: a failure leaves the old file as it was. The data is not forced
// to the disk (a save that needs that writes through its own replacement).
void writeAbif(const QString& path, const TraceRecord& record);
