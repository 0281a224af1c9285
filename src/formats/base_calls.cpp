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
