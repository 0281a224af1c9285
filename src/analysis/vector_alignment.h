#pragma once
// The quality-weighted alignment of a library sequence with one end of a
// read. Every read base weighs by its quality (40 without one, 5 for an N),
// so a few poor bases at the end of a vector do not hide it; a hit is rated
// by the weighted score over the total weight, scaled so that 32 means every
// base matched.

#include "translation.h" // BaseSpan

#include <cstdint>
#include <vector>

class CBaseCalls;

// The weight and code index of every base of a read, worked out once for
// all the library sequences aligned with it.
class CWeightedRead {
public:
    explicit CWeightedRead(const CBaseCalls& calls);

    int32_t size() const { return int32_t(m_codes.size()); }
    const uint8_t* codes() const { return m_codes.data(); }
    const int32_t* weights() const { return m_weights.data(); }

private:
    std::vector<uint8_t> m_codes;
    std::vector<int32_t> m_weights;
};

// Weight of a read base: 5 for an N, its quality when it has one, else 40.
int32_t readBaseWeight(uint8_t letter, uint8_t quality);

// The least rating a hit needs for the "Vector Score" percentage p:
// trunc(96 p / 100) - 64 (17 for 85 %, 32 for 100 %).
int32_t vectorRatingThreshold(int32_t percent);

struct VectorHit {
    int32_t index = -1;  // read base where the vector ends (5') or begins (3'); -1: none
    int32_t rating = -1; // trunc(16 S / T)

    bool found() const { return index >= 0; }
    bool operator==(const VectorHit&) const = default;
};

// The vector aligned with the start of the read: the read may begin
// anywhere inside the vector, and the vector end anywhere in the read. The best-rated end at or above
// the threshold; the earliest of equally rated ones.
VectorHit align5Prime(const CWeightedRead& read, BaseSpan vector, int32_t threshold);

// The vector aligned with the end of the part of the read from start on: it
// may begin anywhere in that part, and the read end anywhere inside it. The hit
// counts from start; the latest of equally rated ones wins.
VectorHit align3Prime(const CWeightedRead& read, int32_t start, BaseSpan vector, int32_t threshold);
