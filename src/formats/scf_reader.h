#pragma once
// Opening an SCF file (versions 1 to 3) into the trace record.

#include "load_options.h"

#include <QString>
#include <cstddef>
#include <cstdint>

struct TraceRecord;

// Fills a cleared record from the file's bytes (from the ".scf" signature
// on); raises CInvalidFileException. fileName names the file in messages and
// stands in for a missing sample name.
void readScfImage(const uint8_t* data, size_t length, const QString& fileName, TraceRecord& record,
                  const LoadOptions& options = {});
