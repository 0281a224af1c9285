#pragma once
// Opening a ZTR file into the trace record.

#include "load_options.h"

#include <QString>
#include <cstdint>
#include <span>

class CInputFile;
class CZtrChunks;
struct TraceRecord;

// Decoded chunks of one file may not pass this many bytes together.
constexpr uint64_t ztrMaxTotalDecoded = uint64_t(1) << 29;

// Fills a cleared record from the file; raises CInvalidFileException.
void readZtr(CInputFile& file, TraceRecord& record, const LoadOptions& options = {});

// The chunks that follow the 10-byte file header, each decoded; false when
// a chunk runs past the end or its data cannot be decoded.
bool parseZtrChunks(std::span<const uint8_t> bytes, CZtrChunks& chunks);

// Fills the record from the chunks already in record.ztr (fileName names the
// file, for the sample name when the file gives none).
void readZtrRecord(TraceRecord& record, const QString& fileName, const LoadOptions& options = {});
