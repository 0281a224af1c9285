#include "edit_rules.h"

#include "formats/base_calls.h"
#include "view_layout.h"

#include <algorithm>

namespace {

int64_t peakWindowX(const CBaseCalls& calls, int64_t index, const ViewState& state)
{
    return ((int64_t(calls.positions[size_t(index)]) - state.scrollPos) * state.xZoom) >> 11;
}

// Half a letter in samples at the current scale.
int64_t halfLetterSamples(const ViewState& state, int charWidth)
{
    return (int64_t(charWidth / 2) * 2048) / std::max(state.xZoom, 1);
}

} // namespace

int64_t baseUnderPointer(const CBaseCalls& calls, const ViewState& state, int64_t x, int charWidth)
{
    const int64_t h = charWidth / 2;
    const int64_t target = state.scrollPos + x * 2048 / std::max(state.xZoom, 1);
    const auto& peaks = calls.positions;
    const auto found = std::find_if(peaks.begin(), peaks.end(), [target](int32_t p) { return p >= target; });
    const int64_t i = found - peaks.begin();
    if (i < int64_t(peaks.size()) && peakWindowX(calls, i, state) - x <= h + 1)
        return i;
    if (i > 0 && x - peakWindowX(calls, i - 1, state) <= h)
        return i - 1;
    return -1;
}

int32_t leftTrimFromSelection(const CBaseCalls& calls, const ViewState& state, int charWidth)
{
    if (state.selectedBase >= 0)
        return int32_t(peakPosition(calls, state.selectedBase) + halfLetterSamples(state, charWidth) + 1);
    return state.caretSample >= 0 ? state.caretSample : -1;
}

int32_t rightTrimFromSelection(const CBaseCalls& calls, const ViewState& state, int charWidth)
{
    if (state.selectedBase >= 0)
        return int32_t(peakPosition(calls, state.selectedBase) - halfLetterSamples(state, charWidth) - 1);
    return state.caretSample >= 0 ? state.caretSample : -1;
}

int32_t crosshairValueAt(int y, int clientHeight, int bandsBottom, int32_t yZoom, int32_t maxValue)
{
    const int64_t above = int64_t(clientHeight) - y - 1;
    if (above <= 0)
        return int32_t(above);
    const int64_t traceRows = int64_t(clientHeight) - bandsBottom - 3;
    const int64_t f = std::max<int64_t>(1, traceRows * yZoom * 64 / std::max(maxValue, 1));
    return int32_t(std::min<int64_t>(above * 2048 / f, INT32_MAX));
}
