#pragma once
// The trims a document gets when it is opened (or its trace is replaced by
// an enhanced one): vector, quality and fixed trims, each as the settings
// ask, in that order. None of them is an undo step.

#include "quality_trim.h"

#include <cstdint>
#include <functional>

class CVectorSeqs;
struct TraceRecord;

struct OpeningTrimOptions {
    bool vectorTrim = false;    // "Open cutoff"
    int32_t vectorScore = 85;   // "Vector Score", per cent
    bool qualityTrim = false;   // "Open Trim Quality"
    QualityTrimParams quality;  // "Export Window", "Export Min Q"
    bool fixedTrims = false;    // "Open Trim 5 Opt"
};

// The document's fixed trims ("Export Trim 5", "Export Length"), which the
// document itself applies.
using FixedTrimsFunction = std::function<void(TraceRecord&)>;

void ApplyOpeningTrims(TraceRecord& record, const CVectorSeqs& library, const OpeningTrimOptions& options,
                       const FixedTrimsFunction& applyFixedTrims);
