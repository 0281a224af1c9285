#include "vector_trim.h"

#include "vector_library.h"
#include "vector_matching.h"

#include "formats/trace_record.h"
#include "platform/ui_services.h"

#include <optional>

namespace {
// The trims as they read on the other strand, exactly as reverse-
// complementing the record mirrors them.
TrimState mirrored(const TrimState& trims, int32_t points)
{
    return {trims.rightTrim == -1 ? -1 : points - trims.rightTrim,
            trims.leftTrim == -1 ? -1 : points - trims.leftTrim, trims.rightVector, trims.leftVector};
}

// The vector trim of calls in their sequencing direction.
VectorTrimResult trimRead(const CBaseCalls& calls, int32_t points, TrimState trims,
                          const CVectorSeqs& library, int32_t percent)
{
    const CWeightedRead read(calls);
    const int32_t n = calls.size();
    const VectorMatch fivePrime = find5PrimeVector(read, library, percent);
    trims.leftVector = fivePrime.id;
    // A vector reaching the last base leaves nothing to keep: no left trim.
    const bool leftSet = fivePrime.index >= 0 && fivePrime.index < n;
    int32_t keepFrom = 0;
    if (leftSet) {
        trims.leftTrim = calls.boundaryBefore(fivePrime.index, points);
        keepFrom = fivePrime.index;
    } else {
        keepFrom = calls.indexAtPosition(trims.leftTrim);
    }
    const VectorMatch threePrime = find3PrimeVector(read, keepFrom, library, percent);
    trims.rightVector = threePrime.id;
    const bool rightSet = threePrime.index >= 0 && threePrime.index < n;
    if (rightSet)
        trims.rightTrim = threePrime.index == 0 ? 0 : calls.boundaryBefore(threePrime.index, points);
    return {leftSet || rightSet, trims};
}
} // namespace

VectorTrimResult vectorTrim(const TraceRecord& record, const CVectorSeqs& library, int32_t percent)
{
    const int32_t points = record.traces.pointCount;
    if (!record.reversed)
        return trimRead(record.edited, points, trimStateOf(record), library, percent);
    CBaseCalls sequenced = record.edited;
    sequenced.reverseComplement(points);
    VectorTrimResult result = trimRead(sequenced, points, mirrored(trimStateOf(record), points), library, percent);
    result.trims = mirrored(result.trims, points);
    return result;
}

bool canTrimVectorSequences(const TraceRecord& record, const CVectorSeqs& library)
{
    return !record.isEmpty() && library.count() > 0;
}

VectorTrimCommandResult trimVectorSequences(TraceRecord& record, const CVectorSeqs& library, int32_t percent)
{
    const TrimState previous = trimStateOf(record);
    TrimState cleared = previous;
    if (cleared.leftVector >= 0)
        cleared.leftTrim = cleared.leftVector = -1;
    if (cleared.rightVector >= 0)
        cleared.rightTrim = cleared.rightVector = -1;
    applyTrimState(record, cleared);

    const VectorTrimResult result = vectorTrim(record, library, percent);
    applyTrimState(record, result.trims);
    if (!result.found)
        uiServices().messageBox(QString::fromLatin1(kNoVectorFoundMessage), MessageIcon::warning);
    return {result.found, previous};
}
