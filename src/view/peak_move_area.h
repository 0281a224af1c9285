#pragma once
// What moving one base's peak changes on the screen: its letter, quality
// bar, amino-acid letter and selection background move with it, and its
// number when the base is numbered; nothing else on the screen depends on
// where a peak lies. A drag repaints only that.

#include "view_state.h"

#include <QRect>
#include <cstdint>

struct TraceRecord;

// A peak on its way: which base, and the sample it left.
struct PeakMove {
    int64_t index = -1;
    int32_t from = 0;
};

// Base numbers stand on every 50th base when zoomed out to 819 or less, else on every 10th.
int32_t baseNumberInterval(int32_t xZoom);

// The window area to repaint after the peak of base `index` went from sample
// `from` to sample `to` (the document already holds the new position): the
// columns the base's marks covered before and after, and everything between,
// in the bands those marks occupy. Empty when none of it is in the window.
QRect peakMoveArea(const TraceRecord& doc, const ViewState& state, const DisplayLook& look, int64_t index,
                   int32_t from, int32_t to);
