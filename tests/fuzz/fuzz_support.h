#pragma once
// Shared by the fuzz targets: inputs are read from memory through the same
// loading the program uses for files.

#include <QString>

struct TraceRecord;
#include <cstddef>
#include <cstdint>

// A per-process temporary path for writing outputs back.
QString fuzzOutputFile(const char* suffix);

// Reads the bytes as a trace file into record. False when the file was
// refused; a refused file must leave the record empty and loading must never
// speak to the user itself, or the process aborts.
bool fuzzLoad(const uint8_t* data, size_t size, TraceRecord& record);
