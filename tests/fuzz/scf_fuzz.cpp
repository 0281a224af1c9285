// Reads arbitrary bytes as a trace (SCF above all), saves what was read as
// SCF and reads that back. A refused input is fine; a crash, a sanitizer
// report or a saved file that cannot be read back is a bug.

#include "formats/invalid_file_exception.h"
#include "formats/scf_writer.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TraceRecord record;
    if (!fuzzLoad(data, size, record))
        return 0;
    const QString saved = fuzzOutputFile(".scf");
    writeScf(saved, record, QStringLiteral("fuzz.in"));
    TraceRecord back;
    try {
        if (loadTrace(saved, back).format != TraceFormat::Scf)
            std::abort();
    } catch (const CInvalidFileException&) {
        std::abort(); // our own file must always read back
    }
    if (back.edited.bases != record.edited.bases || back.edited.positions != record.edited.positions ||
        back.traces.pointCount != record.traces.pointCount || back.reversed != record.reversed)
        std::abort();
    return 0;
}
