#pragma once
// The trims a document gets when it is opened (or its trace is replaced by
// an enhanced one): vector, quality and fixed trims, each as the settings
// ask, in that order. None of them is an undo step.

#include "quality_trim.h"

#include <cstdint>

class CVectorSeqs;
struct TraceRecord;

struct OpeningTrimOptions {
    bool vectorTrim = false;    // "Open cutoff"
    int32_t vectorScore = 85;   // "Vector Score", per cent
    bool qualityTrim = false;   // "Open Trim Quality"
    QualityTrimParams quality;  // "Export Window", "Export Min Q"
    bool fixedTrims = false;    // "Open Trim 5 Opt"
    int32_t trim5 = 0;          // "Export Trim 5"
    int32_t length = 0;         // "Export Length"
};

void ApplyOpeningTrims(TraceRecord& record, const CVectorSeqs& library, const OpeningTrimOptions& options);
