#include "trace_record.h"

#include <utility>

void TraceRecord::clear(int32_t defaultGeneticCode)
{
    *this = TraceRecord{};
    geneticCode = defaultGeneticCode;
}

SourceKind TraceRecord::sourceKind() const
{
    if (abif.entryCount > 0)
        return SourceKind::abif;
    if (ztr.empty())
        return SourceKind::scf;
    return SourceKind::ztr;
}

bool TraceRecord::isEmpty() const
{
    return abif.entryCount == 0 && ztr.empty() && traces.channelCount == 0;
}

void TraceRecord::reverseComplement()
{
    const int32_t points = traces.pointCount;
    edited.reverseComplement(points);
    if (!original.empty())
        original.reverseComplement(points);
    traces.reverseComplement();
    reversed = !reversed;
    const int32_t oldLeft = leftTrim;
    const int32_t oldRight = rightTrim;
    leftTrim = oldRight == -1 ? -1 : points - oldRight;
    rightTrim = oldLeft == -1 ? -1 : points - oldLeft;
    std::swap(leftVector, rightVector);
}
