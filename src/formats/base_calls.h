#pragma once
// The base calls of one trace: letters, peak positions and quality values
// held as three parallel arrays of equal length.

#include <cstdint>
#include <vector>

class CBaseCalls {
public:
    std::vector<uint8_t> bases;
    std::vector<int32_t> positions;
    std::vector<uint8_t> quality;

    int32_t size() const { return int32_t(bases.size()); }
    bool empty() const { return bases.empty(); }
    void clear();
    // Sets the length of all three arrays; new entries are zero.
    void resize(int32_t n);

    // Replaces removeCount entries at index by insertCount zero entries.
    void splice(int32_t index, int32_t removeCount, int32_t insertCount);
    bool hasQualityValues() const;
    // Number of leading bases whose peak lies at or before sample x.
    int32_t indexAtPosition(int32_t x) const;
    // Sample position separating base k-1 from base k; pointCount when k >= n.
    int32_t boundaryBefore(int32_t k, int32_t pointCount) const;
    float averageSpacing() const;
    void reverseComplement(int32_t pointCount);
};
