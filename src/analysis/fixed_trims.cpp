#include "fixed_trims.h"

#include "formats/trace_record.h"

#include <algorithm>

void applyFixedTrims(TraceRecord& record, int32_t trim5, int32_t length)
{
    const CBaseCalls& calls = record.edited;
    const int32_t n = calls.size();
    const int32_t points = record.traces.pointCount;
    int32_t k = calls.indexAtPosition(record.leftTrim);
    if (record.leftTrim == -1 && trim5 > 0) {
        k = std::min(trim5, n);
        record.leftTrim = k == 0 ? 0 : calls.boundaryBefore(k, points);
        record.leftVector = -1;
    }
    if (record.rightTrim == -1 && length >= 1) {
        const int64_t m = int64_t(k) + length;
        record.rightTrim = m < n ? (m == 0 ? 0 : calls.boundaryBefore(int32_t(m), points)) : -1;
        record.rightVector = -1;
    }
}
