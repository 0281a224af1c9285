// Editing in the view: the selection and the caret, typing, deleting and
// moving a base's peak. Every change goes through the document's editing
// operations; the view only keeps what is selected and whether a move runs.
#include "trace_view.h"

#include "document/trace_file.h"
#include "font_family.h"
#include "platform/settings.h"
#include "view_layout.h"
#include "view_status.h"

#include <QKeyEvent>
#include <algorithm>

int CTraceView::charWidth() const
{
    return displayFontFamily(look().font).entry(screenFontSize).avgCharWidth;
}

int64_t CTraceView::sampleAt(int x) const
{
    return windowXToSample(x, m_state);
}

void CTraceView::select(int64_t base)
{
    m_state.selectedBase = base;
    m_state.caretSample = -1;
}

void CTraceView::revealSelection(bool numbersRow)
{
    const CBaseCalls& calls = record().edited;
    const int64_t base =
        m_state.caretSample >= 0 ? calls.indexAtPosition(m_state.caretSample) : m_state.selectedBase;
    const int64_t peak = peakPosition(calls, base);
    const int64_t w = visibleWidth();
    const int64_t letter = charWidth(); // the letter width taken as samples
    if (base >= 0 && (peak - letter < m_state.scrollPos || w < peak + letter - m_state.scrollPos)) {
        m_state.scrollPos = int32_t(std::max<int64_t>(0, std::min(peak - w / 2, pointCount() - w)));
        setScrollBarPosition();
        repaintAll();
        applyAutoYZoom();
        updateStatus();
        return;
    }
    const BandLayout layout = screenLayout(record(), m_state, look());
    const int top = numbersRow ? layout.basesRowTop - layout.lineHeight : layout.basesRowTop;
    viewport()->update(0, top, m_state.clientWidth, layout.bandsBottom - top);
    updateStatus();
}

// Arrows on a selected base: without Ctrl they select the neighbour, with
// Ctrl they move the base's peak a sample at a time as one move.
void CTraceView::moveSelectionByArrow(int key, Qt::KeyboardModifiers modifiers)
{
    const int64_t step = key == Qt::Key_Right ? 1 : -1;
    const int64_t base = m_state.selectedBase;
    if (modifiers & Qt::ControlModifier) {
        if (!m_dragging) {
            document()->BeginBaseMove(base);
            m_dragging = true;
        }
        moveSelectedPeak([step](CTraceFile& doc, int64_t moved) { doc.MoveBaseByKeys(moved, step); });
        return;
    }
    endBaseMove();
    const int64_t next = base + step;
    if (next >= 0 && next < record().edited.size())
        m_state.selectedBase = next;
    revealSelection(false);
}

// Backspace and Delete on a selected base.
void CTraceView::editSelection(int key)
{
    endBaseMove();
    const int64_t base = m_state.selectedBase;
    document()->DeleteBases(base, 1);
    const int64_t count = record().edited.size();
    if (key == Qt::Key_Backspace)
        m_state.selectedBase = base - 1;
    else
        m_state.selectedBase = base < count ? base : -1;
    revealSelection(true);
}

void CTraceView::typeLetter(uint8_t letter)
{
    endBaseMove();
    CTraceFile* doc = document();
    const int64_t count = record().edited.size();
    if (m_state.selectedBase >= 0) {
        doc->ReplaceBase(m_state.selectedBase, letter);
        if (settings::continuousEdit && m_state.selectedBase < count - 1)
            ++m_state.selectedBase;
        revealSelection(false);
        return;
    }
    if (m_state.caretSample < 0)
        return;
    const int64_t index = record().edited.indexAtPosition(m_state.caretSample);
    // The new base's peak is where the caret stands.
    doc->InsertBase(index, letter, m_state.caretSample);
    if (record().edited.size() == count)
        return;
    select(index);
    revealSelection(true);
}

void CTraceView::endBaseMove()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (CTraceFile* doc = document())
        doc->RecordBaseMove(m_state.selectedBase);
}

// A move still running is recorded before an undo or redo: the step undone
// could shift the bases under the moving index.
void CTraceView::OnUndo()
{
    endBaseMove();
    if (CTraceFile* doc = document(); doc && doc->CanUndo())
        doc->Undo();
}

void CTraceView::OnRedo()
{
    endBaseMove();
    if (CTraceFile* doc = document(); doc && doc->CanRedo())
        doc->Redo();
}

// The document's hint tells which bases changed, not where the peak was;
// knowing that, the repaint covers only what moved.
void CTraceView::moveSelectedPeak(const std::function<void(CTraceFile&, int64_t base)>& move)
{
    const int64_t base = m_state.selectedBase;
    m_peakMove = PeakMove{base, peakPosition(record().edited, base)};
    move(*document(), base);
    m_peakMove.reset();
}

void CTraceView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        endBaseMove();
    QAbstractScrollArea::keyReleaseEvent(event);
}

void CTraceView::focusOutEvent(QFocusEvent* event)
{
    endBaseMove();
    QAbstractScrollArea::focusOutEvent(event);
}
