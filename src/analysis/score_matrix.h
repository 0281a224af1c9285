#pragma once
// Base-against-base scores for alignment searches, indexed by two code
// indices (see nucleotide_codes.h). Symmetric.

#include "nucleotide_codes.h"

#include <array>

constexpr int kMatchScore = 2;
constexpr int kMismatchScore = -6;
constexpr int kGapScore = -4;

using ScoreMatrix = std::array<std::array<int, kCodeIndexCount>, kCodeIndexCount>;

const ScoreMatrix& scoreMatrix();

// Score of sequence letter s against query letter q.
inline int letterScore(uint8_t s, uint8_t q)
{
    return scoreMatrix()[codeIndex(s)][codeIndex(q)];
}
