#include "score_matrix.h"

#include <bit>
#include <cmath>

namespace {
// Partial credit grows with the share of base pairs the two codes have in
// common; the single-precision arithmetic fixes the rounding of each cell.
int codeScore(uint8_t x, uint8_t y)
{
    const int common = std::popcount(unsigned(x & y));
    const int sizeX = std::popcount(unsigned(x));
    const int sizeY = std::popcount(unsigned(y));
    if (common == 0)
        return kMismatchScore;
    if (sizeX + sizeY <= 2)
        return kMatchScore;
    const float share = float(common) / float(sizeX * sizeY);
    return kMismatchScore + int(std::sqrt(share) * 8.0f);
}

ScoreMatrix makeScoreMatrix()
{
    ScoreMatrix m{};
    const auto& codes = iupacCodes();
    for (size_t i = 0; i < codes.size(); ++i)
        for (size_t j = 0; j < codes.size(); ++j)
            m[i][j] = codeScore(baseMask(uint8_t(codes[i].letter)), baseMask(uint8_t(codes[j].letter)));
    for (int i = 0; i < kCodeIndexCount; ++i) {
        m[kCodeIndexSpace][i] = m[i][kCodeIndexSpace] = kGapScore;
        m[kCodeIndexOther][i] = m[i][kCodeIndexOther] = kMismatchScore;
    }
    m[kCodeIndexSpace][kCodeIndexOther] = m[kCodeIndexOther][kCodeIndexSpace] = kGapScore;
    m[kCodeIndexSpace][kCodeIndexSpace] = 0;
    int& nn = m[codeIndex('N')][codeIndex('N')];
    if (nn < -3)
        nn = -3;
    return m;
}
} // namespace

const ScoreMatrix& scoreMatrix()
{
    static const ScoreMatrix matrix = makeScoreMatrix();
    return matrix;
}
