#include "peak_move_area.h"

#include "font_family.h"
#include "formats/trace_record.h"
#include "view_layout.h"

#include <algorithm>
#include <cstdio>

int32_t baseNumberInterval(int32_t xZoom)
{
    return xZoom <= 819 ? 50 : 10;
}

QRect peakMoveArea(const TraceRecord& doc, const ViewState& state, const DisplayLook& look, int64_t index,
                   int32_t from, int32_t to)
{
    const int32_t xZoom = std::max(state.xZoom, 1);
    const FontEntry& font = displayFontFamily(look.font).entry(screenFontSize);
    const int64_t widest = *std::max_element(font.charWidths.begin(), font.charWidths.end());
    // Window x of a peak exactly as the painter places it.
    const int64_t scrollX = sampleToX(state.scrollPos, xZoom);
    const int64_t fromX = sampleToX(std::min(from, to), xZoom) - scrollX;
    const int64_t toX = sampleToX(std::max(from, to), xZoom) - scrollX;
    // A letter cell, a quality bar or an amino-acid letter starts at most half
    // the widest character left of its peak and is at most that wide; the
    // ink may pass the cell by the overhang.
    const int64_t margin = font.overhang + 1;
    int64_t left = fromX - widest / 2 - margin;
    int64_t right = toX + widest + margin;
    const BandLayout layout = screenLayout(doc, state, look);
    int top = layout.basesRowTop - layout.qualityHeight;
    if ((index + 1) % baseNumberInterval(xZoom) == 0) {
        char digits[24];
        const int64_t length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(index + 1));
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
