#include "peak_move_area.h"

#include "font_family.h"
#include "formats/trace_record.h"
#include "text_drawing.h"
#include "view_layout.h"

#include <algorithm>

int32_t baseNumberInterval(int32_t xZoom)
{
    return xZoom <= 819 ? 50 : 10;
}

QRect peakMoveArea(const TraceRecord& doc, const ViewState& state, const DisplayLook& look, int64_t index,
                   int32_t from, int32_t to)
{
    const int32_t xZoom = std::max(state.xZoom, 1);
    const FontEntry& font = displayFontFamily(look.font).entry(screenFontSize);
    const int64_t widest = widestCharWidth(font);
    // Window x of a peak exactly as the painter places it.
    const int64_t scrollX = sampleToX(state.scrollPos, xZoom);
    const int64_t fromX = sampleToX(std::min(from, to), xZoom) - scrollX;
    const int64_t toX = sampleToX(std::max(from, to), xZoom) - scrollX;
    // The letter cell starts half the letter's width left of its peak; the
    // cell, the quality bar and the amino-acid letter all start there and are
    // at most the widest character wide; the ink may pass them by the overhang.
    const CBaseCalls& calls = doc.edited;
    const int64_t half = index >= 0 && index < calls.size() ? font.charWidths[calls.bases[size_t(index)]] / 2 : widest;
    const int64_t margin = font.overhang;
    int64_t left = fromX - half - margin;
    int64_t right = toX - half + widest + margin;
    const BandLayout layout = screenLayout(doc, state, look);
    int top = layout.basesRowTop - layout.qualityHeight;
    if ((index + 1) % baseNumberInterval(xZoom) == 0) {
        int64_t length = 1;
        for (int64_t number = index + 1; number >= 10; number /= 10)
            ++length;
        left = std::min(left, fromX - (length * font.avgCharWidth) / 2 - margin);
        right = std::max(right, toX + length * widest + margin);
        top = layout.originalHeight;
    }
    left = std::clamp<int64_t>(left, 0, state.clientWidth);
    right = std::clamp<int64_t>(right, 0, state.clientWidth);
    if (right <= left || layout.bandsBottom <= top)
        return {};
    return QRect(int(left), top, int(right - left), layout.bandsBottom - top);
}
