#pragma once
// Opens a trace file of any supported format into a record.

#include "detect_format.h"
#include "load_options.h"

#include <QString>
#include <cstdint>
#include <span>

struct TraceRecord;

// What loading found besides the record.
struct LoadedTrace {
    TraceFormat format = TraceFormat::Unrecognised;
    // What the caller should tell the user about the file (that it holds raw
    // data only); empty when there is nothing to tell. Loading itself never
    // shows anything.
    QString notice;
};

// Clears the record and fills it from the file at path. Raises
// CInvalidFileException for content that cannot be read and CFileException
// when the file cannot be opened; the record is cleared again on failure.
LoadedTrace loadTrace(const QString& path, TraceRecord& record, const LoadOptions& options = {});

// The same over a file's bytes already in memory; path names them in
// messages and stands in for a missing sample name.
LoadedTrace loadTrace(const QString& path, std::span<const uint8_t> bytes, TraceRecord& record,
                      const LoadOptions& options = {});
