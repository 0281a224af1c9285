#pragma once
// Where the drawing functions draw: a painter (printing, the picture copy,
// vector output, high-density screens) or the pixels of the screen's own
// off-screen image, written directly. Both take the same calls in the same
// order and, on the screen's image, give the same pixels.

#include "clip_box.h"
#include "platform/settings_types.h"

#include <QByteArrayView>
#include <QPoint>
#include <QRgb>
#include <QTransform>
#include <cstdint>
#include <optional>

#include "raster_lines.h"

class QPainter;
struct ColumnSpan;
struct FontEntry;

// The opaque pixel of a colour.
constexpr QRgb rgbOf(ColorRef color)
{
    return 0xff000000u | (QRgb(redOf(color)) << 16) | (QRgb(greenOf(color)) << 8) | blueOf(color);
}

class DrawTarget {
public:
    virtual ~DrawTarget() = default;

    // Logical x 0 goes to window column -scrollX and logical y 0 to window row top.
    virtual void setOrigin(int64_t scrollX, int top) = 0;
    // The area still to draw, in logical coordinates.
    virtual ClipBox clip() const = 0;
    // Solid, opaque colours only.
    virtual void fill(int x, int y, int width, int height, QRgb color) = 0;
    // Single-byte text by the top-left corner of its cell, transparent background.
    virtual void text(const FontEntry& font, int x, int top, QByteArrayView bytes, QRgb color) = 0;

    // Curves: between beginCurves and endCurves, polylines in the pen of setCurveColor.
    virtual void beginCurves(int penWidth) = 0;
    virtual void setCurveColor(ColorRef color) = 0;
    virtual void polyline(const QPoint* points, int count) = 0;
    virtual void endCurves() = 0;
    // Curves drawn in blocks of this many columns (0: all at once), each
    // block's polylines cut to the columns of setCurveColumns: a split that
    // changes no pixel on targets that draw one-pixel lines.
    virtual int curveBlockWidth() const { return 0; }
    virtual void setCurveColumns(int /*left*/, int /*right*/) {}
    // Within a block, curves given as one span per column per channel
    // (channel c's column x at spans[c * (right - left) + x - left]), drawn
    // in channel order in the pens' colours; `tallestStep` is the tallest
    // step between neighbouring columns in them. False, with nothing drawn,
    // when the target cannot draw them as exactly the polylines' pixels.
    virtual bool columnSpans(int /*left*/, int /*right*/, const ColumnSpan* /*spans*/, const QRgb* /*colors*/,
                             int /*channels*/, int64_t /*tallestStep*/)
    {
        return false;
    }
};

// Draws through a painter whose transform, when the target is made, maps
// window coordinates to its device; the painter's state is left as found.
class PainterTarget : public DrawTarget {
public:
    explicit PainterTarget(QPainter& painter);
    ~PainterTarget() override;
    PainterTarget(const PainterTarget&) = delete;
    PainterTarget& operator=(const PainterTarget&) = delete;

    void setOrigin(int64_t scrollX, int top) override;
    ClipBox clip() const override;
    void fill(int x, int y, int width, int height, QRgb color) override;
    void text(const FontEntry& font, int x, int top, QByteArrayView bytes, QRgb color) override;
    void beginCurves(int penWidth) override;
    void setCurveColor(ColorRef color) override;
    void polyline(const QPoint* points, int count) override;
    void endCurves() override;

private:
    QPainter& m_painter;
    QTransform m_toDevice;
    int m_penWidth = 1;
    std::optional<RasterLines> m_raster;
    std::optional<QRgb> m_textColor;
    const FontEntry* m_font = nullptr;
};
