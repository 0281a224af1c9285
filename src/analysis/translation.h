#pragma once
// Translating base calls, the longest open reading frame, and the scans for
// the next "N" or ambiguous base.

#include "genetic_code.h"

#include <cstdint>
#include <span>

class CBaseCalls;
class CGeneticCodeList;
struct TraceRecord;

using BaseSpan = std::span<const uint8_t>;

// The codon starting at base i (0-based from the first base of the calls,
// not from the trims) lies in frame 1, 2 or 3.
inline int32_t codonFrame(int32_t i) { return i % 3 + 1; }
inline bool hasCodonAt(int64_t i, int64_t n) { return i >= 0 && i + 2 < n; }

// The amino-acid letter of the codon at base i; the caller checks hasCodonAt.
uint8_t translateCodonAt(const CGeneticCode& code, BaseSpan bases, int64_t i);

// A forward frame 0-2, or -1 - r for reverse frame r, i.e. frame r of the
// reverse-complemented calls. Forward wins ties, and so do lower frames.
int32_t longestOrf(const CGeneticCode& code, BaseSpan bases);
int32_t longestOrf(const CGeneticCode& code, const CBaseCalls& calls);

// First index >= start holding "N" or "n"; -1 when there is none.
int32_t nextN(BaseSpan bases, int32_t start);
// First index >= start holding no plain A, C, G, T or U; -1 when there is none.
int32_t nextAmbiguous(BaseSpan bases, int32_t start);

// What the Longest ORF command does to a document: reverse-complement it
// first when the best frame lies on the other strand, then show frame 0-2
// (views are told frame + 1).
struct OrfFrameChoice {
    bool reverseFirst = false;
    int32_t frame = 0;
};
OrfFrameChoice orfFrameChoice(int32_t longestOrfResult);
OrfFrameChoice longestOrfChoice(const TraceRecord& record, const CGeneticCodeList& codes);
// The command needs a document with a trace in it.
bool canChooseLongestOrf(const TraceRecord& record);
