#pragma once
// Where things are in a chromatogram view: sample/pixel conversions and the
// bands stacked from the top (original row, numbers, quality bars, letters,
// translation rows, gap, curves).

#include "view_state.h"

#include <cstdint>

class CBaseCalls;
struct FontEntry;
struct TraceRecord;

// Peak position of base `index`: an index below 0 gives 0, one at or past
// the end the last base's position (0 when there are no bases).
int32_t peakPosition(const CBaseCalls& calls, int64_t index);

// Logical x of a sample: (s * xZoom) >> 11.
int64_t sampleToX(int64_t sample, int32_t xZoom);
// Window x of a sample, the view scrolled to scrollPos.
int64_t sampleToWindowX(int64_t sample, const ViewState& state);
// Samples in a width of pixels.
int64_t widthToSamples(int64_t width, int32_t xZoom);
// The sample under the pointer at window x.
int64_t windowXToSample(int64_t x, const ViewState& state);
// The samples the client area shows.
int64_t visibleSamples(const ViewState& state);

// Band heights of one layout.
struct BandLayout {
    int lineHeight = 0;     // t: display font size 12
    int originalHeight = 0; // o - 1 when the original row is shown, else 0
    bool qualityShown = false;
    bool originalShown = false;
    int qualityHeight = 0; // t - t/3 when quality is shown
    int basesRowTop = 0;
    int bandsBottom = 0;
    int traceTop = 0;     // first row of the curves
    int traceHeight = 0;  // curve band height handed to drawTraces
};

// The layout of the screen view for this document and state.
BandLayout screenLayout(const TraceRecord& doc, const ViewState& state, const DisplayLook& look);
// The same from font metrics alone (t and o), for tests and callers that measured.
BandLayout bandLayout(int t, int o, bool qualityShown, bool originalShown, TranslationMode mode, int clientHeight);

int basesRowTop(const TraceRecord& doc, const ViewState& state, const DisplayLook& look);
int bandsBottom(const TraceRecord& doc, const ViewState& state, const DisplayLook& look);

// Height of the letter row and of what hangs under it: translation rows and,
// above the letters, the quality bars (b of the printout and the picture).
int letterBandHeight(int t, TranslationMode mode, bool quality);

// Height of the translation rows below the letter row: t, 2t or nothing.
int translationBandHeight(TranslationMode mode, int t);
