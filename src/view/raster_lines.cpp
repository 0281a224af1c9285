/*
 * Draws one-pixel lines directly into the memory of a 32-bit image. forPainter accepts a painter
 * only when it draws plainly, and the drawer it builds keeps the painter's integer translation and
 * one-rectangle clip. polyline sends each run of points in one column to column, a step to the
 * next column to stepAcross, and any other segment to line's Bresenham loop. Every path ends in
 * column or put, which shift nothing and write only pixels inside m_clip; callers add the offset
 * before these calls.
 */
#include "raster_lines.h"

#include "column_spans.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>

std::optional<RasterLines> RasterLines::forPainter(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    // Only the raster engine on a QImage writes into memory this code can reach.
    if (!device || device->devType() != QInternal::Image || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster)
        return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    // All three formats are four bytes per pixel; any other pixel size or layout would be written
    // wrongly.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    // setColor forces full alpha, so a plain write matches SourceOver of an opaque colour;
    // blending, antialiasing or partial opacity need the painter.
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.testRenderHint(QPainter::Antialiasing) || painter.opacity() < 1.0)
        return std::nullopt;
    const QTransform transform = painter.combinedTransform();
    // Scaling, rotation or a fractional shift would put the painter's pixels elsewhere than this
    // integer offset does.
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::trunc(transform.dx()) ||
        transform.dy() != std::trunc(transform.dy()))
        return std::nullopt;
    QRect clip = image->rect();
    if (painter.hasClipping()) {
        // The clip is mapped into device pixels before it is compared with the image.
        const QRegion region = painter.clipRegion() * transform;
        if (region.rectCount() != 1)
            return std::nullopt;
        clip &= region.boundingRect();
    }
    // Here the bounds are the clip itself.
    return RasterLines(*image, QPoint(int(transform.dx()), int(transform.dy())), clip, clip);
}

// Keeps a raw pointer into the image's pixels, so writes land straight in that image.
RasterLines::RasterLines(QImage& image, QPoint offset, const QRect& clip, const QRect& bounds)
    : m_bits(image.bits()), m_stride(image.bytesPerLine()), m_offset(offset), m_clip(clip), m_bounds(bounds)
{
}

void RasterLines::column(int x, int y0, int y1)
{
    if (x < m_clip.left() || x > m_clip.right())
        return;
    // The ends may come in either order and are cut to the clip's rows.
    const int top = std::max(std::min(y0, y1), m_clip.top());
    const int bottom = std::min(std::max(y0, y1), m_clip.bottom());
    if (top > bottom)
        return;
    QRgb* pixel = reinterpret_cast<QRgb*>(m_bits + int64_t(top) * m_stride) + x;
    // The stride is in bytes; a 4096-byte row steps 1024 pixels down the column.
    writeColumn(pixel, m_stride / int64_t(sizeof(QRgb)), int64_t(bottom) - top + 1, m_color);
}

namespace {

// Held within ±2^30 so a shifted coordinate still fits in int: INT_MAX plus 10 becomes 2^30.
int shifted(int value, int offset)
{
    constexpr int64_t limit = int64_t(1) << 30;
    return int(std::clamp(int64_t(value) + offset, -limit, limit));
}

// Cuts a line to the rectangle (Liang-Barsky); false when nothing is left.
bool cutToRect(QPoint& a, QPoint& b, const QRect& rect)
{
    const double x0 = a.x(), y0 = a.y();
    const double dx = double(b.x()) - x0, dy = double(b.y()) - y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    // For each edge, p is the line's rate toward the outside and q the start point's distance
    // inside; q < 0 means the start is outside that edge.
    const double q[4] = {x0 - rect.left(), rect.right() - x0, y0 - rect.top(), rect.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        // A line parallel to an edge is out entirely when its start is outside that edge.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Entering edges raise t0, leaving edges lower t1; the part left runs from t0 to t1.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    // Both ends are rounded back to whole pixels from the original start and direction.
    b = QPoint(int(std::lround(x0 + t1 * dx)), int(std::lround(y0 + t1 * dy)));
    a = QPoint(int(std::lround(x0 + t0 * dx)), int(std::lround(y0 + t0 * dy)));
    return true;
}

} // namespace

void RasterLines::line(QPoint a, QPoint b)
{
    a = QPoint(shifted(a.x(), m_offset.x()), shifted(a.y(), m_offset.y()));
    b = QPoint(shifted(b.x(), m_offset.x()), shifted(b.y(), m_offset.y()));
    // A vertical line is a single column run.
    if (a.x() == b.x()) {
        column(a.x(), a.y(), b.y());
        return;
    }
    // Lines wholly beside the clip need no stepping.
    if (std::max(a.x(), b.x()) < m_clip.left() || std::min(a.x(), b.x()) > m_clip.right() ||
        std::max(a.y(), b.y()) < m_clip.top() || std::min(a.y(), b.y()) > m_clip.bottom())
        return;
    // Bresenham over the whole line with each pixel tested, so a line is
    // the same pixels however the clip cuts it. Only a line far longer than
    // the clip is cut first, to keep the stepping bounded.
    const int64_t reach = stepReach();
    // With bounds of 1000 by 800, lines spanning more than 2 * 1800 + 64 = 3664 pixels are cut
    // first.
    if (std::abs(int64_t(b.x()) - a.x()) > reach || std::abs(int64_t(b.y()) - a.y()) > reach) {
        // The cut goes to the bounds widened by two pixels on every side, not to the clip.
        if (!cutToRect(a, b, m_bounds.adjusted(-2, -2, 2, 2)))
            return;
    }
    const int64_t dx = std::abs(int64_t(b.x()) - a.x());
    // dy is kept negative, so error holds dx + dy and each step can change x, y or both.
    const int64_t dy = -std::abs(int64_t(b.y()) - a.y());
    const int sx = a.x() < b.x() ? 1 : -1;
    const int sy = a.y() < b.y() ? 1 : -1;
    int64_t error = dx + dy;
    int x = a.x();
    int y = a.y();
    for (;;) {
        // From (0,0) to (3,1) this writes (0,0), (1,0), (2,1), (3,1).
        put(x, y);
        if (x == b.x() && y == b.y())
            return;
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

bool RasterLines::stepAcross(QPoint a, QPoint b)
{
    // Same reach limit as line, so a taller step goes to line and is cut there.
    if (std::abs(int64_t(b.x()) - a.x()) != 1 || std::abs(int64_t(b.y()) - a.y()) > stepReach())
        return false;
    const StepTurn step = stepTurn(a.y(), b.y());
    // stepTurn splits the rise: a's column runs from a.y to turn, b's column from next to b.y.
    column(shifted(a.x(), m_offset.x()), shifted(a.y(), m_offset.y()), shifted(int(step.turn), m_offset.y()));
    column(shifted(b.x(), m_offset.x()), shifted(int(step.next), m_offset.y()), shifted(b.y(), m_offset.y()));
    return true;
}

void RasterLines::polyline(const QPoint* points, int count)
{
    int i = 0;
    // Fewer than two points draw nothing.
    while (i + 1 < count) {
        const int x = points[i].x();
        if (points[i + 1].x() != x) {
            if (!stepAcross(points[i], points[i + 1]))
                line(points[i], points[i + 1]);
            ++i;
            continue;
        }
        // Zoomed out, a column holds a chain of vertical segments that
        // overlap; being connected, together they cover exactly one span
        // from the chain's lowest point to its highest, written once.
        int low = points[i].y();
        int high = low;
        int j = i + 1;
        for (; j < count && points[j].x() == x; ++j) {
            low = std::min(low, points[j].y());
            high = std::max(high, points[j].y());
        }
        column(shifted(x, m_offset.x()), shifted(low, m_offset.y()), shifted(high, m_offset.y()));
        // The chain's last point starts the next segment: points (5,10), (5,30), (5,20), (6,25)
        // give column 5 from 10 to 30, then the step from (5,20) to (6,25).
        i = j - 1;
    }
}
