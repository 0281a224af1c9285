/*
 * Draws into a 32-bit image's pixels directly: fills, exact glyph masks and one-pixel curves are
 * rasterized here, while wide pens and glyphs blended another way go to a PainterTarget over a
 * QPainter made on first need. setOrigin sets m_offsetX and m_offsetY, which turn logical
 * coordinates into device pixels. Curves run from beginCurves through colours, polylines or column
 * spans to endCurves; m_raster exists only during a one-pixel pen's run, and whether it is set
 * decides each curve call's path.
 */
#include "pixel_canvas.h"

#include "draw_colors.h"
#include "font_family.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

constexpr int64_t coordinateLimit = int64_t(1) << 29;

// Two pixels a store: the compiler leaves a plain loop of single pixels as it is.
void fillRow(QRgb* pixels, int64_t count, QRgb color)
{
    // The colour fills both halves of the 64-bit word, so each copy writes two equal pixels; with
    // count 5, pixels 0 to 3 take two copies and pixel 4 is set alone.
    const uint64_t pair = (uint64_t(color) << 32) | color;
    int64_t i = 0;
    for (; i + 2 <= count; i += 2)
        std::memcpy(pixels + i, &pair, sizeof pair);
    if (i < count)
        pixels[i] = color;
}

} // namespace

// The pixel pointer and row stride are read once, so the image's buffer must stay the same while
// the canvas draws.
PixelCanvas::PixelCanvas(QImage& image, int windowLeft)
    : m_image(image), m_bits(image.bits()), m_stride(image.bytesPerLine()), m_windowLeft(windowLeft)
{
    setOrigin(0, 0);
}

PixelCanvas::~PixelCanvas()
{
    // The painter target restores the painter's state, so it goes first.
    m_painterTarget.reset();
    m_painter.reset();
}

bool PixelCanvas::holds(int64_t scrollX)
{
    return scrollX > -coordinateLimit && scrollX < coordinateLimit;
}

void PixelCanvas::setOrigin(int64_t scrollX, int top)
{
    // Device x is logical x minus the scroll and the window's left column: with windowLeft 100 and
    // scrollX 5000, logical 5150 lands on device column 50. The scroll and top are kept so that a
    // painter target made later starts at the same origin.
    m_offsetX = -int64_t(m_windowLeft) - scrollX;
    m_offsetY = top;
    m_painterScrollX = scrollX;
    m_painterTop = top;
    if (m_painterTarget)
        m_painterTarget->setOrigin(scrollX, top);
}

ClipBox PixelCanvas::clip() const
{
    ClipBox box;
    box.left = clampCoordinate(-m_offsetX);
    box.top = clampCoordinate(-m_offsetY);
    box.right = clampCoordinate(m_image.width() - m_offsetX);
    box.bottom = clampCoordinate(m_image.height() - m_offsetY);
    return box;
}

void PixelCanvas::fill(int x, int y, int width, int height, QRgb color)
{
    if (width <= 0 || height <= 0)
        return;
    // Clipped in 64 bits so that x plus width can't wrap around.
    const int64_t left = std::max<int64_t>(x + m_offsetX, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + width + m_offsetX, m_image.width());
    const int64_t top = std::max<int64_t>(y + m_offsetY, 0);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height + m_offsetY, m_image.height());
    if (left >= right || top >= bottom)
        return;
    color |= 0xff000000u;
    // Narrow boxes pixel by pixel; wide ones get one row so and the others
    // copied from it, as the library's copy moves whole vectors.
    constexpr int64_t narrow = 32;
    const QRgb* first = line(top) + left;
    fillRow(line(top) + left, right - left, color);
    for (int64_t row = top + 1; row < bottom; ++row) {
        if (right - left <= narrow)
            fillRow(line(row) + left, right - left, color);
        else
            std::memcpy(line(row) + left, first, size_t(right - left) * sizeof(QRgb));
    }
}

void PixelCanvas::text(const FontEntry& font, int x, int top, QByteArrayView bytes, QRgb color)
{
    // The mask table is looked up again only when the font changes.
    if (m_font != &font) {
        m_font = &font;
        m_masks = &glyphMasks(font);
    }
    color |= 0xff000000u;
    int64_t left = x;
    for (const char c : bytes) {
        const uint8_t character = uint8_t(c);
        const GlyphMask& mask = (*m_masks)(character);
        // Masks that match the painter exactly are blended here; any other character goes to the
        // painter alone, at the same logical position.
        if (mask.exact)
            blit(mask, left + mask.dx + m_offsetX, int64_t(top) + mask.dy + m_offsetY, color);
        else
            painterTarget().text(font, int(left), top, QByteArrayView(&c, 1), color);
        // The advance comes from the font's widths, not from the mask, so both paths keep the same
        // spacing.
        left += font.charWidths[character];
    }
}

void PixelCanvas::blit(const GlyphMask& mask, int64_t x, int64_t y, QRgb color)
{
    // The mask is cut to the image: at x = -3 with width 10, mask columns 3 to 9 are drawn.
    const int64_t fromX = std::max<int64_t>(0, -x);
    const int64_t toX = std::min<int64_t>(mask.width, m_image.width() - x);
    const int64_t fromY = std::max<int64_t>(0, -y);
    const int64_t toY = std::min<int64_t>(mask.height, m_image.height() - y);
    for (int64_t row = fromY; row < toY; ++row) {
        QRgb* pixels = line(y + row) + x;
        const uint8_t* coverage = mask.coverage.data() + row * mask.width;
        const auto [begin, end] = mask.rowInk[size_t(row)];
        const int64_t first = std::max<int64_t>(fromX, begin);
        blendCoverageRow(pixels + first, coverage + first, std::min<int64_t>(toX, end) - first, color);
    }
}

void PixelCanvas::beginCurves(int penWidth)
{
    // One-pixel pens are drawn by RasterLines over the whole image. Wider pens leave m_raster
    // empty, which sends every later curve call to the painter.
    if (penWidth <= 1)
        m_raster = RasterLines::forImage(m_image, QPoint(int(m_offsetX), int(m_offsetY)), m_image.rect());
    else
        painterTarget().beginCurves(penWidth);
}

void PixelCanvas::setCurveColor(ColorRef color)
{
    // Kept so that setCurveColumns can give the same colour to the RasterLines it makes.
    m_curveColor = rgbOf(color);
    if (m_raster)
        m_raster->setColor(m_curveColor);
    else
        painterTarget().setCurveColor(color);
}

void PixelCanvas::polyline(const QPoint* points, int count)
{
    if (m_raster)
        m_raster->polyline(points, count);
    else
        painterTarget().polyline(points, count);
}

void PixelCanvas::endCurves()
{
    if (m_raster)
        m_raster.reset();
    else
        painterTarget().endCurves();
}

int PixelCanvas::curveBlockWidth() const
{
    // A few cache lines of every row; only the direct one-pixel lines may be split.
    return m_raster ? 64 : 0;
}

void PixelCanvas::setCurveColumns(int left, int right)
{
    if (!m_raster)
        return;
    // The logical columns become device columns clamped to the image. A new RasterLines limited to
    // them replaces the old one and is given the stored colour again.
    const int64_t deviceLeft = std::clamp<int64_t>(left + m_offsetX, 0, m_image.width());
    const int64_t deviceRight = std::clamp<int64_t>(right + m_offsetX, 0, m_image.width());
    const QRect columns(int(deviceLeft), 0, int(deviceRight - deviceLeft), m_image.height());
    m_raster = RasterLines::forImage(m_image, QPoint(int(m_offsetX), int(m_offsetY)), columns);
    m_raster->setColor(m_curveColor);
}

bool PixelCanvas::columnSpans(int left, int right, const ColumnSpan* spans, const QRgb* colors, int channels,
                              int64_t tallestStep)
{
    // Steps taller than the reach are cut first by the line drawing; those
    // the polylines draw.
    if (!m_raster || tallestStep > m_raster->stepReach())
        return false;
    // Spans are stored channel after channel, width entries each: channel c at column x is spans[c
    // * width + x - left].
    const int64_t width = int64_t(right) - left;
    const int64_t bottom = m_image.height() - 1;
    const int64_t step = m_stride / int64_t(sizeof(QRgb));
    m_columnStack.resize(size_t(std::max(channels, 0)));
    const int64_t from = std::max<int64_t>(left, -m_offsetX);
    const int64_t to = std::min<int64_t>(right, m_image.width() - m_offsetX);
    m_blockRuns.clear();
    // m_columnRuns holds prefix offsets: column x's runs run from m_blockRuns[m_columnRuns[x -
    // from]] up to m_columnRuns[x - from + 1]; columns with 2, 0 and 3 runs give {0, 2, 2, 5}.
    m_columnRuns.assign(size_t(std::max<int64_t>(to - from, 0)) + 1, 0);
    for (int64_t x = from; x < to; ++x) {
        for (int c = 0; c < channels; ++c) {
            // Cut to the image's rows, in device pixels.
            const ColumnSpan& span = spans[c * width + (x - left)];
            ColumnSpan& device = m_columnStack[size_t(c)];
            device = ColumnSpan{};
            if (!span.isEmpty())
                device = {int(std::max<int64_t>(span.top + m_offsetY, 0)),
                          int(std::min<int64_t>(span.bottom + m_offsetY, bottom))};
        }
        // The stacker's runs are copied into the block's list before the next column is stacked.
        const std::vector<VisibleRun>& runs = m_stacker.visibleRuns(m_columnStack.data(), channels);
        m_blockRuns.insert(m_blockRuns.end(), runs.begin(), runs.end());
        m_columnRuns[size_t(x - from) + 1] = m_blockRuns.size();
    }
    // Band after band of rows, so each cache line is written by all the
    // block's columns while it is near.
    constexpr int64_t band = 128;
    for (int64_t y0 = 0; y0 <= bottom; y0 += band) {
        // Runs are inclusive: a run from row 100 to 300 writes rows 100-127 in the first band,
        // 128-255 in the second and 256-300 in the third.
        const int64_t y1 = std::min(y0 + band - 1, bottom);
        for (int64_t x = from; x < to; ++x) {
            QRgb* column = reinterpret_cast<QRgb*>(m_bits) + x + m_offsetX;
            for (size_t r = m_columnRuns[size_t(x - from)]; r < m_columnRuns[size_t(x - from) + 1]; ++r) {
                const VisibleRun& run = m_blockRuns[r];
                const int64_t top = std::max<int64_t>(run.top, y0);
                const int64_t end = std::min<int64_t>(run.bottom, y1);
                if (top <= end)
                    writeColumn(column + top * step, step, end - top + 1, colors[run.channel]);
            }
        }
    }
    return true;
}

PainterTarget& PixelCanvas::painterTarget()
{
    // Made on first need and then kept. The painter shifts only by the window's left column; the
    // stored scroll and top go to the target.
    if (!m_painterTarget) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setWorldTransform(QTransform::fromTranslate(-m_windowLeft, 0));
        m_painterTarget = std::make_unique<PainterTarget>(*m_painter);
        m_painterTarget->setOrigin(m_painterScrollX, m_painterTop);
    }
    return *m_painterTarget;
}
