// Whatever the readers accept is saved as ABIF and read again: the writer
// must never fail on a record a reader produced, and what it writes must
// always be a readable ABIF file with the same calls.

#include "formats/abif_writer.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TraceRecord record;
    if (!fuzzLoad(data, size, record))
        return 0;
    const QString saved = fuzzOutputFile(".ab1");
    TraceRecord back;
    try {
        writeAbif(saved, record);
        if (loadTrace(saved, back).format != TraceFormat::Abif)
            std::abort();
    } catch (...) {
        std::abort();
    }
    // PBAS 1 is always rebuilt from the record (an empty list reads back as
    // a copy of PBAS 2, so only a non-empty one can be compared).
    if (!record.edited.empty() &&
        (back.edited.bases != record.edited.bases || back.edited.positions != record.edited.positions))
        std::abort();
    return 0;
}
