/*
 * Keeps the per-window ViewState that the shared layout, painting and status helpers read, and
 * keeps the scroll bar, zoom sliders and status panes in step with it. Construction enters the
 * view in a list of live views and destruction takes it out. OnInitialUpdate resets the state for
 * a newly loaded document, then fits the zoom, scroll range, panes and vertical zoom in that
 * order. SetXZoom and SetYZoom store the new value in the settings as well as in the state, so the
 * next window opens with it. Scroll bar changes made from code block its signals, so they never
 * reach the scroll handlers.
 */
#include "trace_view.h"

#include "document/new_window.h"
#include "document/trace_file.h"
#include "font_family.h"
#include "platform/settings.h"
#include "scroll_rules.h"
#include "view_layout.h"
#include "view_painter.h"
#include "view_status.h"
#include "zoom_slider.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

namespace {

// Every live view, for RefreshAllViews.
std::vector<CTraceView*>& liveViews()
{
    // A function-local static, so the list exists before any view is built, whatever order the
    // statics are set up in.
    static std::vector<CTraceView*> views;
    return views;
}

// The view that last had the keyboard focus.
CTraceView* g_currentView = nullptr;

const TraceRecord& emptyRecord()
{
    // Stands in when no trace file is attached, so record() can always return a reference.
    static const TraceRecord record;
    return record;
}

} // namespace

CTraceView::CTraceView(QWidget* parent) : QAbstractScrollArea(parent)
{
    applyZoomSettings(m_state);
    resetDisplayState(m_state);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every paint fills its whole area through the off-screen image.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The cursor follows the pointer over the letter row.
    viewport()->setMouseTracking(true);
    QScrollBar* bar = horizontalScrollBar();
    bar->setSingleStep(int(scrollLine));
    // Both bar actions and direct value changes are forwarded; changes made from code are silenced
    // by QSignalBlocker in updateScrollRange and setScrollBarPosition.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this](int action) { onScrollAction(action); });
    connect(bar, &QAbstractSlider::valueChanged, this, [this](int value) { onScrollBarMoved(value); });
    // The viewport size must be in the state before the range below is worked out from the visible
    // width.
    syncClientSize();
    updateScrollRange();
    liveViews().push_back(this);
}

CTraceView::~CTraceView()
{
    if (g_currentView == this)
        g_currentView = nullptr;
    // Removes every entry equal to this view, so RefreshAllViews never reaches it after
    // destruction.
    std::erase(liveViews(), this);
}

void CTraceView::setFrameControls(StatusPanes* statusBar, CXZoomSlider* xSlider, CYZoomSlider* ySlider)
{
    m_statusBar = statusBar;
    m_xSlider = xSlider;
    m_ySlider = ySlider;
}

CTraceFile* CTraceView::document() const
{
    return dynamic_cast<CTraceFile*>(GetDocument());
}

const TraceRecord& CTraceView::record() const
{
    const CTraceFile* doc = document();
    return doc ? doc->record() : emptyRecord();
}

bool CTraceView::isEmpty() const
{
    return record().isEmpty();
}

DisplayLook CTraceView::look() const
{
    return displayLookFromSettings();
}

void CTraceView::syncClientSize()
{
    m_state.clientWidth = viewport()->width();
    m_state.clientHeight = viewport()->height();
}

void CTraceView::setPane(int pane, const QString& text)
{
    if (m_statusBar)
        m_statusBar->setPaneText(pane, text);
}

int64_t CTraceView::visibleWidth() const
{
    return visibleSamples(m_state);
}

int64_t CTraceView::pointCount() const
{
    return displayedTraces(record(), m_state).pointCount;
}

void CTraceView::repaintAll()
{
    viewport()->update();
}

int CTraceView::basesRowTop() const
{
    return ::basesRowTop(record(), m_state, look());
}

int CTraceView::bandsBottom() const
{
    return ::bandsBottom(record(), m_state, look());
}

void CTraceView::OnInitialUpdate()
{
    syncClientSize();
    if (m_xSlider)
        m_xSlider->SetFromZoom(m_state.fitWidth ? 0 : m_state.xZoom);
    if (m_ySlider)
        m_ySlider->SetFromZoom(m_state.yZoom);
    resetDisplayState(m_state);
    m_dragging = false;
    m_dragSample = -1;
    hideCrosshair();
    setPane(1, {});
    CTraceFile* doc = document();
    // With no trace, the panes are cleared and the scroll range is set for the empty record, with
    // no zoom fitting.
    if (!doc || doc->IsEmpty()) {
        setPane(0, {});
        updateScrollRange();
        repaintAll();
        return;
    }
    // The document chooses its frame (the view hears of it as a frame
    // hint) and applies its opening trims, as the headless renderer has it.
    prepareForNewWindow(*doc);
    m_state.showOriginal = originalShown(doc->record());
    if (m_state.fitWidth)
        SetXZoom(0);
    // Also after a whole-trace zoom that did not change: the range belongs
    // to the new document.
    updateScrollRange();
    setPane(0, sampleStatusText(doc->record()));
    updateStatus();
    applyAutoYZoom();
    repaintAll();
}

void CTraceView::SetXZoom(int32_t value)
{
    if (isEmpty())
        return;
    settings::xZoom = value;
    m_state.fitWidth = value == 0;
    // For value 0 the zoom is the whole-trace fit; either way it is at least 1. When the result
    // equals the current zoom, the setting and fitWidth are still stored, but refitting and
    // repainting are skipped.
    const int32_t zoom = std::max(value == 0 ? wholeTraceXZoom(record(), m_state) : value, 1);
    if (zoom == m_state.xZoom)
        return;
    m_state.xZoom = zoom;
    applyAutoYZoom();
    updateScrollRange();
    repaintAll();
}

void CTraceView::SetYZoom(int32_t value)
{
    if (isEmpty())
        return;
    m_state.yZoom = std::max(value, 1);
    settings::yZoom = m_state.yZoom;
    repaintAll();
}

void CTraceView::applyAutoYZoom()
{
    // Repaints and moves the Y slider only when the helper reports that it changed the zoom.
    if (!::applyAutoYZoom(record(), m_state))
        return;
    repaintAll();
    if (m_ySlider)
        m_ySlider->SetFromZoom(m_state.yZoom);
}

void CTraceView::updateStatus()
{
    setPane(1, positionStatusText(record(), m_state));
}

void CTraceView::updateScrollRange()
{
    const ScrollRange range = scrollRange(record(), m_state);
    QScrollBar* bar = horizontalScrollBar();
    const QSignalBlocker quiet(bar);
    // QScrollBar ranges are int, so the sample maximum is capped at INT32_MAX; a disabled range
    // collapses to 0.
    bar->setRange(0, range.enabled ? int(std::min<int64_t>(range.maximum, INT32_MAX)) : 0);
    // A page leaves one scroll line of overlap: with 1000 visible samples and a scrollLine of 50,
    // the page step is 950. It is never below 1.
    bar->setPageStep(int(std::clamp<int64_t>(visibleWidth() - scrollLine, 1, INT32_MAX)));
    bar->setEnabled(range.enabled);
    bar->setValue(m_state.scrollPos);
}

void CTraceView::setScrollBarPosition()
{
    QScrollBar* bar = horizontalScrollBar();
    const QSignalBlocker quiet(bar);
    bar->setValue(m_state.scrollPos);
}

void CTraceView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // Only the exposed rectangle is redrawn; the device pixel ratio sizes the off-screen image for
    // high-DPI screens.
    paintView(painter, event->rect(), record(), m_state, look(), viewport()->devicePixelRatioF());
}

void CTraceView::resizeEvent(QResizeEvent* event)
{
    // The base class runs first so the viewport already has its new size when it is copied into
    // the state.
    QAbstractScrollArea::resizeEvent(event);
    syncClientSize();
    updateScrollRange();
    // A wider or narrower window shows other samples: the tallest of them
    // fills the trace area again.
    applyAutoYZoom();
}

void CTraceView::focusInEvent(QFocusEvent* event)
{
    // The active window's zoom is the one the next window opens with.
    settings::xZoom = m_state.xZoom;
    settings::yZoom = m_state.yZoom;
    g_currentView = this;
    QAbstractScrollArea::focusInEvent(event);
}

CTraceView* CTraceView::current()
{
    return g_currentView;
}

void RefreshAllViews()
{
    // A copy: a view may go away while the others update.
    const std::vector<CTraceView*> views = liveViews();
    for (CTraceView* view : views)
        if (std::find(liveViews().begin(), liveViews().end(), view) != liveViews().end())
            view->OnUpdate(nullptr, nullptr);
}
