// The mouse in the view: selecting, placing the caret, setting trims,
// dragging a base's peak, the cursor shape and the read-out line.
#include "trace_view.h"

#include "document/trace_file.h"
#include "edit_rules.h"
#include "platform/settings.h"
#include "view_layout.h"
#include "view_status.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

// The one-pixel read-out line over the view. The pointer may rest on it:
// moves over it only change the value read out, and a release over it ends
// the read-out as one over the view does.
class CrosshairLine : public QWidget {
public:
    CrosshairLine(CTraceView& view, QWidget* parent) : QWidget(parent), m_view(view)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::lightGray); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = mapToParent(event->position().toPoint());
        m_view.trackCrosshair(at.x(), at.y(), false);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPointF at = mapToParent(event->position());
        QMouseEvent passed(QEvent::MouseButtonRelease, at, event->globalPosition(), event->button(),
                           event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(parentWidget(), &passed);
    }

private:
    CTraceView& m_view;
};

bool CTraceView::inLetterRow(int y) const
{
    const int top = basesRowTop();
    return y >= top && y < top + screenLayout(record(), m_state, look()).lineHeight;
}

void CTraceView::repaintLetterRow(int64_t left, int64_t right)
{
    const BandLayout layout = screenLayout(record(), m_state, look());
    const int64_t from = std::clamp<int64_t>(left, 0, m_state.clientWidth);
    const int64_t to = std::clamp<int64_t>(right, 0, m_state.clientWidth);
    if (to > from)
        viewport()->update(int(from), layout.basesRowTop, int(to - from), layout.lineHeight);
}

void CTraceView::mousePressEvent(QMouseEvent* event)
{
    if (isEmpty())
        return;
    const QPoint at = event->position().toPoint();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (event->button() == Qt::LeftButton) {
        if (!m_state.rawMode)
            pressInLetters(at.x(), at.y(), shift);
        trackCrosshair(at.x(), at.y(), true);
    } else if (event->button() == Qt::RightButton && shift && !m_state.rawMode && !m_state.fitWidth) {
        document()->SetRightTrim(int32_t(std::clamp<int64_t>(sampleAt(at.x()), INT32_MIN, INT32_MAX)));
    }
}

void CTraceView::pressInLetters(int x, int y, bool shift)
{
    endBaseMove();
    // The whole trace is too small to point at single bases.
    if (m_state.fitWidth)
        return;
    const int64_t s = sampleAt(x);
    if (shift) {
        document()->SetLeftTrim(int32_t(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX)));
        return;
    }
    const ViewState before = m_state;
    if (m_state.selectedBase >= 0 || m_state.caretSample >= 0) {
        select(-1);
        repaintLetterRow(0, m_state.clientWidth);
    }
    if (inLetterRow(y) && s < pointCount()) {
        m_state.caretSample = int32_t(s);
        const int64_t base = baseUnderPointer(record().edited, m_state, x, charWidth());
        if (base >= 0) {
            select(base);
            m_dragSample = int32_t(s);
            m_pressX = x;
            m_dragging = false;
        }
        repaintLetterRow(x - 2 * charWidth(), x + 2 * charWidth());
    }
    if (before.selectedBase != m_state.selectedBase || before.caretSample != m_state.caretSample)
        updateStatus();
}

void CTraceView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    updateCursor(at.y());
    if (isEmpty())
        return;
    if (event->buttons() & Qt::LeftButton)
        trackCrosshair(at.x(), at.y(), true);
    if (!m_state.rawMode && settings::enableDrag && m_dragSample >= 0)
        dragTo(at.x(), sampleAt(at.x()));
}

// A pressed base starts moving after more than a pixel of travel; from then
// on every position goes to the document at once.
void CTraceView::dragTo(int x, int64_t sample)
{
    if (!m_dragging) {
        if (std::abs(x - m_pressX) <= 1)
            return;
        document()->BeginBaseMove(m_state.selectedBase);
        m_dragging = true;
    }
    moveSelectedPeak([sample](CTraceFile& doc, int64_t base) { doc.MoveBase(base, sample); });
}

void CTraceView::mouseReleaseEvent(QMouseEvent* event)
{
    if (isEmpty() || event->button() != Qt::LeftButton)
        return;
    hideCrosshair();
    if (m_state.rawMode)
        return;
    endBaseMove();
    m_dragSample = -1;
}

void CTraceView::updateCursor(int y)
{
    const bool text = !isEmpty() && inLetterRow(y) && !m_state.fitWidth && !m_state.rawMode;
    viewport()->setCursor(text ? Qt::IBeamCursor : Qt::ArrowCursor);
}

// While the left button is held over the curves, a line stands at the
// pointer and the status pane reads the signal value at the pointer's height.
void CTraceView::trackCrosshair(int x, int y, bool moveLine)
{
    if (m_state.fitWidth)
        return;
    const int bottom = bandsBottom();
    const bool inTraceArea =
        y >= bottom && y < m_state.clientHeight && x >= 0 && x < m_state.clientWidth;
    if (!inTraceArea) {
        hideCrosshair();
        return;
    }
    const int32_t oldX = m_state.crosshairX;
    const int32_t oldValue = m_state.crosshairValue;
    if (moveLine || m_state.crosshairX < 0) {
        if (!m_crosshairWnd)
            m_crosshairWnd = new CrosshairLine(*this, viewport());
        m_crosshairWnd->setGeometry(x, 0, 1, m_state.clientHeight);
        m_crosshairWnd->show();
        m_state.crosshairX = x;
    }
    m_state.crosshairValue = crosshairValueAt(y, m_state.clientHeight, bottom, m_state.yZoom,
                                              displayedTraces(record(), m_state).maxValue);
    if (oldX != m_state.crosshairX || oldValue != m_state.crosshairValue)
        updateStatus();
}

void CTraceView::hideCrosshair()
{
    // Later: the release that ends the read-out may come from the line itself.
    if (m_crosshairWnd) {
        m_crosshairWnd->hide();
        m_crosshairWnd->deleteLater();
    }
    m_crosshairWnd = nullptr;
    if (m_state.crosshairX < 0)
        return;
    m_state.crosshairX = -1;
    updateStatus();
}
