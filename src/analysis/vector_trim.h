#pragma once
// Setting a document's trims from the vector library: the left trim after
// the best 5' vector, the right trim before the best 3' one.

#include "quality_trim.h" // TrimState

#include <cstdint>

class CVectorSeqs;
struct TraceRecord;

inline constexpr char kNoVectorFoundMessage[] = "No vector sequences were found.";

struct VectorTrimResult {
    bool found = false; // a trim was set at either end
    TrimState trims;    // the trims and vector marks the record gets
};

// The vector trim of a record. A record shown reverse-complemented is
// searched as it was sequenced, so it is trimmed at the same bases either
// way. Each end's vector mark becomes the chosen entry's id, or -1; a trim
// moves only where a vector was found.
VectorTrimResult vectorTrim(const TraceRecord& record, const CVectorSeqs& library, int32_t percent);

// "Trim Vector Sequences" needs a trace and a library entry to look for.
bool canTrimVectorSequences(const TraceRecord& record, const CVectorSeqs& library);

struct VectorTrimCommandResult {
    // A vector was found: record previous as one undo step (the trims the
    // step restores) and mark the document modified.
    bool recordUndo = false;
    TrimState previous;
};

// "Trim Vector Sequences": clears the trims an earlier vector trim set, then
// trims anew. Without a match it says so; the cleared trims stay cleared
// and nothing is to be recorded. Either way the caller updates every view
// without a hint.
VectorTrimCommandResult trimVectorSequences(TraceRecord& record, const CVectorSeqs& library, int32_t percent);
