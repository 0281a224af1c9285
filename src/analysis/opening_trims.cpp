#include "opening_trims.h"

#include "fixed_trims.h"
#include "vector_trim.h"

#include "formats/trace_record.h"

void ApplyOpeningTrims(TraceRecord& record, const CVectorSeqs& library, const OpeningTrimOptions& options)
{
    if (options.vectorTrim)
        applyTrimState(record, vectorTrim(record, library, options.vectorScore).trims);
    if (options.qualityTrim)
        applyTrimState(record, qualityTrim(record, options.quality, false));
    if (options.fixedTrims)
        applyFixedTrims(record, options.trim5, options.length);
}
