// Arbitrary bytes through detection and loading; what was read as ZTR is
// checked closely. A refused file is fine; a crash, a sanitizer report, a hang or
// an inconsistent record is a bug.

#include "formats/trace_record.h"
#include "formats/ztr_reader.h"
#include "fuzz_support.h"

#include <cstdlib>

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkRecord(const TraceRecord& r)
{
    check(r.traces.channelCount >= 0 && r.traces.channelCount <= 4);
    check(r.traces.maxValue >= 1);
    for (int32_t c = 0; c < r.traces.channelCount; ++c)
        check(int64_t(r.traces.channels[size_t(c)].samples.size()) == r.traces.pointCount);
    const size_t n = r.edited.bases.size();
    check(r.edited.positions.size() == n && r.edited.quality.size() == n);
    check(r.original.bases.empty());
    uint64_t decoded = 0;
    for (const ZtrChunk& chunk : r.ztr.chunks) {
        check(chunk.dataLength >= 1 && chunk.data.size() == size_t(chunk.dataLength) + 3);
        check(chunk.data[0] == 0 && chunk.metadata.size() == chunk.metadataLength);
        decoded += chunk.dataLength;
    }
    check(decoded <= ztrMaxTotalDecoded);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TraceRecord record;
    if (!fuzzLoad(data, size, record) || record.sourceKind() != SourceKind::ztr)
        return 0;
    checkRecord(record);
    return 0;
}
