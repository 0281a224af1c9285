// Alignment search: the query is aligned, whole, at each start position with
// a free end and linear gap costs, and a position is a hit when its score
// reaches the threshold and is a local maximum among its neighbours.

#include "sequence_search.h"

#include "score_matrix.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {
constexpr int64_t kNoScore = std::numeric_limits<int64_t>::min() / 2;

// Scores of every start position of a region [base, end) of the sequence.
struct RegionScores {
    int64_t base = 0;
    int64_t end = 0;
    std::vector<int64_t> whole;       // A(s) for s in [base, end)
    // Best score of a query suffix k.. (k < L) whose letter k is aligned to
    // base 0, when the region starts there.
    int64_t bestSuffixAtZero = kNoScore;

    int64_t at(int64_t s) const { return whole[size_t(s - base)]; }
};

// P(s, k), the best score of query letters k.. aligned from base s, is
// filled one base at a time from the end of the region; past the region
// only gaps remain.
RegionScores scoreRegion(BaseSpan sequence, BaseSpan query, int64_t base, int64_t end)
{
    const int64_t length = int64_t(query.size());
    RegionScores scores{base, end, std::vector<int64_t>(size_t(end - base)), kNoScore};
    std::vector<int64_t> next(size_t(length + 1)), current(size_t(length + 1));
    for (int64_t k = 0; k <= length; ++k)
        next[size_t(k)] = kGapScore * (length - k);
    for (int64_t s = end - 1; s >= base; --s) {
        current[size_t(length)] = 0;
        for (int64_t k = length - 1; k >= 0; --k) {
            const int64_t pair = letterScore(sequence[size_t(s)], query[size_t(k)]) + next[size_t(k + 1)];
            current[size_t(k)] = std::max({next[size_t(k)] + kGapScore, current[size_t(k + 1)] + kGapScore, pair});
            // A suffix counts only with a letter on base 0, which only the
            // pairing gives: skipping base 0, or every letter, reaches a
            // threshold of -4 in a read with nothing alike. Letters skipped
            // before the pairing only lose to the shorter suffix.
            if (s == 0)
                scores.bestSuffixAtZero = std::max(scores.bestSuffixAtZero, pair);
        }
        scores.whole[size_t(s - base)] = current[0];
        std::swap(current, next);
    }
    return scores;
}

bool qualifies(const RegionScores& scores, int64_t s, int64_t threshold)
{
    const int64_t a = scores.at(s);
    const int64_t right = s + 1 < scores.end ? scores.at(s + 1) : -1;
    return a >= threshold && a >= scores.at(s - 1) && a >= right;
}

int32_t alignOnce(BaseSpan sequence, BaseSpan query, int32_t percent, int32_t start,
                  SearchDirection direction)
{
    const int64_t n = int64_t(sequence.size());
    const int64_t length = int64_t(query.size());
    if (length == 0 || (direction == SearchDirection::backward && start < 0))
        return -1;
    // Every threshold above 2L (a perfect match) or below -4L (the query
    // skipped whole) acts alike, so clamping the percentage only keeps the
    // product in range.
    const int64_t clamped = std::clamp<int64_t>(percent, -1000, 1000);
    const int64_t threshold = (length * clamped * 6) / 100 - 4 * length;
    const bool forward = direction == SearchDirection::forward;
    const int64_t base = forward ? std::max<int64_t>(int64_t(start) - 1, 0) : 0;
    const int64_t end = forward ? n : std::min<int64_t>(n, start + (4 * length) / 3 + 1);
    if (base >= end)
        return -1;
    const RegionScores scores = scoreRegion(sequence, query, base, end);

    if (forward) {
        for (int64_t s = base + 1; s < end; ++s)
            if (qualifies(scores, s, threshold))
                return int32_t(s);
    } else {
        for (int64_t s = std::min<int64_t>(end - 1, start); s > base; --s)
            if (qualifies(scores, s, threshold))
                return int32_t(s);
    }
    // A match may hang off the start of the sequence: the whole query, or
    // only its end with a letter on base 0.
    if (base == 0 && (scores.at(0) >= threshold || scores.bestSuffixAtZero >= threshold))
        return 0;
    return -1;
}
} // namespace

int32_t findAlignment(BaseSpan sequence, BaseSpan query, int32_t percent, int32_t start,
                      SearchDirection direction, bool withReverse)
{
    const int32_t found = alignOnce(sequence, query, percent, start, direction);
    if (!withReverse)
        return found;
    const std::vector<uint8_t> reversed = reverseComplementOf(query);
    const int32_t foundReverse = alignOnce(sequence, reversed, percent, start, direction);
    if (found < 0 || foundReverse < 0)
        return std::max(found, foundReverse);
    return direction == SearchDirection::forward ? std::min(found, foundReverse)
                                                 : std::max(found, foundReverse);
}
