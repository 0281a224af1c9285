// How the view follows its document: one reaction per kind of hint.
#include "trace_view.h"

#include "document/range.h"
#include "document/trace_file.h"
#include "font_family.h"
#include "platform/settings.h"
#include "view_layout.h"
#include "view_status.h"

#include <algorithm>

namespace {

// Window x of a peak as the edit repaint measures it.
int64_t peakWindowX(int64_t peak, const ViewState& state)
{
    // Measured from scrollPos before scaling: xZoom 4096 (two pixels per sample), peak 130 and
    // scrollPos 100 give (30 * 4096) >> 11 = 60.
    return ((peak - state.scrollPos) * state.xZoom) >> 11;
}

} // namespace

// A hint that is not a CRange repaints everything; for a CRange the kind bits are tested in the
// order below and only the first set flag is acted on, and a hint with none of them is an edit of
// the bases.
void CTraceView::OnUpdate(CView*, const CObject* hint)
{
    const auto* range = dynamic_cast<const CRange*>(hint);
    if (!range) {
        repaintAll();
        return;
    }
    const uint8_t kind = range->kind;
    // Settings come before the emptiness test, so a view with no trace still takes up new
    // settings.
    if (kind & CRange::HintSettings) {
        applySettingsHint();
        return;
    }
    if (isEmpty()) {
        repaintAll();
        return;
    }
    if (kind & CRange::HintSampleName) {
        setPane(0, sampleStatusText(record()));
        return;
    }
    if (kind & CRange::HintReversed) {
        applyReversedHint();
        return;
    }
    if (kind & CRange::HintGoToBase) {
        applyGoToBaseHint(range->start);
        return;
    }
    if (kind & CRange::HintFrame) {
        applyFrameHint(range->start);
        return;
    }
    if (kind & CRange::HintRefresh) {
        repaintAll();
        applyAutoYZoom();
        return;
    }
    applyEditHint(*range);
}

void CTraceView::applySettingsHint()
{
    m_state.showOriginal = originalShown(record());
    m_state.autoYZoom = settings::autoYZoom;
    m_state.translationMode = settings::translationMode;
    // The document's own choice reaches this view again as a frame hint.
    CTraceFile* doc = document();
    if (settings::autoFrame && doc && doc->CanShowLongestOrf())
        doc->ShowLongestOrf();
    repaintAll();
}

// Reversal maps sample i to points - i - 1 and base i to bases - i - 1; with 1000 points a caret
// at 10 moves to 989.
void CTraceView::applyReversedHint()
{
    const int64_t points = pointCount();
    const int64_t bases = record().edited.size();
    if (m_state.caretSample >= 0)
        m_state.caretSample = int32_t(points - m_state.caretSample - 1);
    if (m_state.selectedBase >= 0)
        m_state.selectedBase = bases - m_state.selectedBase - 1;
    // With 1000 points, a window of 200 and scrollPos 100, the stretch 100 to 299 now lies at 700
    // to 899, so scrollPos becomes 700; without a caret or selection the scroll position stays.
    if (m_state.caretSample >= 0 || m_state.selectedBase >= 0) {
        // The same stretch stays in view; a window wider than the rest of
        // the trace starts at its beginning.
        const int64_t mirrored = points - visibleWidth() - m_state.scrollPos;
        m_state.scrollPos = int32_t(std::clamp<int64_t>(mirrored, 0, INT32_MAX));
        setScrollBarPosition();
    }
    repaintAll();
    applyAutoYZoom();
}

void CTraceView::applyGoToBaseHint(int64_t start)
{
    const int64_t last = int64_t(record().edited.size()) - 1;
    // With no bases last is -1, so the index becomes 0 and peakPosition gives 0; the view then
    // starts at that peak.
    const int64_t index = std::max<int64_t>(std::min(start, last), 0);
    m_state.scrollPos = peakPosition(record().edited, index);
    repaintAll();
    setScrollBarPosition();
    applyAutoYZoom();
}

void CTraceView::applyFrameHint(int64_t start)
{
    if (start < 1 || start > 3)
        return;
    m_state.translationMode = TranslationMode(start + 2);
    applyAutoYZoom();
    repaintAll();
}

void CTraceView::applyEditHint(const CRange& hint)
{
    if (repaintPeakMove(hint))
        return;
    const int64_t bases = record().edited.size();
    int64_t first = hint.start;
    // An unchanged base count repaints only the edited bases; an insert or delete shifts every
    // later base, so the repaint runs to the end.
    int64_t end = hint.oldCount == hint.newCount ? hint.start + hint.oldCount : bases;
    if (hint.kind & CRange::HintSelect) {
        const int64_t target = hint.start;
        if (m_state.selectedBase >= 0) {
            first = std::min(first, m_state.selectedBase);
            end = std::max(end, m_state.selectedBase + 1);
        }
        // Capped at the last base; with no bases this stores -1, which clears the selection.
        m_state.selectedBase = std::min(bases - 1, target);
        m_state.caretSample = -1;
        updateStatus();
        const int64_t peak = peakPosition(record().edited, target);
        const int64_t width = visibleWidth();
        // A peak outside the window is centred: width 400 and peak 1000 give scrollPos 800,
        // clamped to the scroll range.
        if (peak < m_state.scrollPos || peak >= m_state.scrollPos + width) {
            const int64_t maximum = std::max<int64_t>(scrollRange(record(), m_state).maximum, 0);
            m_state.scrollPos = int32_t(std::clamp<int64_t>(peak - width / 2, 0, maximum));
            setScrollBarPosition();
            applyAutoYZoom();
            repaintAll();
            return;
        }
    }
    repaintBands(first, end);
    m_state.selectedBase = std::min(bases - 1, m_state.selectedBase);
}

// During a peak drag, a same-size, non-selecting edit covering the moving base repaints only the
// area the peak moved through; it returns true even when that area is empty, so no band repaint
// follows.
bool CTraceView::repaintPeakMove(const CRange& hint)
{
    if (!m_peakMove || (hint.kind & CRange::HintSelect) || hint.oldCount != hint.newCount ||
        m_peakMove->index < hint.start || m_peakMove->index >= hint.start + hint.oldCount)
        return false;
    const int64_t index = m_peakMove->index;
    const QRect area = peakMoveArea(record(), m_state, look(), index, m_peakMove->from,
                                    peakPosition(record().edited, index));
    if (!area.isEmpty())
        viewport()->update(area);
    return true;
}

void CTraceView::repaintBands(int64_t first, int64_t end)
{
    const CBaseCalls& calls = record().edited;
    const DisplayLook display = look();
    const int charWidth = displayFontFamily(display.font).entry(screenFontSize).avgCharWidth;
    const BandLayout layout = screenLayout(record(), m_state, display);
    // The range reaches one character width past the peaks of base first - 1 and base end, or the
    // window edges when first is 0 or end reaches the base count.
    const int64_t left = first <= 0 ? 0 : peakWindowX(peakPosition(calls, first - 1), m_state) - charWidth;
    const int64_t right =
        end >= calls.size() ? m_state.clientWidth : peakWindowX(peakPosition(calls, end), m_state) + charWidth;
    // The repaint starts below the original row and stops at bandsBottom, so neither the original
    // sequence nor the curves are redrawn.
    const int64_t top = layout.originalHeight; // the base-number row
    const int64_t clampedLeft = std::clamp<int64_t>(left, 0, m_state.clientWidth);
    const int64_t clampedRight = std::clamp<int64_t>(right, 0, m_state.clientWidth);
    if (clampedRight <= clampedLeft)
        return;
    viewport()->update(int(clampedLeft), int(top), int(clampedRight - clampedLeft), int(layout.bandsBottom - top));
}
