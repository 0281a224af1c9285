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

void TraceRecord::applyTrimIndices(int64_t left, int64_t right)
{
    const int32_t n = edited.size();
    if (left >= 0 && left < n) {
        leftTrim = left == 0 ? -1 : edited.boundaryBefore(int32_t(left), traces.pointCount);
        leftVector = -1;
    }
    if (right >= 0 && right < n) {
        rightTrim = right == 0 ? 0 : edited.boundaryBefore(int32_t(right), traces.pointCount);
        rightVector = -1;
    }
}
