#pragma once
// Opening a ZTR file into the trace record.

#include "load_options.h"
#include "trim_pair.h"

#include <QString>
#include <cstdint>
#include <span>

class CZtrChunks;
struct TraceRecord;

// Decoded chunks of one file may not pass this many bytes together.
constexpr uint64_t ztrMaxTotalDecoded = uint64_t(1) << 29;

// Fills a cleared record from the whole file's bytes; raises
// CInvalidFileException. fileName names the file in messages and stands in
// for a missing sample name.
void readZtrImage(std::span<const uint8_t> bytes, const QString& fileName, TraceRecord& record,
                  const LoadOptions& options = {});

// Fills the record from the chunks already in record.ztr.
void readZtrRecord(TraceRecord& record, const QString& fileName, const LoadOptions& options = {});

// Trim base indices from the first CLIP chunk, or else from the TEXT keys
// CLIP_VECTOR_LEFT/CLIP_QUALITY_LEFT and their right counterparts.
TrimPair readZtrTrims(const CZtrChunks& chunks);
