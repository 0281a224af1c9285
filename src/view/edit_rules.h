#pragma once
// Where the pointer and the selection meet the bases: the base a click hits,
// the trims set from a selection or caret, and the value the read-out line
// shows. Integer rules only; the view calls them with its own state.

#include "view_state.h"

#include <cstdint>

class CBaseCalls;

// The base whose letter is under window x, or -1. charWidth is the display
// font's average character width.
int64_t baseUnderPointer(const CBaseCalls& calls, const ViewState& state, int64_t x, int charWidth);

// "Set Left Trim": just right of the selected base's letter, at the caret,
// or -1 (clears the trim) with neither.
int32_t leftTrimFromSelection(const CBaseCalls& calls, const ViewState& state, int charWidth);
// "Set Right Trim": just left of the selected base's letter, at the caret, or -1.
int32_t rightTrimFromSelection(const CBaseCalls& calls, const ViewState& state, int charWidth);

// The signal value at window row y of a client clientHeight tall whose
// bands end at bandsBottom, for the trace's maxValue.
int32_t crosshairValueAt(int y, int clientHeight, int bandsBottom, int32_t yZoom, int32_t maxValue);
