#pragma once
// Writing a trace record as an ABIF file (".ab1").

#include <QString>

struct TraceRecord;

// Writes the record to path, creating or truncating the file. A record opened
// from ABIF keeps every entry of its source that is not rebuilt from the
// record; a record from SCF or ZTR becomes a new file built from the record
// alone. Raises CFileException with the path; a record the format cannot hold
// is refused before the file is touched. A write that fails half way leaves
// the partly written file for the caller to deal with.
void writeAbif(const QString& path, const TraceRecord& record);
