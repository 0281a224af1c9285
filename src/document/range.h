#pragma once
// The hint a document sends its views with an update: which bases changed,
// or which other kind of change happened.

#include "platform/document.h"

#include <cstdint>

class CRange : public CObject {
public:
    // Flags of kind; no flag set means bases changed by an edit.
    enum Kind : uint8_t {
        HintEdit = 0,          // start: first base; counts: bases before and after
        HintSelect = 1,        // made by undo or redo: as an edit, and the view selects base start
        HintReversed = 2,      // reverse-complemented; both counts: number of bases
        HintSampleName = 4,    // sample name or comment changed
        HintSettings = 8,      // display settings changed
        HintRefresh = 16,      // repaint everything
        HintGoToBase = 32,     // bring base start to the left edge
        HintFrame = 64,        // show translation frame start (1 … 3)
    };

    CRange() = default;
    CRange(uint8_t kindValue, int64_t startValue, int64_t oldCountValue, int64_t newCountValue)
        : kind(kindValue), start(startValue), oldCount(oldCountValue), newCount(newCountValue)
    {
    }

    uint8_t kind = HintEdit;
    int64_t start = 0;
    int64_t oldCount = 0;
    int64_t newCount = 0;
};
