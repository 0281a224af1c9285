#include "base_calls.h"

#include "letters.h"

#include <algorithm>

void CBaseCalls::clear()
{
    bases.clear();
    positions.clear();
    quality.clear();
}

void CBaseCalls::resize(int32_t n)
{
    size_t count = size_t(std::max(n, 0));
    bases.resize(count, 0);
    positions.resize(count, 0);
    quality.resize(count, 0);
}

void CBaseCalls::splice(int32_t index, int32_t removeCount, int32_t insertCount)
{
    int32_t n = size();
    index = std::clamp(index, 0, n);
    removeCount = std::clamp(removeCount, 0, n - index);
    insertCount = std::max(insertCount, 0);
    // Grow by a small margin rather than doubling, so long call lists keep
    // little unused memory; the three arrays grow together.
    const size_t grown = size_t(n) - size_t(removeCount) + size_t(insertCount);
    if (grown > bases.capacity()) {
        const size_t capacity = grown + grown / 32 + 1;
        bases.reserve(capacity);
        positions.reserve(capacity);
        quality.reserve(capacity);
    }
    auto replace = [&](auto& v) {
        auto at = v.begin() + index;
        at = v.erase(at, at + removeCount);
        v.insert(at, size_t(insertCount), 0);
    };
    replace(bases);
    replace(positions);
    replace(quality);
}

bool CBaseCalls::hasQualityValues() const
{
    return std::any_of(quality.begin(), quality.end(), [](uint8_t q) { return q > 1; });
}

int32_t CBaseCalls::indexAtPosition(int32_t x) const
{
    const int32_t n = size();
    if (x < 0)
        x = 0;
    // Coarse step through every twentieth peak, then walk back.
    int32_t i = 0;
    while (i < n && positions[size_t(i)] < x)
        i += 20;
    if (i > n)
        i = n;
    while (i > 0 && (x < positions[size_t(i - 1)] || (i > 1 && positions[size_t(i - 1)] == 0)))
        --i;
    return i;
}

int32_t CBaseCalls::boundaryBefore(int32_t k, int32_t pointCount) const
{
    const int32_t n = size();
    if (k >= n)
        return pointCount;
    if (k <= 0)
        return 0;
    return std::max(positions[size_t(k - 1)], positions[size_t(k)] - 3);
}

float CBaseCalls::averageSpacing() const
{
    const int32_t n = size();
    if (n < 2)
        return 0.0f;
    return float(positions[size_t(n - 1)] - positions[0]) / float(n - 1);
}

void CBaseCalls::reverseComplement(int32_t pointCount)
{
    std::reverse(bases.begin(), bases.end());
    std::reverse(positions.begin(), positions.end());
    std::reverse(quality.begin(), quality.end());
    for (auto& b : bases)
        b = complementBase(b);
    for (auto& p : positions)
        p = pointCount - 1 - p;
}

CBaseCalls CBaseCalls::copyRun(int64_t first, int64_t count) const
{
    const int64_t n = size();
    const int64_t from = std::clamp<int64_t>(first, 0, n);
    const int64_t end = count <= 0 ? from : first > n - count ? n : first + count;
    const int64_t to = std::max(end, from);
    CBaseCalls run;
    run.bases.assign(bases.begin() + from, bases.begin() + to);
    run.positions.assign(positions.begin() + from, positions.begin() + to);
    run.quality.assign(quality.begin() + from, quality.begin() + to);
    return run;
}

void CBaseCalls::replaceRun(int64_t first, int64_t count, const CBaseCalls& run)
{
    const int64_t n = size();
    first = std::max<int64_t>(first, 0);
    if (first > n)
        return;
    count = std::clamp<int64_t>(count, 0, n - first);
    const int64_t length = run.size();
    if (count == 0 && length == 0)
        return;
    splice(int32_t(first), int32_t(count), int32_t(length));
    std::copy(run.bases.begin(), run.bases.end(), bases.begin() + first);
    std::copy(run.positions.begin(), run.positions.end(), positions.begin() + first);
    std::copy(run.quality.begin(), run.quality.end(), quality.begin() + first);
}

void CBaseCalls::insertOne(int64_t index, int64_t replaceCount, uint8_t letter, uint8_t qualityValue,
                           int32_t position)
{
    const int64_t n = size();
    if (index < 0 || index > n || replaceCount < 0)
        return;
    splice(int32_t(index), int32_t(std::min(replaceCount, n - index)), 1);
    bases[size_t(index)] = letter;
    quality[size_t(index)] = qualityValue;
    positions[size_t(index)] = position;
}

void CBaseCalls::deleteRange(int64_t first, int64_t count)
{
    const int64_t n = size();
    if (first >= n || count <= 0)
        return;
    const int64_t from = std::max<int64_t>(first, 0);
    const int64_t to = first > n - count ? n : first + count;
    if (to > from)
        splice(int32_t(from), int32_t(to - from), 0);
}
