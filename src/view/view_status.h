#pragma once
// View state rules that need no window: the state a new view starts in, the
// whole-trace zoom, automatic vertical zoom and the status bar texts.

#include "view_state.h"

#include <QString>

struct TraceRecord;
class CTraces;

// The display settings in force (colours, "Font", "Confidence Values").
DisplayLook displayLookFromSettings();

// The zooms of a new view from "X Zoom" and "Y Zoom".
void applyZoomSettings(ViewState& state);

// A view's state after its initial update on this document: zooms from the
// settings, translation mode, automatic vertical zoom and original row as
// the settings ask, scrolled to the start, nothing selected. The whole-trace
// zoom and automatic vertical zoom are applied; the choice of frame and the
// opening trims are the document's.
ViewState initialViewState(const TraceRecord& doc, int clientWidth, int clientHeight);

// What every initial update resets, in a window that may already show
// something: the zooms and the whole-trace mode stay as they are.
void resetDisplayState(ViewState& state);
// The original row as the document and the settings allow.
bool originalShown(const TraceRecord& doc);

// The traces the view shows: raw ones in raw mode.
const CTraces& displayedTraces(const TraceRecord& doc, const ViewState& state);

// The scale that shows the whole trace: shrinks a long trace to the width,
// never enlarges a short one; at least 1.
int32_t wholeTraceXZoom(const TraceRecord& doc, const ViewState& state);

// The horizontal scroll bar: the view may scroll 8 samples past the end;
// disabled when even that leaves nothing to scroll.
struct ScrollRange {
    bool enabled = false;
    int64_t maximum = 0; // the range runs from 0
};
ScrollRange scrollRange(const TraceRecord& doc, const ViewState& state);

// Sets yZoom so the tallest visible peak fills the trace area, when
// automatic vertical zoom is on and the view is not in raw mode. True when
// the zoom changed.
bool applyAutoYZoom(const TraceRecord& doc, ViewState& state);

// Status pane 0: "Sample: " and the sample name.
QString sampleStatusText(const TraceRecord& doc);
// Status pane 1: the selected base and its quality, or the crosshair or
// caret sample; empty in raw mode or when none applies.
QString positionStatusText(const TraceRecord& doc, const ViewState& state);
