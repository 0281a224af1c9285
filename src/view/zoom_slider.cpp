#include "zoom_slider.h"

#include "slider_zoom.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>
#include <algorithm>

namespace {

constexpr int knobOffset = 4; // the knob is drawn from knobPos + 4
constexpr int knobLength = 9;
constexpr int trackMargin = 17;

} // namespace

CSlider::CSlider(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void CSlider::sendZoom()
{
    if (target)
        target(zoomAt(m_knobPos));
}

void CSlider::Step(int32_t pixels)
{
    m_knobPos = int32_t(std::clamp<int64_t>(int64_t(m_knobPos) + pixels, 0, trackLength()));
    sendZoom();
    repaint();
}

void CSlider::TrackTo(bool press, const QPoint& pointer, const QRect&)
{
    const int32_t track = trackLength();
    const int32_t q = int32_t(std::clamp<int64_t>(int64_t(along(pointer)) + m_grabOffset - 8, 0, track));
    if (q == m_knobPos)
        return;
    // A press within four pixels of knobPos (up to the knob's left edge)
    // grabs it: it then follows the pointer at the offset where it was
    // taken. Any other press centres the knob under the pointer.
    if (press && q + 4 <= m_knobPos && m_knobPos < q + 13)
        m_grabOffset = m_knobPos - q;
    else
        m_knobPos = q;
    sendZoom();
}

void CSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_grabOffset = 0;
    // The pointer stays with the slider until the release: Qt delivers the
    // moves of a pressed button to the widget that got the press.
    m_tracking = true;
    TrackTo(true, event->position().toPoint(), rect());
    update();
}

void CSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    TrackTo(false, event->position().toPoint(), rect());
    repaint();
}

void CSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_tracking)
        return;
    m_tracking = false;
}

void CSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    qDrawWinPanel(&painter, client, palette(), false, &palette().brush(QPalette::Button));
    DrawSlider(painter, client);
}

int32_t CXZoomSlider::trackLength() const
{
    return std::max(width() - trackMargin, 0);
}

int32_t CXZoomSlider::zoomAt(int32_t knob) const
{
    return xZoomAtKnob(knob, trackLength());
}

void CXZoomSlider::SetFromZoom(int32_t zoom)
{
    setKnob(xKnobAtZoom(zoom, trackLength()));
    update();
}

void CXZoomSlider::DrawSlider(QPainter& painter, const QRect& client)
{
    const QPalette& colors = palette();
    // The one-pixel-per-sample mark.
    const int mark = trackLength() / 3 + 8;
    painter.fillRect(QRect(mark, 2, 1, client.height() - 4), colors.color(QPalette::Dark));
    painter.fillRect(QRect(mark + 1, 2, 1, client.height() - 4), colors.color(QPalette::Light));
    const int middle = client.height() / 2;
    qDrawShadePanel(&painter, QRect(2, middle - 2, client.width() - 4, 4), colors, true, 1);
    painter.fillRect(QRect(3, middle - 1, client.width() - 6, 2), Qt::black);
    qDrawWinButton(&painter, QRect(knobPos() + knobOffset, 3, knobLength, client.height() - 6), colors, false,
                   &colors.brush(QPalette::Button));
}

int32_t CYZoomSlider::trackLength() const
{
    return std::max(height() - trackMargin, 0);
}

int32_t CYZoomSlider::zoomAt(int32_t knob) const
{
    return yZoomAtKnob(knob, trackLength(), range, scaleBase);
}

void CYZoomSlider::SetFromZoom(int32_t zoom)
{
    setKnob(yKnobAtZoom(zoom, trackLength(), range, scaleBase));
    update();
}

void CYZoomSlider::DrawSlider(QPainter& painter, const QRect& client)
{
    const QPalette& colors = palette();
    const int middle = client.width() / 2;
    qDrawShadePanel(&painter, QRect(middle - 2, 2, 4, client.height() - 4), colors, true, 1);
    painter.fillRect(QRect(middle - 1, 3, 2, client.height() - 6), Qt::black);
    qDrawWinButton(&painter, QRect(3, knobPos() + knobOffset, client.width() - 6, knobLength), colors, false,
                   &colors.brush(QPalette::Button));
}
