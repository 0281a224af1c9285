#include "view_painter.h"

#include "analysis/genetic_code_list.h"
#include "clip_box.h"
#include "draw_colors.h"
#include "font_family.h"
#include "formats/trace_record.h"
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

// Puts logical y 0 at window row `top` and logical x = sample * xZoom >> 11
// at its window column.
void setBandOrigin(QPainter& painter, const QTransform& toDevice, int64_t scrollX, int top)
{
    painter.setWorldTransform(QTransform::fromTranslate(double(-scrollX), top) * toDevice);
}

void shadeTrims(QPainter& painter, const TraceRecord& doc, int32_t xZoom)
{
    const ClipBox clip = clipBox(painter);
    const QColor shade = qColor(trimShadeColor);
    const int height = clip.bottom - clip.top;
    if (doc.leftTrim > 0) {
        const int64_t x = sampleToX(doc.leftTrim, xZoom);
        if (x > clip.left)
            painter.fillRect(QRect(0, clip.top, clampCoordinate(x), height), shade);
    }
    if (doc.rightTrim >= 0) {
        const int64_t x = sampleToX(doc.rightTrim, xZoom);
        if (x < clip.right)
            painter.fillRect(QRect(clampCoordinate(x), clip.top, clampCoordinate(clip.right - x), height), shade);
    }
}

void drawCaret(QPainter& painter, const ViewState& state, int top, int height)
{
    const int64_t x = sampleToX(state.caretSample, state.xZoom);
    const int width = (state.xZoom >> 11) + (state.xZoom < 2048 ? 1 : 0);
    painter.fillRect(QRect(clampCoordinate(x), top, width, height), qColor(caretColor));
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
    const ClipBox area = clipBox(painter);
    if (area.isEmpty())
        return;
    painter.fillRect(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top), windowColor());

    const QTransform toDevice = painter.worldTransform();
    const int32_t xZoom = std::max(state.xZoom, 1);
    const int64_t scrollX = sampleToX(state.scrollPos, xZoom);
    painter.save();
    if (state.rawMode) {
        setBandOrigin(painter, toDevice, scrollX, 0);
        drawTraces(doc.rawTraces, painter, look.colors, state.clientHeight, xZoom, state.yZoom, 1);
        painter.restore();
        return;
    }

    setBandOrigin(painter, toDevice, scrollX, 0);
    shadeTrims(painter, doc, xZoom);

    const BandLayout layout = screenLayout(doc, state, look);
    const FontEntry& font = displayFontFamily(look.font).entry(screenFontSize);
    int y = 0;
    if (layout.originalShown) {
        drawBases(doc.original, painter, look.colors, xZoom, courierFamily().entry(screenOriginalFontSize), {});
        y = layout.originalHeight;
    }
    setBandOrigin(painter, toDevice, scrollX, y);
    drawBaseNumbers(doc.edited, painter, font, xZoom, xZoom <= 819 ? 50 : 10);
    y += layout.lineHeight;

    setBandOrigin(painter, toDevice, scrollX, y);
    BaseRowOptions row;
    row.selectedBase = state.selectedBase;
    row.drawSelection = state.selectedBase >= 0;
    row.quality = layout.qualityShown;
    row.translation = state.translationMode;
    row.geneticCode = &applicationGeneticCodes().code(doc.geneticCode);
    drawBases(doc.edited, painter, look.colors, xZoom, font, row);

    if (state.caretSample >= 0)
        drawCaret(painter, state, layout.qualityHeight, layout.lineHeight);

    setBandOrigin(painter, toDevice, scrollX, layout.traceTop);
    drawTraces(doc.traces, painter, look.colors, layout.traceHeight, xZoom, state.yZoom, 1);
    painter.restore();
}

QImage offscreenImage(const QRect& clip, const TraceRecord& doc, const ViewState& state, const DisplayLook& look,
                      qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The image always starts at window row 0, so band positions need no shift.
    const QSize size(int(std::ceil(clip.width() * ratio)), int(std::ceil((clip.bottom() + 1) * ratio)));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    QPainter offscreen(&image);
    offscreen.setWorldTransform(QTransform::fromTranslate(-clip.left(), 0));
    paintTraceBands(offscreen, doc, state, look);
    return image;
}

void paintView(QPainter& painter, const QRect& area, const TraceRecord& doc, const ViewState& state,
               const DisplayLook& look, qreal devicePixelRatio)
{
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
