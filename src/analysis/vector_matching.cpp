#include "vector_matching.h"

#include "sequence_search.h" // reverseComplementOf
#include "vector_library.h"

#include "formats/base_calls.h"

#include <algorithm>

namespace {
BaseSpan spanOf(const QByteArray& sequence)
{
    return {reinterpret_cast<const uint8_t*>(sequence.constData()), size_t(sequence.size())};
}

// An anchored vector starts at the read start, give or take the odd
// insertion: it must end within a ninth of its length of where it would end
// if it started exactly there.
bool endsNearReadStart(const VectorHit& hit, int64_t vectorLength)
{
    return hit.index <= (10 * vectorLength) / 9;
}

class BestMatch {
public:
    explicit BestMatch(int32_t noneIndex) : m_match{noneIndex, -1} {}

    bool beats(const VectorHit& hit) const { return hit.found() && hit.rating > m_rating; }
    void take(const VectorHit& hit, int32_t index, int32_t id)
    {
        m_rating = hit.rating;
        m_match = {index, id};
    }
    const VectorMatch& match() const { return m_match; }

private:
    VectorMatch m_match;
    int32_t m_rating = -1;
};
} // namespace

VectorMatch find5PrimeVector(const CWeightedRead& read, const CVectorSeqs& library, int32_t percent)
{
    const int32_t threshold = vectorRatingThreshold(percent);
    BestMatch best(-1);
    auto consider = [&](const VectorHit& hit, int32_t id, bool acceptable) {
        if (best.beats(hit) && hit.index < kMax5PrimeVectorEnd && acceptable)
            best.take(hit, hit.index + 1, id);
    };
    for (const VectorEntry& entry : library.entries()) {
        if (!entry.isSearchable() || !entry.isLookedForAt5Prime())
            continue;
        const BaseSpan sequence = spanOf(entry.sequence);
        const VectorHit hit = align5Prime(read, sequence, threshold);
        const bool anchored = entry.location == kVectorAt5PrimeAnchored;
        consider(hit, entry.id, !anchored || endsNearReadStart(hit, int64_t(sequence.size())));
        if (entry.location == kVectorAtEitherEnd) {
            const std::vector<uint8_t> reversed = reverseComplementOf(sequence);
            consider(align5Prime(read, reversed, threshold), entry.id, true);
        }
    }
    return best.match();
}

VectorMatch find5PrimeVector(const CBaseCalls& calls, const CVectorSeqs& library, int32_t percent)
{
    return find5PrimeVector(CWeightedRead(calls), library, percent);
}

VectorMatch find3PrimeVector(const CWeightedRead& read, int32_t start, const CVectorSeqs& library,
                             int32_t percent)
{
    const int32_t first = std::clamp(start, 0, read.size());
    const int32_t threshold = vectorRatingThreshold(percent);
    BestMatch best(read.size());
    for (const VectorEntry& entry : library.entries()) {
        if (!entry.isSearchable() || !entry.isLookedForAt3Prime())
            continue;
        const BaseSpan sequence = spanOf(entry.sequence);
        const VectorHit hit = align3Prime(read, first, sequence, threshold);
        if (best.beats(hit))
            best.take(hit, first + hit.index, entry.id);
        if (entry.location == kVectorAtEitherEnd) {
            const std::vector<uint8_t> reversed = reverseComplementOf(sequence);
            const VectorHit reverseHit = align3Prime(read, first, reversed, threshold);
            // Reversed, an adapter that starts right where the search starts
            // would trim the whole searched part away: not taken.
            if (best.beats(reverseHit) && reverseHit.index != 0)
                best.take(reverseHit, first + reverseHit.index, entry.id);
        }
    }
    return best.match();
}

VectorMatch find3PrimeVector(const CBaseCalls& calls, int32_t start, const CVectorSeqs& library,
                             int32_t percent)
{
    return find3PrimeVector(CWeightedRead(calls), start, library, percent);
}
