#pragma once
// One-pixel curve lines written straight into a 32-bit image. Zoomed out, a
// trace is mostly short vertical strokes; going through the painter's line
// stroker costs several times the pixels themselves, so where the painter
// draws plainly onto such an image the curves take this path instead.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>

class QPainter;

// `count` pixels of one colour down a column from `pixel`, `step` pixels
// apart; four rows a step, as tall runs are most of a zoomed-out curve.
inline void writeColumn(QRgb* pixel, int64_t step, int64_t count, QRgb color)
{
    int64_t i = 0;
    for (; i + 4 <= count; i += 4, pixel += 4 * step) {
        pixel[0] = color;
        pixel[step] = color;
        pixel[2 * step] = color;
        pixel[3 * step] = color;
    }
    for (; i < count; ++i, pixel += step)
        *pixel = color;
}

class RasterLines {
public:
    // A drawer for this painter, or nothing when its device, transform,
    // clip or settings need the painter's own line drawing.
    static std::optional<RasterLines> forPainter(QPainter& painter);
    // A drawer straight onto a 32-bit image: logical (0, 0) at device
    // `offset`, pixels outside `clip` (device) left alone. Lines are the
    // same pixels as with the whole image as the clip, only fewer of them.
    static RasterLines forImage(QImage& image, QPoint offset, const QRect& clip)
    {
        return RasterLines(image, offset, clip & image.rect(), image.rect());
    }

    void setColor(QRgb color) { m_color = color | 0xFF000000u; }
    // Every pixel from a to b, both ends included, in logical coordinates;
    // pixels outside the clip are left alone.
    void line(QPoint a, QPoint b);
    void polyline(const QPoint* points, int count);
    // The tallest step to a neighbouring column drawn as its two runs;
    // taller lines are first cut to the drawing's bounds.
    int64_t stepReach() const { return 2 * (int64_t(m_bounds.width()) + m_bounds.height()) + 64; }

private:
    RasterLines(QImage& image, QPoint offset, const QRect& clip, const QRect& bounds);
    void column(int x, int y0, int y1);
    // A line to the next column over drawn as its two vertical runs, the
    // same pixels line() gives; false when the line is not such a one.
    bool stepAcross(QPoint a, QPoint b);
    void put(int x, int y)
    {
        // Plain comparisons: QRect::contains is out of line and this runs per pixel.
        if (x >= m_clip.left() && x <= m_clip.right() && y >= m_clip.top() && y <= m_clip.bottom())
            reinterpret_cast<QRgb*>(m_bits + int64_t(y) * m_stride)[x] = m_color;
    }

    uchar* m_bits;
    int64_t m_stride;
    QPoint m_offset; // logical to device
    QRect m_clip;    // in device pixels
    // The area a very long line is first cut to (device pixels): kept apart
    // from the clip so the cut, and with it the line's pixels, do not depend
    // on how narrow the clip is.
    QRect m_bounds;
    QRgb m_color = 0xFF000000u;
};
