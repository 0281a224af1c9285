// Detects the format of arbitrary bytes and reads them; a refused file is
// fine, anything else the sanitizers or a crash report is a bug.

#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TraceRecord record;
    if (!fuzzLoad(data, size, record))
        return 0;
    // Whatever was read must be internally consistent.
    for (int32_t c = 0; c < record.traces.channelCount; ++c)
        if (int64_t(record.traces.channels[size_t(c)].samples.size()) != record.traces.pointCount)
            std::abort();
    if (record.edited.positions.size() != record.edited.bases.size() ||
        record.edited.quality.size() != record.edited.bases.size())
        std::abort();
    return 0;
}
