// The keyboard, the wheel and the scroll bar: scrolling and zooming, and
// the keys that edit a selected base.
#include "trace_view.h"

#include "scroll_rules.h"
#include "view_layout.h"
#include "zoom_slider.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

void CTraceView::scrollTo(int64_t pos, Redraw how)
{
    pos = std::clamp<int64_t>(pos, 0, INT32_MAX);
    if (pos == m_state.scrollPos)
        return;
    const int64_t dx = sampleToX(m_state.scrollPos, m_state.xZoom) - sampleToX(pos, m_state.xZoom);
    m_state.scrollPos = int32_t(pos);
    if (how == Redraw::scroll && std::llabs(dx) < m_state.clientWidth)
        viewport()->scroll(int(dx), 0);
    else
        repaintAll();
    setScrollBarPosition();
    applyAutoYZoom();
}

void CTraceView::onScrollAction(int action)
{
    if (isEmpty())
        return;
    const int64_t pos = m_state.scrollPos;
    const int64_t w = visibleWidth();
    const int64_t points = pointCount();
    int64_t next = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        next = lineRightPos(pos, w, points);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        next = lineLeftPos(pos);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        next = pageRightPos(pos, w, points);
        break;
    case QAbstractSlider::SliderPageStepSub:
        next = pageLeftPos(pos, w);
        break;
    default:
        return; // thumb moves take the bar's own position
    }
    horizontalScrollBar()->setSliderPosition(int(std::min<int64_t>(next, INT32_MAX)));
}

void CTraceView::onScrollBarMoved(int value)
{
    if (isEmpty())
        return;
    // The contents move with the scroll bar; a jump wider than the window
    // repaints instead.
    scrollTo(value, Redraw::scroll);
}

void CTraceView::keyPressEvent(QKeyEvent* event)
{
    if (isEmpty()) {
        event->ignore();
        return;
    }
    const int64_t pos = m_state.scrollPos;
    const int64_t w = visibleWidth();
    const int64_t points = pointCount();
    // Moving a selected base with the arrows belongs to editing; without a
    // selection (or in raw mode) the arrows scroll by a line.
    const bool baseSelected = m_state.selectedBase >= 0 && !m_state.rawMode;
    switch (event->key()) {
    case Qt::Key_Right:
        if (baseSelected)
            moveSelectionByArrow(Qt::Key_Right, event->modifiers());
        else
            scrollTo(lineRightPos(pos, w, points), Redraw::scroll);
        break;
    case Qt::Key_Left:
        if (baseSelected)
            moveSelectionByArrow(Qt::Key_Left, event->modifiers());
        else
            scrollTo(lineLeftPos(pos), Redraw::scroll);
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (baseSelected)
            editSelection(event->key());
        break;
    case Qt::Key_PageUp:
        scrollTo(pageLeftPos(pos, w), Redraw::repaint);
        break;
    case Qt::Key_PageDown:
        scrollTo(pageRightPos(pos, w, points), Redraw::repaint);
        break;
    case Qt::Key_Home:
        scrollTo(0, Redraw::repaint);
        break;
    case Qt::Key_End:
        scrollTo(endPos(w, points), Redraw::repaint);
        break;
    case Qt::Key_F5:
    case Qt::Key_F6:
        if (m_xSlider)
            m_xSlider->Step(event->key() == Qt::Key_F6 ? 1 : -1);
        break;
    case Qt::Key_F7:
    case Qt::Key_F8:
        if (m_ySlider)
            m_ySlider->Step(event->key() == Qt::Key_F7 ? 1 : -1);
        break;
    default:
        if (!typedLetter(*event))
            QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

// A letter typed without Ctrl or Alt replaces the selected base or is
// inserted at the caret; bases are single bytes, so only Latin-1 letters.
bool CTraceView::typedLetter(QKeyEvent& event)
{
    const QString text = event.text();
    if (text.size() != 1 || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.front();
    if (!c.isLetter() || c.unicode() > 0xff)
        return false;
    typeLetter(uint8_t(c.unicode()));
    event.accept();
    return true;
}

void CTraceView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const int delta = event->angleDelta().y();
    if (isEmpty() || delta == 0)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        // Turning the wheel away from the user moves the knob up: zoom in.
        int step = -(delta / 60);
        if (step == 0)
            step = delta > 0 ? -1 : 1;
        if (m_ySlider)
            m_ySlider->Step(step);
        repaintAll();
        return;
    }
    scrollTo(wheelPos(m_state.scrollPos, delta), Redraw::repaint);
}
