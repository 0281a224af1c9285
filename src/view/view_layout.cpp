/*
 * Converts between samples and pixels with xZoom as a fixed-point scale where 2048 means one pixel
 * per sample, and stacks the display bands from the top. screenLayout measures the fonts and hands
 * the line heights to bandLayout, which does all the arithmetic; basesRowTop and bandsBottom read
 * single fields of that result.
 */
#include "view_layout.h"

#include "font_family.h"
#include "formats/trace_record.h"

#include <algorithm>

int32_t peakPosition(const CBaseCalls& calls, int64_t index)
{
    const int64_t count = int64_t(calls.positions.size());
    if (index < 0 || count == 0)
        return 0;
    return calls.positions[size_t(std::min(index, count - 1))];
}

int64_t sampleToX(int64_t sample, int32_t xZoom)
{
    // xZoom 3072 (one and a half pixels per sample) puts sample 1000 at x 1500.
    return (sample * xZoom) >> 11;
}

int64_t sampleToWindowX(int64_t sample, const ViewState& state)
{
    return sampleToX(sample, state.xZoom) - sampleToX(state.scrollPos, state.xZoom);
}

int64_t widthToSamples(int64_t width, int32_t xZoom)
{
    // A zoom below 1 counts as 1; 400 pixels at xZoom 4096 hold 200 samples.
    return width * 2048 / std::max(xZoom, 1);
}

int64_t windowXToSample(int64_t x, const ViewState& state)
{
    const int32_t xZoom = std::max(state.xZoom, 1);
    // xZoom 8192 (four pixels per sample), x 5: (2 + 1 + 5) * 2048 / 8192 = 2 samples past
    // scrollPos.
    return ((((xZoom >> 11) / 2) + 1 + x) * 2048) / xZoom + state.scrollPos;
}

int64_t visibleSamples(const ViewState& state)
{
    return widthToSamples(state.clientWidth, state.xZoom);
}

int translationBandHeight(TranslationMode mode, int t)
{
    switch (mode) {
    case TranslationMode::None:
        return 0;
    case TranslationMode::ThreeLines:
        return 2 * t;
    default:
        return t;
    }
}

int letterBandHeight(int t, TranslationMode mode, bool quality)
{
    // t 15, three translation lines and quality give 45 + (15 - 5) = 55.
    int b = t;
    if (mode == TranslationMode::ThreeLines)
        b = 3 * t;
    else if (mode != TranslationMode::None)
        b = 2 * t;
    if (quality)
        b += t - t / 3;
    return b;
}

BandLayout bandLayout(int t, int o, bool qualityShown, bool originalShown, TranslationMode mode, int clientHeight)
{
    // t 15, o 13, quality, original, ThreeLines, height 400: originalHeight 12, qualityHeight 10,
    // basesRowTop 37, bandsBottom 37 + 15 + 15 + 14 = 81, traceTop 37 + 15 + 30 + 3 = 85,
    // traceHeight 314.
    BandLayout layout;
    layout.lineHeight = t;
    layout.qualityShown = qualityShown;
    layout.originalShown = originalShown;
    layout.originalHeight = originalShown ? o - 1 : 0;
    layout.qualityHeight = qualityShown ? t - t / 3 : 0;
    layout.basesRowTop = layout.originalHeight + t + layout.qualityHeight;
    layout.bandsBottom = layout.basesRowTop + t;
    if (mode != TranslationMode::None)
        layout.bandsBottom += t;
    if (mode == TranslationMode::ThreeLines)
        layout.bandsBottom += t & ~1;
    layout.traceTop = layout.basesRowTop + t + translationBandHeight(mode, t) + 3;
    layout.traceHeight = clientHeight - layout.traceTop - 1;
    return layout;
}

BandLayout screenLayout(const TraceRecord& doc, const ViewState& state, const DisplayLook& look)
{
    const int t = displayFontFamily(look.font).entry(screenFontSize).lineHeight;
    const int o = courierFamily().entry(screenOriginalFontSize).lineHeight;
    const bool quality = look.confidenceValues && doc.hasQuality;
    const bool original = state.showOriginal && !doc.original.empty();
    return bandLayout(t, o, quality, original, state.translationMode, state.clientHeight);
}

int basesRowTop(const TraceRecord& doc, const ViewState& state, const DisplayLook& look)
{
    return screenLayout(doc, state, look).basesRowTop;
}

int bandsBottom(const TraceRecord& doc, const ViewState& state, const DisplayLook& look)
{
    return screenLayout(doc, state, look).bandsBottom;
}
