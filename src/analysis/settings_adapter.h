#pragma once
// The one place where the analyses, the document and the batches take the
// values they work with from the settings: what they run on is a plain
// structure of options, never the settings themselves.

#include "opening_trims.h"
#include "quality_trim.h"

#include <cstdint>

// "Export Window" (at least 1) and "Export Min Q".
QualityTrimParams qualityTrimParamsFromSettings();

// The trims of a newly opened document: "Open cutoff", "Vector Score",
// "Open Trim Quality", the quality values above and "Open Trim 5 Opt".
OpeningTrimOptions openingTrimOptionsFromSettings();

// The trims of batch conversion and batch export, from the settings
// "Remove vector", "Vector Score", "Trim Quality", the quality values above,
// "Export Trim 5 Opt", "Export Trim 5" and "Export Length".
struct BatchTrimSettings {
    bool removeVector = false;
    int32_t vectorScore = 85;
    bool trimQuality = false;
    QualityTrimParams quality;
    bool fixedTrims = false;
    int32_t trim5 = 0;
    int32_t length = 0;

    static BatchTrimSettings fromSettings();
};
