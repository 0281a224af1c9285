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

    // Runs of entries, as the editing operations and their undo records use
    // them. Indices are 64-bit so that no caller's arithmetic can wrap; every
    // operation limits itself to the entries that exist.

    // Copies of the entries first ... first+count-1 (as far as they exist).
    CBaseCalls copyRun(int64_t first, int64_t count) const;
    // Replaces count entries at first by the entries of run.
    void replaceRun(int64_t first, int64_t count, const CBaseCalls& run);
    // Replaces up to replaceCount entries at index by one new entry.
    void insertOne(int64_t index, int64_t replaceCount, uint8_t letter, uint8_t qualityValue, int32_t position);
    // Removes the entries first ... first+count-1 that exist.
    void deleteRange(int64_t first, int64_t count);
};
