/*
 * Paints the chromatogram window from a TraceRecord, a ViewState and a DisplayLook. paintView
 * renders the damaged area into an offscreen image and draws it in one step, while paintViewDirect
 * paints straight through the caller's painter under a clip; both first pass through traceArea,
 * which shows the start panel for an empty record. The shared paintTraceBands fills the
 * background, shifts the origin left by the scroll offset and then draws trims, the original row,
 * base numbers, letters, caret and curves, moving the origin down band by band.
 */
#include "view_painter.h"

#include "analysis/genetic_code_list.h"
#include "clip_box.h"
#include "draw_target.h"
#include "draw_colors.h"
#include "font_family.h"
#include "formats/trace_record.h"
#include "peak_move_area.h"
#include "pixel_canvas.h"
#include "start_panel.h"
#include "system_colors.h"
#include "trace_drawing.h"
#include "view_layout.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

void shadeTrims(DrawTarget& target, const TraceRecord& doc, int32_t xZoom)
{
    const ClipBox clip = target.clip();
    const QRgb shade = rgbOf(trimShadeColor);
    const int height = clip.bottom - clip.top;
    // Coordinates here are logical, the scroll already in the origin: the left trim shades from 0
    // to the trim's x, the right trim from its x to the clip's right edge, and a rightTrim below 0
    // shades nothing.
    if (doc.leftTrim > 0) {
        const int64_t x = sampleToX(doc.leftTrim, xZoom);
        if (x > clip.left)
            target.fill(0, clip.top, clampCoordinate(x), height, shade);
    }
    if (doc.rightTrim >= 0) {
        const int64_t x = sampleToX(doc.rightTrim, xZoom);
        if (x < clip.right)
            target.fill(clampCoordinate(x), clip.top, clampCoordinate(clip.right - x), height, shade);
    }
}

void drawCaret(DrawTarget& target, const ViewState& state, int top, int height)
{
    const int64_t x = sampleToX(state.caretSample, state.xZoom);
    // One pixel per whole sample width, at least one: xZoom 6144 gives 3 pixels, xZoom 1024 gives
    // 0 + 1.
    const int width = (state.xZoom >> 11) + (state.xZoom < 2048 ? 1 : 0);
    target.fill(clampCoordinate(x), top, width, height, rgbOf(caretColor));
}

// The steps of the paint, onto a target whose origin starts at the window's
// top-left corner and whose clip box is the area to paint.
void paintTraceBands(DrawTarget& target, const TraceRecord& doc, const ViewState& state, const DisplayLook& look)
{
    const ClipBox area = target.clip();
    if (area.isEmpty())
        return;
    target.fill(area.left, area.top, area.right - area.left, area.bottom - area.top, windowColor().rgb());

    const int32_t xZoom = std::max(state.xZoom, 1);
    const int64_t scrollX = sampleToX(state.scrollPos, xZoom);
    target.setOrigin(scrollX, 0);
    // Raw mode draws only the raw curves over the full client height, with no trims, letters or
    // caret.
    if (state.rawMode) {
        drawTraces(doc.rawTraces, target, look.colors, state.clientHeight, xZoom, state.yZoom, 1);
        return;
    }
    shadeTrims(target, doc, xZoom);

    const BandLayout layout = screenLayout(doc, state, look);
    const FontEntry& font = displayFontFamily(look.font).entry(screenFontSize);
    int y = 0;
    if (layout.originalShown) {
        drawBases(doc.original, target, look.colors, xZoom, courierFamily().entry(screenOriginalFontSize), {});
        y = layout.originalHeight;
    }
    target.setOrigin(scrollX, y);
    drawBaseNumbers(doc.edited, target, font, xZoom, baseNumberInterval(xZoom));
    y += layout.lineHeight;

    target.setOrigin(scrollX, y);
    BaseRowOptions row;
    row.selectedBase = state.selectedBase;
    row.drawSelection = state.selectedBase >= 0;
    row.quality = layout.qualityShown;
    row.translation = state.translationMode;
    row.geneticCode = &applicationGeneticCodes().code(doc.geneticCode);
    drawBases(doc.edited, target, look.colors, xZoom, font, row);

    // Drawn after the letters so it lies on top of them; its top skips the quality bars within the
    // letter band's origin.
    if (state.caretSample >= 0)
        drawCaret(target, state, layout.qualityHeight, layout.lineHeight);

    target.setOrigin(scrollX, layout.traceTop);
    drawTraces(doc.traces, target, look.colors, layout.traceHeight, xZoom, state.yZoom, 1);
}

// The part of area inside the window that shows the trace; empty when there
// is nothing to paint. An empty document gets the start panel instead.
QRect traceArea(QPainter& painter, const QRect& area, const TraceRecord& doc, const ViewState& state)
{
    if (doc.isEmpty()) {
        drawStartPanel(painter, QSize(state.clientWidth, state.clientHeight));
        return {};
    }
    return area.intersected(QRect(0, 0, state.clientWidth, state.clientHeight));
}
} // namespace

void paintTraceBands(QPainter& painter, const TraceRecord& doc, const ViewState& state, const DisplayLook& look)
{
    PainterTarget target(painter);
    paintTraceBands(target, doc, state, look);
}

QImage offscreenImage(const QRect& clip, const TraceRecord& doc, const ViewState& state, const DisplayLook& look,
                      qreal devicePixelRatio)
{
    // A ratio of 0 or below is taken as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The image always starts at window row 0, so band positions need no shift.
    const QSize size(int(std::ceil(clip.width() * ratio)), int(std::ceil((clip.bottom() + 1) * ratio)));
    QImage image(size, QImage::Format_RGB32);
    // A null image, when it cannot be allocated, is returned as is and paintView then draws
    // nothing.
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    // The pixel canvas is used only at ratio 1 and when it can hold the scroll offset; otherwise a
    // QPainter shifted left by the clip's left edge draws the same bands.
    if (ratio == 1.0 && PixelCanvas::holds(sampleToX(state.scrollPos, std::max(state.xZoom, 1)))) {
        PixelCanvas canvas(image, clip.left());
        paintTraceBands(canvas, doc, state, look);
        return image;
    }
    QPainter offscreen(&image);
    offscreen.setWorldTransform(QTransform::fromTranslate(-clip.left(), 0));
    paintTraceBands(offscreen, doc, state, look);
    return image;
}

void paintView(QPainter& painter, const QRect& area, const TraceRecord& doc, const ViewState& state,
               const DisplayLook& look, qreal devicePixelRatio)
{
    // An empty clip covers both an empty document, already shown as the start panel, and an area
    // outside the client rectangle.
    const QRect clip = traceArea(painter, area, doc, state);
    if (clip.isEmpty())
        return;
    const QImage image = offscreenImage(clip, doc, state, look, devicePixelRatio);
    if (!image.isNull())
        painter.drawImage(clip.left(), 0, image);
}

void paintViewDirect(QPainter& painter, const QRect& area, const TraceRecord& doc, const ViewState& state,
                     const DisplayLook& look)
{
    const QRect clip = traceArea(painter, area, doc, state);
    if (clip.isEmpty())
        return;
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    paintTraceBands(painter, doc, state, look);
    painter.restore();
}
