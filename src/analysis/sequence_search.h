#pragma once
// Finding a query in the edited base calls: exactly (IUPAC codes match the
// bases they stand for), as a protein against the translation, or by an
// alignment score. Every search returns the base index where the match
// starts, or -1.

#include "translation.h"

#include <QByteArray>

#include <vector>

class CGeneticCodeList;
struct TraceRecord;

// One press of a search button. The caller keeps the remembered values
// (query, alignment choice and percentage) in its settings.
struct SearchRequest {
    QByteArray query;          // UTF-8, as typed: case and spaces kept
    bool reverse = false;      // also look for the reverse complement (nucleotides)
    bool align = false;        // alignment score instead of an exact match
    int32_t percent = 85;      // alignment threshold
    bool translation = false;  // protein query against the translation
    bool backward = false;     // Find Previous
};

enum class SearchDirection { forward, backward };

// Query letter q accepts sequence letter s: q stands for every base s stands
// for; the non-IUPAC letters accept only themselves; other bytes nothing.
bool nucleotideMatches(uint8_t query, uint8_t sequence);
// Query letter q accepts translated letter t (X, B and Z as wildcards).
bool aminoAcidMatches(uint8_t query, uint8_t translated);

// The letters complemented, in reverse order.
std::vector<uint8_t> reverseComplementOf(BaseSpan letters);

int32_t findExact(BaseSpan sequence, BaseSpan query, int32_t start, SearchDirection direction,
                  bool withReverse);
int32_t findInTranslation(BaseSpan sequence, BaseSpan query, const CGeneticCode& code,
                          int32_t start, SearchDirection direction);
int32_t findAlignment(BaseSpan sequence, BaseSpan query, int32_t percent, int32_t start,
                      SearchDirection direction, bool withReverse);

// The request against a sequence; an empty query finds nothing.
int32_t findSequence(BaseSpan sequence, const SearchRequest& request, const CGeneticCode& code,
                     int32_t start);
// The request against the document's edited calls in its genetic code.
int32_t findSequence(const TraceRecord& record, const SearchRequest& request, int32_t start,
                     const CGeneticCodeList& codes);

inline BaseSpan bytesOf(const QByteArray& text)
{
    return {reinterpret_cast<const uint8_t*>(text.constData()), size_t(text.size())};
}
