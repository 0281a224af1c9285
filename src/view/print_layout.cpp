/*
 * Turns page measurements, print options, the document's trims and the view's zoom into a
 * PrintLayout, then answers page and strip questions from that layout alone. computePrintLayout
 * runs four steps in a fixed order. placeOnPage sets margins, row height and rows per page.
 * chooseStretch picks the samples to print. chooseScales picks the zooms, and a fit needs
 * rowsPerPage and stripWidth already set. cutIntoStrips splits the scaled width into strips and
 * pages. Zooms are fixed point: 2048 is one printer pixel per sample, and 100 percent Y gives 32.
 */
#include "print_layout.h"

#include "formats/trace_record.h"
#include "platform/settings.h"

#include <algorithm>

// Copies the saved print settings one for one; largeMargin and printCutoffs are the wide-margin
// and trim switches under their settings names.
PrintOptions printOptionsFromSettings()
{
    PrintOptions options;
    options.windowZoom = settings::printWindowZoom;
    options.xZoomPercent = settings::printXZoom;
    options.yZoomPercent = settings::printYZoom;
    options.fit = settings::printFit;
    options.bold = settings::printBold;
    options.wideMargins = settings::largeMargin;
    options.useTrims = settings::printCutoffs;
    return options;
}

namespace {

// A zoom of at least 1 keeps the division by printXZoom in stripStartSample defined, and the upper
// bound keeps a very large fit within int32.
int32_t clampZoom(int64_t zoom)
{
    return int32_t(std::clamp<int64_t>(zoom, 1, INT32_MAX));
}

void placeOnPage(PrintLayout& layout, const PrintMetrics& m, const PrintOptions& options)
{
    layout.dpiX = m.dpiX;
    layout.dpiY = m.dpiY;
    // At 600 dpi this is 4 printer pixels.
    layout.f = m.dpiX / 150;
    layout.headerTop = m.dpiX / 5;
    layout.headerHeight = m.headerHeight;
    layout.pageHeight = m.pageHeight;
    // At 600 dpi on a 6600-pixel page: 6600 - 18 = 6582, or 6582 - 37 = 6545 with wide margins.
    layout.pageBottom = m.pageHeight - m.dpiY / 32 - (options.wideMargins ? m.dpiY / 16 : 0);
    // At 600 dpi, 150 pixels with wide margins and 37 without.
    layout.marginX = options.wideMargins ? m.dpiX / 4 : m.dpiX / 16;
    layout.printWidth = m.pageWidth - 2 * layout.marginX;
    // A page too narrow for its margins would leave nothing to advance by.
    layout.stripWidth = std::max(1, layout.printWidth - 2 * layout.f);
    // About 1.18 inch of curves, computed in 64 bits; at 600 dpi, 600 * 1181 / 1000 = 708.
    layout.traceHeight = int(int64_t(m.dpiY) * 1181 / 1000);
    layout.rowLineHeight = m.rowLineHeight;
    layout.originalBandHeight = m.originalBandHeight;
    layout.letterBand = m.letterBand;
    const int t = m.rowLineHeight;
    // A row stacks the original band, a line of text, the letter band, a fifth of a line, two f of
    // spacing and the curves.
    layout.rowHeight = m.originalBandHeight + t + m.letterBand + t / 5 + 2 * layout.f + layout.traceHeight;
    // The space below the header divided by a row plus its f gap; e.g. (6582 - (4 + 100)) / (1000
    // + 4) = 6. At least 1, so an oversized row still prints one per page and the page count below
    // never divides by zero.
    layout.rowsPerPage =
        std::max(1, (layout.pageBottom - (layout.f + m.headerHeight)) / (layout.rowHeight + layout.f));
}

void chooseStretch(PrintLayout& layout, const PrintOptions& options, const TraceRecord& doc)
{
    // -1 marks "not set"; a negative right trim leaves it set that way too, so both fall to the
    // document's end.
    layout.printFirst = 0;
    layout.printLast = -1;
    if (options.useTrims) {
        layout.printFirst = std::max(0, doc.leftTrim);
        layout.printLast = doc.rightTrim;
    }
    if (layout.printLast < 0)
        layout.printLast = doc.traces.pointCount;
}

void chooseScales(PrintLayout& layout, const PrintOptions& options, const ViewState& state, int64_t span)
{
    const int64_t dpiX = layout.dpiX;
    int64_t xZoom = 0;
    if (options.windowZoom) {
        // The view's zoom counts 1/150-inch screen pixels, so it is scaled by dpiX / 150, with the
        // product first rounded down to a multiple of 2048. E.g. 2048 at 600 dpi gives 2048 * 600
        // / 150 = 8192, which is four printer pixels per sample.
        xZoom = ((int64_t(state.xZoom) * dpiX) & ~int64_t(2047)) / 150;
        layout.printYZoom = state.yZoom;
        layout.autoYZoom = state.autoYZoom;
    } else {
        // 100 percent at 600 dpi gives (600 * 2048) / 150 = 8192, i.e. one sample per 1/150 inch.
        xZoom = ((int64_t(options.xZoomPercent) * dpiX / 100) * 2048) / 150;
        layout.printYZoom = int32_t(int64_t(options.yZoomPercent) * 32 / 100);
    }
    // Fitting an empty stretch would divide by zero; it prints no strips anyway.
    if (options.fit && span > 0)
        xZoom = int64_t(layout.rowsPerPage) * layout.stripWidth * 2048 / span;
    // With fit, 6 rows of 4700-pixel strips over 10000 samples give 6 * 4700 * 2048 / 10000 =
    // 5775, about 2.8 pixels per sample.
    layout.printXZoom = clampZoom(xZoom);
}

void cutIntoStrips(PrintLayout& layout, int64_t span)
{
    // Printed width in printer pixels; a negative span, where the trims cross, gives 0.
    const int64_t width = std::max<int64_t>(0, int64_t(layout.printXZoom) * span / 2048);
    // Rounded up: 28200 pixels in 4700-pixel strips make 6 strips, and 28201 pixels make 7.
    const int64_t strips = (width + layout.stripWidth - 1) / layout.stripWidth;
    layout.stripCount = int32_t(std::min<int64_t>(strips, INT32_MAX));
    // With nothing to print the page still shows its header and an empty frame.
    layout.pageCount = std::max(1, int32_t((int64_t(layout.stripCount) + layout.rowsPerPage - 1) / layout.rowsPerPage));
}

} // namespace

PrintLayout computePrintLayout(const PrintMetrics& metrics, const PrintOptions& options, const TraceRecord& doc,
                               const ViewState& state)
{
    PrintLayout layout;
    placeOnPage(layout, metrics, options);
    chooseStretch(layout, options, doc);
    // Zero or negative when the document is empty or the trims cross; the two later steps allow
    // for both.
    const int64_t span = int64_t(layout.printLast) - layout.printFirst;
    chooseScales(layout, options, state, span);
    cutIntoStrips(layout, span);
    return layout;
}

StripRange pageStrips(const PrintLayout& layout, int32_t page)
{
    // With 6 rows per page, page 2 covers strips 6 up to 12, cut short at stripCount.
    const int64_t first = int64_t(layout.rowsPerPage) * (page - 1);
    const int64_t end = std::min<int64_t>(layout.stripCount, int64_t(layout.rowsPerPage) * page);
    // A page before 1 or past the last strip gets the empty range {0, 0}.
    if (page < 1 || first >= end)
        return {};
    return {int32_t(first), int32_t(end)};
}

int64_t stripOriginX(const PrintLayout& layout, int64_t strip)
{
    // Shifts the picture so sample printFirst falls on the left margin in strip 0, and each later
    // strip sits one stripWidth further left; >> 11 divides by 2048.
    return layout.marginX - ((int64_t(layout.printFirst) * layout.printXZoom) >> 11) - strip * layout.stripWidth;
}

int64_t stripStartSample(const PrintLayout& layout, int64_t strip)
{
    // The inverse of stripOriginX: with printFirst 100, stripWidth 4700 and zoom 8192, strip 1
    // starts at 100 + 4700 * 2048 / 8192 = 1275.
    return layout.printFirst + strip * layout.stripWidth * 2048 / layout.printXZoom;
}

int32_t stripYZoom(const PrintLayout& layout, const CTraces& traces, int64_t strip)
{
    if (!layout.autoYZoom)
        return layout.printYZoom;
    // Both ends are held to int32 with last never below first, so the count passed to maxInRange
    // is never negative.
    const int64_t first = std::clamp<int64_t>(stripStartSample(layout, strip), 0, INT32_MAX);
    const int64_t last = std::clamp<int64_t>(stripStartSample(layout, strip + 1), first, INT32_MAX);
    const int32_t largest = traces.maxInRange(int32_t(first), int32_t(last - first));
    // Scales so the strip's tallest sample reaches the height maxValue would at 32: maxValue 2000
    // with a peak of 500 gives 128.
    return int32_t(int64_t(traces.maxValue) * 32 / largest);
}

int32_t printNumberInterval(const PrintLayout& layout)
{
    // 300 samples at zoom 8192 take 1200 pixels, two inches at 600 dpi, so the numbers come every
    // 10.
    return int64_t(layout.printXZoom) * 300 / 2048 < layout.dpiX ? 50 : 10;
}

QRect rowsFrame(const PrintLayout& layout, int y0, int rows)
{
    // Each row takes rowHeight plus one pixel; the frame starts one pixel above and left of the
    // rows, is two pixels wider than the print width, and leaves out the last f gap.
    const int h = y0 + rows * (layout.rowHeight + 1);
    return QRect(layout.marginX - 1, y0 - 1, layout.printWidth + 2, h - y0 - layout.f + 1);
}
