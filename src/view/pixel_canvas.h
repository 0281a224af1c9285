#pragma once
// The screen's off-screen image drawn without a painter: fills, curves and
// letters go straight into its pixels, which for the small areas a drag or a
// scroll repaints costs a fraction of setting a painter up. What the image
// shows is the same, pixel for pixel, as the painter would draw.

#include "draw_target.h"
#include "column_spans.h"
#include "glyph_masks.h"

#include <QImage>
#include <memory>
#include <vector>

class PixelCanvas : public DrawTarget {
public:
    // The image shows the window from column `windowLeft` and row 0; it is
    // 32-bit RGB with one device pixel per window pixel.
    PixelCanvas(QImage& image, int windowLeft);
    ~PixelCanvas() override;
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    // Whether a window scrolled this far (logical x of the first visible
    // sample) stays within the coordinates the canvas can hold.
    static bool holds(int64_t scrollX);

    void setOrigin(int64_t scrollX, int top) override;
    ClipBox clip() const override;
    void fill(int x, int y, int width, int height, QRgb color) override;
    void text(const FontEntry& font, int x, int top, QByteArrayView bytes, QRgb color) override;
    void beginCurves(int penWidth) override;
    void setCurveColor(ColorRef color) override;
    void polyline(const QPoint* points, int count) override;
    void endCurves() override;
    int curveBlockWidth() const override;
    void setCurveColumns(int left, int right) override;
    bool columnSpans(int left, int right, const ColumnSpan* spans, const QRgb* colors, int channels,
                     int64_t tallestStep) override;

private:
    QRgb* line(int64_t row) { return reinterpret_cast<QRgb*>(m_bits + row * m_stride); }
    void blit(const GlyphMask& mask, int64_t x, int64_t y, QRgb color);
    // For what only a painter can draw: wide pens and text it blends its own way.
    PainterTarget& painterTarget();

    QImage& m_image;
    uchar* m_bits;
    int64_t m_stride;
    int m_windowLeft;
    int64_t m_offsetX = 0; // logical to device
    int64_t m_offsetY = 0;
    const FontEntry* m_font = nullptr;
    GlyphMasks* m_masks = nullptr;
    std::optional<RasterLines> m_raster;
    SpanStacker m_stacker;
    std::vector<ColumnSpan> m_columnStack;
    std::vector<VisibleRun> m_blockRuns;
    std::vector<size_t> m_columnRuns;
    QRgb m_curveColor = 0;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterTarget> m_painterTarget;
    int64_t m_painterScrollX = 0;
    int m_painterTop = 0;
};
