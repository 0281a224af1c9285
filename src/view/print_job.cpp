/*
 * Prints a trace document page by page. printFonts scales the header and row fonts to the device's
 * vertical resolution. measure collects the device's size and the band heights, and beginPrinting
 * turns these into a PrintLayout. printPage draws the header, then the page's strips one below
 * another: original bases, base numbers, edited bases and traces. Each band is placed by replacing
 * the painter's transform. A save and restore leave the painter as it was after each page.
 */
#include "print_job.h"

#include "analysis/genetic_code_list.h"
#include "font_family.h"
#include "formats/trace_record.h"
#include "page_header.h"
#include "trace_drawing.h"
#include "view_layout.h"

#include <QPagedPaintDevice>
#include <QPainter>

PrintFonts printFonts(int dpiY, bool bold)
{
    FontFamily& rowFamily = bold ? boldCourierFamily() : courierFamily();
    // With dpiY 600 the header font is size 75, the row font 60 and the original font 45.
    const int rowSize = dpiY / 10;
    return {&arialFamily().entry(dpiY / 8), &rowFamily.entry(rowSize), &rowFamily.entry(9 * rowSize / 12)};
}

namespace {

bool qualityShown(const PrintJob& job)
{
    return job.look.confidenceValues && job.doc->hasQuality;
}

PrintMetrics measure(const PrintJob& job, const QPaintDevice& device)
{
    PrintMetrics m;
    m.dpiX = device.logicalDpiX();
    m.dpiY = device.logicalDpiY();
    m.pageWidth = device.width();
    m.pageHeight = device.height();
    // f is a small spacing of one pixel per 150 dpi, 4 at 600.
    const int f = m.dpiX / 150;
    const PrintFonts fonts = printFonts(m.dpiY, job.options.bold);
    // Measured from the items for page 1 of 2, since the page count comes out of the layout that
    // these metrics feed.
    const QStringList items = pageHeaderItems(*job.doc, job.fileName, 1, 2);
    // A quarter or a sixteenth of an inch on each side; the header's columns are a fifth of an
    // inch apart.
    const int marginX = job.options.wideMargins ? m.dpiX / 4 : m.dpiX / 16;
    m.headerHeight = measurePageHeader(items, *fonts.header, m.pageWidth - 2 * marginX, m.dpiX / 5).height();
    const int t = fonts.row->lineHeight;
    m.rowLineHeight = t;
    if (job.state.showOriginal)
        m.originalBandHeight = courierFamily().entry(fonts.original->lineHeight - f).lineHeight;
    m.letterBand = letterBandHeight(t, job.state.translationMode, qualityShown(job));
    return m;
}

void moveOrigin(QPainter& painter, int64_t x, int y)
{
    // Sets the transform outright rather than adding to it, so each band is placed from the page's
    // corner.
    painter.setWorldTransform(QTransform::fromTranslate(double(x), y));
}

// One row: original sequence, numbers, letters and curves, its top at y.
// Returns the bottom of the curves.
int printStrip(QPainter& painter, const PrintJob& job, const PrintLayout& layout, const PrintFonts& fonts,
               int32_t strip, int y)
{
    const TraceRecord& doc = *job.doc;
    const int64_t xo = stripOriginX(layout, strip);
    const int32_t z = layout.printXZoom;
    const int t = layout.rowLineHeight;
    if (job.state.showOriginal) {
        moveOrigin(painter, xo, y);
        drawBases(doc.original, painter, job.look.colors, z, *fonts.original, {});
        // The next band starts f above the bottom of the original letters' line.
        y += fonts.original->lineHeight - layout.f;
    }
    moveOrigin(painter, xo, y);
    drawBaseNumbers(doc.edited, painter, *fonts.row, z, printNumberInterval(layout));
    y += t;
    BaseRowOptions row;
    row.quality = qualityShown(job);
    row.translation = job.state.translationMode;
    row.geneticCode = &applicationGeneticCodes().code(doc.geneticCode);
    moveOrigin(painter, xo, y);
    drawBases(doc.edited, painter, job.look.colors, z, *fonts.row, row);
    // A gap of a fifth of a row line lies between the letters and the curves, 12 with t = 60.
    y += layout.letterBand + t / 5;
    moveOrigin(painter, xo, y);
    drawTraces(doc.traces, painter, job.look.colors, layout.traceHeight, z, stripYZoom(layout, doc.traces, strip),
               layout.f);
    return y + layout.traceHeight;
}

} // namespace

PageHeader printPageHeader(const PrintJob& job, const PrintLayout& layout, int32_t page)
{
    const PrintFonts fonts = printFonts(layout.dpiY, job.options.bold);
    return measurePageHeader(pageHeaderItems(*job.doc, job.fileName, page, layout.pageCount), *fonts.header,
                             layout.printWidth, layout.dpiX / 5);
}

PrintLayout beginPrinting(const PrintJob& job, const QPaintDevice& device)
{
    return computePrintLayout(measure(job, device), job.options, *job.doc, job.state);
}

void printPage(QPainter& painter, const PrintJob& job, const PrintLayout& layout, int32_t page)
{
    const PrintFonts fonts = printFonts(layout.dpiY, job.options.bold);
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrush(Qt::NoBrush);
    painter.setClipRect(QRect(layout.marginX, layout.headerTop, layout.printWidth, layout.pageHeight));
    moveOrigin(painter, layout.marginX, layout.headerTop);
    const PageHeader header = printPageHeader(job, layout, page);
    drawPageHeader(painter, header, *fonts.header);
    // Strips start f below the header.
    const int y0 = layout.headerTop + header.height() + layout.f;

    const StripRange strips = pageStrips(layout, page);
    const QPen black(Qt::black, 1);
    int y = y0;
    for (int32_t i = strips.first; i < strips.end; ++i) {
        const int curvesBottom = printStrip(painter, job, layout, fonts, i, y);
        if (i + 1 < strips.end) {
            // The transform is reset so the separator is drawn in page coordinates, f below the
            // curves and only between strips.
            painter.resetTransform();
            painter.setPen(black);
            const int lineY = curvesBottom + layout.f;
            painter.drawLine(layout.marginX, lineY, layout.marginX + layout.printWidth, lineY);
        }
        // Strips are spaced rowHeight + 1 apart from their tops, wherever their curves ended.
        y += layout.rowHeight + 1;
    }
    // Clipping is turned off so the frame around the rows is drawn whole.
    painter.setClipping(false);
    painter.resetTransform();
    painter.setPen(black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rowsFrame(layout, y0, strips.end - strips.first).normalized());
    painter.restore();
}

bool printPages(QPainter& painter, QPagedPaintDevice& device, const PrintJob& job, const PrintLayout& layout,
                int32_t first, int32_t last, bool onFreshPage)
{
    for (int32_t page = first; page <= last; ++page) {
        // The check short-circuits, so newPage isn't called for a first page that is already
        // fresh. A refusal stops the loop, and the pages drawn so far stay on the device.
        if (!(onFreshPage && page == first) && !device.newPage())
            return false;
        printPage(painter, job, layout, page);
    }
    return true;
}
