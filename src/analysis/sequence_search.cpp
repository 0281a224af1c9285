#include "sequence_search.h"

#include "genetic_code_list.h"
#include "nucleotide_codes.h"
#include "formats/letters.h"
#include "formats/trace_record.h"

#include <algorithm>

namespace {
bool isLetter(uint8_t c)
{
    return letterIndex(c) < kLetterIndexStar;
}

// True when query letter i, as queryLetter(i) gives it, accepts the base at p + i, for every i.
template <typename Letter>
bool matchesAt(BaseSpan sequence, int64_t p, int64_t length, Letter queryLetter)
{
    for (int64_t i = 0; i < length; ++i)
        if (!nucleotideMatches(queryLetter(i), sequence[size_t(p + i)]))
            return false;
    return true;
}

bool exactMatchAt(BaseSpan sequence, BaseSpan query, int64_t p, bool withReverse)
{
    const int64_t length = int64_t(query.size());
    if (matchesAt(sequence, p, length, [&](int64_t i) { return query[size_t(i)]; }))
        return true;
    return withReverse && matchesAt(sequence, p, length, [&](int64_t i) {
        return complementBase(query[size_t(length - 1 - i)]);
    });
}

bool translationMatchAt(BaseSpan sequence, BaseSpan query, const CGeneticCode& code, int64_t p)
{
    for (size_t k = 0; k < query.size(); ++k)
        if (!aminoAcidMatches(query[k], translateCodonAt(code, sequence, p + 3 * int64_t(k))))
            return false;
    return true;
}

// Tries start positions from first to last (either way) and returns the first hit.
template <typename Test>
int32_t scan(int64_t first, int64_t last, SearchDirection direction, Test matches)
{
    if (direction == SearchDirection::forward) {
        for (int64_t p = std::max<int64_t>(first, 0); p <= last; ++p)
            if (matches(p))
                return int32_t(p);
    } else {
        for (int64_t p = std::min(first, last); p >= 0; --p)
            if (matches(p))
                return int32_t(p);
    }
    return -1;
}
} // namespace

bool nucleotideMatches(uint8_t query, uint8_t sequence)
{
    if (!isLetter(query) || !isLetter(sequence))
        return false;
    if (isNucleotideCode(query) && isNucleotideCode(sequence))
        return (baseMask(sequence) & ~baseMask(query)) == 0;
    return letterIndex(query) == letterIndex(sequence);
}

bool aminoAcidMatches(uint8_t query, uint8_t translated)
{
    if (query == translated)
        return true;
    if (!isLetter(query) || !isLetter(translated))
        return false;
    const uint8_t q = upperBase(query), t = upperBase(translated);
    switch (q) {
    case 'X': return t != 'J' && t != 'O' && t != 'U';
    case 'B': return t == 'B' || t == 'D' || t == 'N';
    case 'Z': return t == 'Z' || t == 'E' || t == 'Q';
    default: return q == t;
    }
}

std::vector<uint8_t> reverseComplementOf(BaseSpan letters)
{
    std::vector<uint8_t> result(letters.rbegin(), letters.rend());
    for (uint8_t& c : result)
        c = complementBase(c);
    return result;
}

int32_t findExact(BaseSpan sequence, BaseSpan query, int32_t start, SearchDirection direction,
                  bool withReverse)
{
    if (query.empty())
        return -1;
    const int64_t last = int64_t(sequence.size()) - int64_t(query.size());
    const int64_t first = direction == SearchDirection::forward ? start : std::min<int64_t>(start, last);
    return scan(first, last, direction,
                [&](int64_t p) { return exactMatchAt(sequence, query, p, withReverse); });
}

int32_t findInTranslation(BaseSpan sequence, BaseSpan query, const CGeneticCode& code,
                          int32_t start, SearchDirection direction)
{
    if (query.empty())
        return -1;
    const int64_t last = int64_t(sequence.size()) - 3 * int64_t(query.size());
    const int64_t first = direction == SearchDirection::forward ? start : std::min<int64_t>(start, last);
    return scan(first, last, direction,
                [&](int64_t p) { return translationMatchAt(sequence, query, code, p); });
}

int32_t findSequence(BaseSpan sequence, const SearchRequest& request, const CGeneticCode& code,
                     int32_t start)
{
    const BaseSpan query = bytesOf(request.query);
    const auto direction = request.backward ? SearchDirection::backward : SearchDirection::forward;
    if (request.translation)
        return findInTranslation(sequence, query, code, start, direction);
    if (request.align)
        return findAlignment(sequence, query, request.percent, start, direction, request.reverse);
    return findExact(sequence, query, start, direction, request.reverse);
}

int32_t findSequence(const TraceRecord& record, const SearchRequest& request, int32_t start,
                     const CGeneticCodeList& codes)
{
    return findSequence(BaseSpan(record.edited.bases), request, codes.code(record.geneticCode), start);
}
