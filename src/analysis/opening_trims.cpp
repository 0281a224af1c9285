#include "opening_trims.h"

#include "fixed_trims.h"
#include "vector_trim.h"

#include "formats/trace_record.h"
#include "platform/settings.h"

#include <algorithm>

OpeningTrimOptions openingTrimOptionsFromSettings()
{
    OpeningTrimOptions options;
    options.vectorTrim = settings::openCutoff;
    options.vectorScore = settings::vectorScore;
    options.qualityTrim = settings::openTrimQuality;
    options.quality.window = uint32_t(std::max(settings::exportWindow, 1));
    options.quality.minQuality = uint32_t(settings::exportMinQ);
    options.fixedTrims = settings::openTrim5Opt;
    options.trim5 = settings::exportTrim5;
    options.length = settings::exportLength;
    return options;
}

void ApplyOpeningTrims(TraceRecord& record, const CVectorSeqs& library, const OpeningTrimOptions& options)
{
    if (options.vectorTrim)
        applyTrimState(record, vectorTrim(record, library, options.vectorScore).trims);
    if (options.qualityTrim)
        applyTrimState(record, qualityTrim(record, options.quality, false));
    if (options.fixedTrims)
        applyFixedTrims(record, options.trim5, options.length);
}
