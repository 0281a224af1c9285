#include "quality_trim.h"

#include "formats/letters.h"
#include "formats/trace_record.h"

#include <algorithm>

namespace {
// W x Q of two 32-bit settings always fits in 64 unsigned bits, and quality
// sums are never negative, so the window test cannot wrap whatever the
// settings hold.
class QualityRead {
public:
    QualityRead(const CBaseCalls& calls, const QualityTrimParams& params)
        : m_calls(calls), m_window(std::max<int64_t>(params.window, 1)),
          m_goal(uint64_t(m_window) * params.minQuality), m_minQuality(params.minQuality)
    {
    }

    int64_t size() const { return m_calls.size(); }
    int64_t window() const { return m_window; }
    int64_t q(int64_t i) const { return m_calls.quality[size_t(i)]; }
    // A called base without a quality value, such as one typed by the user.
    bool unscored(int64_t i) const { return q(i) < 2 && upperBase(m_calls.bases[size_t(i)]) != 'N'; }
    bool acceptable(int64_t i) const { return q(i) >= m_minQuality || unscored(i); }
    bool goodEnough(int64_t total) const { return uint64_t(total) >= m_goal; }
    bool tooManyUnscored(int64_t unscoredCount) const { return unscoredCount > m_window / 2; }

    // Quality sum and unscored count of the window [first, first + W).
    void measure(int64_t first, int64_t& total, int64_t& unscoredCount) const
    {
        total = unscoredCount = 0;
        for (int64_t i = first; i < first + m_window; ++i) {
            total += q(i);
            unscoredCount += unscored(i) ? 1 : 0;
        }
    }

private:
    const CBaseCalls& m_calls;
    int64_t m_window;
    uint64_t m_goal;
    int64_t m_minQuality;
};

// The window scan of the left end: the start of the first window that is
// good enough (or holds too many unscored bases), n - W when none is.
int64_t leftWindowStart(const QualityRead& read)
{
    const int64_t n = read.size(), w = read.window();
    int64_t total = 0, unscoredCount = 0;
    read.measure(0, total, unscoredCount);
    int64_t i = w;
    while (i < n && !read.goodEnough(total)) {
        unscoredCount += (read.unscored(i) ? 1 : 0) - (read.unscored(i - w) ? 1 : 0);
        if (read.tooManyUnscored(unscoredCount))
            break;
        total += read.q(i) - read.q(i - w);
        ++i;
    }
    return i - w;
}

// The mirror image for the right end: the last base of the last window.
int64_t rightWindowEnd(const QualityRead& read, int64_t start)
{
    const int64_t n = read.size(), w = read.window();
    int64_t total = 0, unscoredCount = 0;
    read.measure(n - w, total, unscoredCount);
    int64_t r = n - w - 1;
    while (r >= start && !read.goodEnough(total)) {
        unscoredCount += (read.unscored(r) ? 1 : 0) - (read.unscored(r + w) ? 1 : 0);
        if (read.tooManyUnscored(unscoredCount))
            break;
        total += read.q(r) - read.q(r + w);
        --r;
    }
    return r + w;
}

int32_t leftTrimFor(int32_t k, const CBaseCalls& calls, int32_t points)
{
    if (k <= 0)
        return 0;
    return k >= calls.size() ? points : calls.boundaryBefore(k, points);
}

int32_t rightTrimFor(int32_t c, const CBaseCalls& calls, int32_t points)
{
    if (c < 0)
        return -1;
    if (c == 0)
        return 0;
    return c >= calls.size() ? points : calls.boundaryBefore(c, points);
}
} // namespace

int32_t leftQualityScan(const CBaseCalls& calls, const QualityTrimParams& params)
{
    const QualityRead read(calls, params);
    const int64_t n = read.size();
    if (n == 0)
        return -1;
    int64_t i = n <= read.window() ? 0 : leftWindowStart(read);
    while (i < n && !read.acceptable(i))
        ++i;
    if (i > 0)
        return int32_t(i);
    return read.q(0) > 1 ? 0 : -1;
}

int32_t rightQualityScan(const CBaseCalls& calls, int32_t start, const QualityTrimParams& params)
{
    const QualityRead read(calls, params);
    const int64_t n = read.size();
    const int64_t k = std::max(start, 0);
    const int64_t last = n - 1;
    if (n <= 0)
        return -1;
    int64_t r = n - k <= read.window() ? last : rightWindowEnd(read, k);
    while (r >= k && !read.acceptable(r))
        --r;
    if (r < last || read.q(last) > 1)
        return int32_t(r + 1);
    return -1;
}

TrimState trimStateOf(const TraceRecord& record)
{
    return {record.leftTrim, record.rightTrim, record.leftVector, record.rightVector};
}

void applyTrimState(TraceRecord& record, const TrimState& trims)
{
    record.leftTrim = trims.leftTrim;
    record.rightTrim = trims.rightTrim;
    record.leftVector = trims.leftVector;
    record.rightVector = trims.rightVector;
}

TrimState qualityTrim(const TraceRecord& record, const QualityTrimParams& params, bool force)
{
    const CBaseCalls& calls = record.edited;
    const int32_t points = record.traces.pointCount;
    TrimState trims = trimStateOf(record);
    int32_t k = record.leftTrim == -1 ? 0 : calls.indexAtPosition(record.leftTrim);
    if ((force || record.leftTrim == -1) && record.hasQuality) {
        k = leftQualityScan(calls, params);
        trims.leftTrim = leftTrimFor(k, calls, points);
        trims.leftVector = -1;
    }
    if ((!force && record.rightTrim >= 0) || !record.hasQuality)
        return trims;
    const int32_t c = rightQualityScan(calls, k, params);
    trims.rightTrim = rightTrimFor(c, calls, points);
    trims.rightVector = -1;
    return trims;
}

std::optional<TrimState> trimLowQuality(const TraceRecord& record, const QualityTrimParams& params)
{
    const TrimState trims = qualityTrim(record, params, true);
    if (trims.leftTrim == record.leftTrim && trims.rightTrim == record.rightTrim)
        return std::nullopt;
    return trims;
}

bool canTrimLowQuality(const TraceRecord& record)
{
    return !record.isEmpty() && record.hasQuality;
}
