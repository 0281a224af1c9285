#include "vector_alignment.h"

#include "score_matrix.h"

#include "formats/base_calls.h"
#include "formats/letters.h"

#include <algorithm>
#include <cstddef>

namespace {
constexpr int32_t kNWeight = 5;
constexpr int32_t kUnscoredWeight = 40;
// Gap costs per unit of weight: opening after an aligned pair, then each
// further step.
constexpr int32_t kGapOpen = -4;
constexpr int32_t kGapExtend = -8;
// Hits are rated only once this many bases (or the whole vector, if
// shorter) can have been aligned.
constexpr int64_t kMinRatedLength = 11;

struct Cell {
    int64_t score = 0;  // S
    int64_t weight = 0; // T
    int64_t gap = kGapOpen; // G: the cost of the next gap step from here
};

// Read bases in the order an alignment visits them.
struct ReadWalk {
    const uint8_t* codes;
    const int32_t* weights;
    ptrdiff_t step;
    int64_t length;

    uint8_t code(int64_t row) const { return codes[row * step]; }
    int32_t weight(int64_t row) const { return weights[row * step]; }
};

int32_t ratingOf(const Cell& cell)
{
    return int32_t((16 * cell.score) / cell.weight);
}

// Rows are read bases in the order visited, columns the vector's code
// indices in the same direction (so the last column is the vector's far end
// from where the alignment starts). Returns the row of the best hit.
VectorHit alignAlong(const ReadWalk& read, const std::vector<uint8_t>& vector, int32_t threshold)
{
    const int64_t columns = int64_t(vector.size());
    VectorHit best;
    if (columns == 0 || read.length < 2)
        return best;
    const ScoreMatrix& matrix = scoreMatrix();
    const int64_t last = columns - 1;
    const int64_t firstRated = std::max<int64_t>(1, std::min(columns, kMinRatedLength) - 1);
    std::vector<Cell> previous(static_cast<size_t>(columns)), current(static_cast<size_t>(columns));

    for (int64_t row = 0; row < read.length; ++row) {
        const auto& scores = matrix[read.code(row)];
        const int64_t w = read.weight(row);
        if (row == 0) {
            // The read may begin anywhere inside the vector.
            for (int64_t j = 0; j < columns; ++j)
                current[size_t(j)] = {w * scores[vector[size_t(j)]], w, kGapOpen};
        } else {
            // The vector may begin anywhere in the read.
            current[0] = {w * scores[vector[0]], w, kGapOpen};
            for (int64_t j = 1; j < columns; ++j) {
                const Cell& up = previous[size_t(j)];
                const Cell& left = current[size_t(j - 1)];
                const Cell& diagonal = previous[size_t(j - 1)];
                Cell cell{up.score + w * up.gap, up.weight + w, kGapExtend};
                const int64_t vectorStep = left.score + w * left.gap;
                if (j == last || vectorStep > cell.score)
                    cell = {vectorStep, left.weight + w, kGapExtend};
                const int64_t pair = diagonal.score + w * scores[vector[size_t(j)]];
                if (pair > cell.score)
                    cell = {pair, diagonal.weight + w, kGapOpen};
                current[size_t(j)] = cell;
            }
            if (row >= firstRated) {
                const int32_t rating = ratingOf(current[size_t(last)]);
                if (rating >= threshold && rating > best.rating)
                    best = {int32_t(row), rating};
            }
        }
        std::swap(previous, current);
    }
    return best;
}

std::vector<uint8_t> vectorCodes(BaseSpan vector, bool backwards)
{
    std::vector<uint8_t> codes(vector.size());
    for (size_t j = 0; j < vector.size(); ++j)
        codes[j] = codeIndex(vector[backwards ? vector.size() - 1 - j : j]);
    return codes;
}
} // namespace

int32_t readBaseWeight(uint8_t letter, uint8_t quality)
{
    if (upperBase(letter) == 'N')
        return kNWeight;
    return quality > 1 ? quality : kUnscoredWeight;
}

CWeightedRead::CWeightedRead(const CBaseCalls& calls)
    : m_codes(calls.bases.size()), m_weights(calls.bases.size())
{
    for (size_t i = 0; i < calls.bases.size(); ++i) {
        m_codes[i] = codeIndex(calls.bases[i]);
        m_weights[i] = readBaseWeight(calls.bases[i], i < calls.quality.size() ? calls.quality[i] : 0);
    }
}

int32_t vectorRatingThreshold(int32_t percent)
{
    return int32_t((96 * int64_t(percent)) / 100 - 64);
}

VectorHit align5Prime(const CWeightedRead& read, BaseSpan vector, int32_t threshold)
{
    const ReadWalk walk{read.codes(), read.weights(), 1, read.size()};
    return alignAlong(walk, vectorCodes(vector, false), threshold);
}

VectorHit align3Prime(const CWeightedRead& read, int32_t start, BaseSpan vector, int32_t threshold)
{
    const int64_t n = read.size();
    const int64_t first = std::clamp<int64_t>(start, 0, n);
    const int64_t length = n - first;
    if (length == 0)
        return {};
    // From the last base back to the first of the part, with the vector
    // read backwards too: the mirror image of the 5' alignment.
    const ReadWalk walk{read.codes() + (n - 1), read.weights() + (n - 1), -1, length};
    VectorHit hit = alignAlong(walk, vectorCodes(vector, true), threshold);
    if (hit.found())
        hit.index = int32_t(length - 1 - hit.index);
    return hit;
}
