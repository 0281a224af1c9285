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

// Scores stay in 32 bits while no path can pass 2^31: each step adds at
// most 255 x 8 in either direction.
constexpr int64_t kMaxPathFor32Bits = 1'000'000;

template <typename Score>
struct Cell {
    Score score = 0;  // S
    Score weight = 0; // T
    Score gap = kGapOpen; // G: the cost of the next gap step from here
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

// The vector's letters in the order the alignment visits them, as a row of
// scores for every code a read base can have.
class VectorProfile {
public:
    VectorProfile(BaseSpan vector, bool backwards) : m_columns(int64_t(vector.size()))
    {
        const ScoreMatrix& matrix = scoreMatrix();
        m_scores.resize(size_t(kCodeIndexCount) * vector.size());
        for (size_t j = 0; j < vector.size(); ++j) {
            const uint8_t code = codeIndex(vector[backwards ? vector.size() - 1 - j : j]);
            for (size_t readCode = 0; readCode < size_t(kCodeIndexCount); ++readCode)
                m_scores[readCode * vector.size() + j] = matrix[readCode][code];
        }
    }

    int64_t columns() const { return m_columns; }
    // M(read base, vector column j) for every column.
    const int32_t* scoresFor(uint8_t readCode) const { return m_scores.data() + size_t(readCode) * size_t(m_columns); }

private:
    int64_t m_columns;
    std::vector<int32_t> m_scores;
};

template <typename Score>
int32_t ratingOf(const Cell<Score>& cell)
{
    return int32_t((16 * int64_t(cell.score)) / int64_t(cell.weight));
}

// The cell of column j from the one above (read step), the one to its left
// (vector step) and the one diagonally before (both aligned).
template <typename Score>
Cell<Score> nextCell(const Cell<Score>& up, const Cell<Score>& left, const Cell<Score>& diagonal, Score w,
                     Score pairScore, bool lastColumn)
{
    Cell<Score> cell{Score(up.score + w * up.gap), Score(up.weight + w), kGapExtend};
    const Score vectorStep = left.score + w * left.gap;
    if (lastColumn || vectorStep > cell.score)
        cell = {vectorStep, Score(left.weight + w), kGapExtend};
    const Score pair = diagonal.score + w * pairScore;
    if (pair > cell.score)
        cell = {pair, Score(diagonal.weight + w), kGapOpen};
    return cell;
}

// Rows are read bases in the order visited, columns the vector's letters in
// the same direction (so the last column is the vector's far end from where
// the alignment starts). Returns the row of the best hit.
template <typename Score>
VectorHit alignAlong(const ReadWalk& read, const VectorProfile& vector, int32_t threshold)
{
    const int64_t columns = vector.columns();
    VectorHit best;
    const int64_t last = columns - 1;
    const int64_t firstRated = std::max<int64_t>(1, std::min(columns, kMinRatedLength) - 1);
    std::vector<Cell<Score>> previous(static_cast<size_t>(columns)), current(static_cast<size_t>(columns));

    for (int64_t row = 0; row < read.length; ++row) {
        const int32_t* scores = vector.scoresFor(read.code(row));
        const Score w = Score(read.weight(row));
        if (row == 0) {
            // The read may begin anywhere inside the vector.
            for (int64_t j = 0; j < columns; ++j)
                current[size_t(j)] = {Score(w * scores[j]), w, kGapOpen};
        } else {
            // The vector may begin anywhere in the read.
            current[0] = {Score(w * scores[0]), w, kGapOpen};
            for (int64_t j = 1; j < columns; ++j)
                current[size_t(j)] = nextCell<Score>(previous[size_t(j)], current[size_t(j - 1)],
                                                     previous[size_t(j - 1)], w, Score(scores[j]), j == last);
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

VectorHit align(const ReadWalk& read, const VectorProfile& vector, int32_t threshold)
{
    if (vector.columns() == 0 || read.length < 2)
        return {};
    if (read.length + vector.columns() < kMaxPathFor32Bits)
        return alignAlong<int32_t>(read, vector, threshold);
    return alignAlong<int64_t>(read, vector, threshold);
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
    return align(walk, VectorProfile(vector, false), threshold);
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
    VectorHit hit = align(walk, VectorProfile(vector, true), threshold);
    if (hit.found())
        hit.index = int32_t(length - 1 - hit.index);
    return hit;
}
