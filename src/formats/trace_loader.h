#pragma once
// Opens a trace file of any supported format into a record.

#include "detect_format.h"
#include "load_options.h"

#include <QString>

struct TraceRecord;

// Clears the record and fills it from the file at path. Raises
// CInvalidFileException for content that cannot be read and CFileException
// when the file cannot be opened; the record is cleared again on failure.
// Returns the format that was read.
TraceFormat loadTrace(const QString& path, TraceRecord& record, const LoadOptions& options = {});
