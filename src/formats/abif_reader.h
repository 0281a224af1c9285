#pragma once
// Opening an ABIF file into the trace record.

#include "load_options.h"

#include <QString>

class CInputFile;
struct TraceRecord;

// Fills a cleared record from the file; raises CInvalidFileException.
void readAbif(CInputFile& file, TraceRecord& record, const LoadOptions& options = {});
// The same from an already loaded image in record.abif (fileName names the file).
void readAbifRecord(TraceRecord& record, const QString& fileName, const LoadOptions& options = {});
