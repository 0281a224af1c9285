#include "draw_target.h"

#include "draw_colors.h"
#include "font_family.h"
#include "text_drawing.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {

// A one-pixel pen is Qt's hairline on raster devices (its fastest line
// drawing); on vector devices a hairline would print invisibly thin, so
// there it is one unit wide like any other pen.
QPen curvePen(const QPainter& painter, ColorRef color, int width)
{
    QPen pen(qColor(color));
    const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    pen.setWidth(width <= 1 && raster ? 0 : std::max(width, 1));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

PainterTarget::PainterTarget(QPainter& painter) : m_painter(painter), m_toDevice(painter.worldTransform())
{
    m_painter.save();
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.setBrush(Qt::NoBrush);
}

PainterTarget::~PainterTarget()
{
    m_painter.restore();
}

void PainterTarget::setOrigin(int64_t scrollX, int top)
{
    m_painter.setWorldTransform(QTransform::fromTranslate(double(-scrollX), top) * m_toDevice);
}

ClipBox PainterTarget::clip() const
{
    return clipBox(m_painter);
}

void PainterTarget::fill(int x, int y, int width, int height, QRgb color)
{
    m_painter.fillRect(x, y, width, height, QColor::fromRgb(color));
}

void PainterTarget::text(const FontEntry& font, int x, int top, QByteArrayView bytes, QRgb color)
{
    // Zoomed out, thousands of letters are drawn; building a pen or a font
    // for each costs more than the glyph, so they change only when they must.
    if (m_font != &font) {
        m_painter.setFont(font.font);
        m_font = &font;
    }
    if (m_textColor != color) {
        m_painter.setPen(QColor::fromRgb(color));
        m_textColor = color;
    }
    drawCellText(m_painter, font, x, top, bytes);
}

void PainterTarget::beginCurves(int penWidth)
{
    m_penWidth = penWidth;
    m_textColor.reset();
    if (penWidth <= 1)
        m_raster = RasterLines::forPainter(m_painter);
}

void PainterTarget::setCurveColor(ColorRef color)
{
    if (m_raster)
        m_raster->setColor(rgbOf(color));
    else
        m_painter.setPen(curvePen(m_painter, color, m_penWidth));
}

void PainterTarget::polyline(const QPoint* points, int count)
{
    if (m_raster)
        m_raster->polyline(points, count);
    else
        m_painter.drawPolyline(points, count);
}

void PainterTarget::endCurves()
{
    m_raster.reset();
}
