#pragma once
// Trimming the low-quality ends of a read: from each end a window of bases
// slides inwards until its average quality reaches the threshold.

#include <cstdint>
#include <optional>

class CBaseCalls;
struct TraceRecord;

struct QualityTrimParams {
    uint32_t window = 10;      // W, bases ("Export Window"); 0 counts as 1
    uint32_t minQuality = 15;  // Q ("Export Min Q")
};

// The first base to keep, or -1 when the read has no quality values at its start.
int32_t leftQualityScan(const CBaseCalls& calls, const QualityTrimParams& params);
// The first base to trim at the 3' end (n when none), scanning no further
// left than start; -1 when the read has no quality values at its end.
int32_t rightQualityScan(const CBaseCalls& calls, int32_t start, const QualityTrimParams& params);

// The trims of a document, as sample positions (-1: none), and the vector
// that set each one (-1: not set by vector matching).
struct TrimState {
    int32_t leftTrim = -1;
    int32_t rightTrim = -1;
    int32_t leftVector = -1;
    int32_t rightVector = -1;

    bool operator==(const TrimState&) const = default;
};
TrimState trimStateOf(const TraceRecord& record);
void applyTrimState(TraceRecord& record, const TrimState& trims);

// The trims quality trimming gives. Forced, both ends are recomputed;
// unforced (on opening a file) only ends without a trim are filled, and the
// right end is scanned from the existing left trim.
TrimState qualityTrim(const TraceRecord& record, const QualityTrimParams& params, bool force);

// "Trim Low Quality": the new trims when either trim moves, else nothing, in
// which case the document is left as it is and no undo step is recorded.
std::optional<TrimState> trimLowQuality(const TraceRecord& record, const QualityTrimParams& params);
bool canTrimLowQuality(const TraceRecord& record);
