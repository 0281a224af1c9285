#pragma once
// Looking for the library's vectors and adapters at the two ends of a read.
// Both searches try every enabled entry meant for their end (and, for
// entries meant for either end, its reverse complement too) and keep the
// best-rated hit; ties go to the earlier entry, then to the forward
// orientation.

#include "vector_alignment.h"

#include <cstdint>

class CBaseCalls;
class CVectorSeqs;

// A 5' vector must end before this read index.
constexpr int32_t kMax5PrimeVectorEnd = 200;

struct VectorMatch {
    int32_t index = -1; // see the searches
    int32_t id = -1;    // id of the chosen library entry; -1: none

    bool operator==(const VectorMatch&) const = default;
};

// index: the first base after the chosen vector, -1 when none was found.
VectorMatch find5PrimeVector(const CWeightedRead& read, const CVectorSeqs& library, int32_t percent);
VectorMatch find5PrimeVector(const CBaseCalls& calls, const CVectorSeqs& library, int32_t percent);

// Looks in the bases from start on. index: the first base of the chosen
// vector, n (the read length) when none was found.
VectorMatch find3PrimeVector(const CWeightedRead& read, int32_t start, const CVectorSeqs& library,
                             int32_t percent);
VectorMatch find3PrimeVector(const CBaseCalls& calls, int32_t start, const CVectorSeqs& library,
                             int32_t percent);
