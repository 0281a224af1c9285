#include "view_status.h"

#include "analysis/genetic_code_list.h"
#include "analysis/translation.h"
#include "formats/trace_record.h"
#include "platform/settings.h"
#include "view_layout.h"

#include <algorithm>

DisplayLook displayLookFromSettings()
{
    DisplayLook look;
    look.colors = settings::traceColors;
    look.font = settings::font;
    look.confidenceValues = settings::confidenceValues;
    return look;
}

void applyZoomSettings(ViewState& state)
{
    state.xZoom = settings::xZoom > 0 ? settings::xZoom : 2048;
    state.fitWidth = settings::xZoom == 0;
    state.yZoom = settings::yZoom > 0 ? settings::yZoom : 32;
}

const CTraces& displayedTraces(const TraceRecord& doc, const ViewState& state)
{
    return state.rawMode ? doc.rawTraces : doc.traces;
}

int32_t wholeTraceXZoom(const TraceRecord& doc, const ViewState& state)
{
    const int32_t points = displayedTraces(doc, state).pointCount;
    int64_t zoom = state.xZoom;
    if (points > 0)
        zoom = std::min<int64_t>(zoom, int64_t(state.clientWidth) * 2048 / points);
    return int32_t(std::max<int64_t>(zoom, 1));
}

void resetDisplayState(ViewState& state)
{
    state.translationMode = settings::translationMode;
    state.rawMode = false;
    state.autoYZoom = settings::autoYZoom;
    state.scrollPos = 0;
    state.caretSample = -1;
    state.selectedBase = -1;
    state.crosshairX = -1;
}

bool originalShown(const TraceRecord& doc)
{
    return !doc.original.empty() && settings::originalSequence;
}

ViewState initialViewState(const TraceRecord& doc, int clientWidth, int clientHeight)
{
    ViewState state;
    state.clientWidth = clientWidth;
    state.clientHeight = clientHeight;
    applyZoomSettings(state);
    resetDisplayState(state);
    if (doc.isEmpty())
        return state;
    state.showOriginal = originalShown(doc);
    if (state.fitWidth)
        state.xZoom = wholeTraceXZoom(doc, state);
    applyAutoYZoom(doc, state);
    return state;
}

ScrollRange scrollRange(const TraceRecord& doc, const ViewState& state)
{
    const int64_t last = int64_t(displayedTraces(doc, state).pointCount) - visibleSamples(state) + 8;
    if (last < 0)
        return {};
    return {true, last};
}

bool applyAutoYZoom(const TraceRecord& doc, ViewState& state)
{
    if (!state.autoYZoom || state.rawMode)
        return false;
    const int64_t width = std::min<int64_t>(visibleSamples(state), INT32_MAX);
    const int32_t largest = doc.traces.maxInRange(state.scrollPos, int32_t(width));
    const int32_t zoom = int32_t(std::max<int64_t>(1, int64_t(doc.traces.maxValue) * 32 / largest));
    if (zoom == state.yZoom)
        return false;
    state.yZoom = zoom;
    return true;
}

QString sampleStatusText(const TraceRecord& doc)
{
    return QStringLiteral("Sample: %1").arg(doc.sampleName);
}

QString positionStatusText(const TraceRecord& doc, const ViewState& state)
{
    if (state.rawMode)
        return {};
    if (state.selectedBase >= 0) {
        const int64_t index = state.selectedBase;
        const int quality = index < int64_t(doc.edited.quality.size()) ? doc.edited.quality[size_t(index)] : 0;
        if (quality != 0)
            return QStringLiteral("%1 %2  Quality %3").arg(QStringLiteral("Base")).arg(index + 1).arg(quality);
        return QStringLiteral("%1 %2").arg(QStringLiteral("Base")).arg(index + 1);
    }
    const bool crosshair = state.crosshairX >= 0;
    const int64_t sample = crosshair ? widthToSamples(state.crosshairX, state.xZoom) + state.scrollPos
                                     : int64_t(state.caretSample);
    if (sample < 0)
        return {};
    QString text = QStringLiteral("X: %1").arg(sample);
    if (crosshair && state.crosshairValue >= 0 && state.caretSample < 0)
        text += QStringLiteral(" Y: %1").arg(state.crosshairValue);
    return text;
}
