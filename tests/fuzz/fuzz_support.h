#pragma once
// Shared by the fuzz targets: readers take a path, so inputs go through a
// temporary file.

#include <QString>

struct TraceRecord;
#include <cstddef>
#include <cstdint>

// Writes the bytes to a per-process temporary file and returns its path.
QString fuzzInputFile(const uint8_t* data, size_t size);
// A second temporary path for writing outputs back.
QString fuzzOutputFile(const char* suffix);

// Reads the bytes as a trace file into record, with UI messages kept quiet.
// False when the file was refused; a refused file must leave the record
// empty, or the process aborts.
bool fuzzLoad(const uint8_t* data, size_t size, TraceRecord& record);
