// The printout's geometry at 600 dots per inch on a PDF writer: scales,
// margins, rows, strips and pages as the layout computes them, and the pages
// the PDF gets.
#include "view/font_family.h"
#include "view/page_header.h"
#include "view/print_job.h"
#include "view_test_support.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

constexpr int dpi = 600;

// An A4 page at 600 dpi with no margins of its own.
class PdfPage {
public:
    // buffer is declared before writer, so it exists when writer is built on it; it is opened for
    // writing before the writer writes anything.
    PdfPage() : writer(&buffer)
    {
        buffer.open(QIODevice::WriteOnly);
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    QBuffer buffer;
    QPdfWriter writer;
};

// Bundles a trace, a view state and print options; job() points at doc, so the job must not
// outlive this Printout, and layout() measures on a fresh A4 page at 600 dpi each time.
struct Printout {
    TraceRecord doc;
    ViewState state;
    PrintOptions options;

    PrintJob job() const { return {&doc, QStringLiteral("trace.ab1"), state, DisplayLook{}, options}; }
    PrintLayout layout() const
    {
        PdfPage page;
        return beginPrinting(job(), page.writer);
    }
};

// ACGT repeated points / 40 times gives points / 10 bases, 400 for 4000 samples; automatic Y zoom
// stays off unless a test turns it on.
Printout traceOf(int points)
{
    Printout p;
    p.doc = makeRecord(QByteArray("ACGT").repeated(points / 40), 5, 10, points, 300);
    p.state.autoYZoom = false;
    return p;
}

// Printer pixels between two neighbouring samples far from the start.
int64_t pixelsPerSample(const PrintLayout& layout)
{
    // Sample n sits at (n * printXZoom) >> 11 pixels, so at printXZoom 8192 samples 1000 and 1001
    // sit at 4000 and 4004, 4 pixels apart.
    return ((int64_t(1001) * layout.printXZoom) >> 11) - ((int64_t(1000) * layout.printXZoom) >> 11);
}

// Window zoom copies the view's X zoom (2048 gives 4 pixels, 4096 gives 8), set zoom scales 4
// pixels by the percentage, and in each case printXZoom is a multiple of 2048, a whole number of
// pixels per sample.
TEST(PrintLayout, SampleWidthFollowsWindowOrSetZoom)
{
    struct Case {
        bool windowZoom;
        int32_t viewXZoom;
        int32_t percent;
        int64_t pixels;
    };
    for (const Case c : {Case{true, 2048, 100, 4}, Case{true, 4096, 100, 8}, Case{false, 2048, 200, 8},
                         Case{false, 2048, 100, 4}, Case{false, 2048, 50, 2}}) {
        Printout p = traceOf(4000);
        p.state.xZoom = c.viewXZoom;
        p.options.windowZoom = c.windowZoom;
        p.options.xZoomPercent = c.percent;
        const PrintLayout layout = p.layout();
        EXPECT_EQ(pixelsPerSample(layout), c.pixels) << c.windowZoom << " " << c.viewXZoom << " " << c.percent;
        EXPECT_EQ(layout.printXZoom % 2048, 0);
    }
}

// At 600 dpi the margin is 600 / 16 = 37 pixels a side and a strip is 8 pixels narrower than the
// print width.
TEST(PrintLayout, PageMeasuresAtTheDeviceResolution)
{
    const PrintLayout layout = traceOf(4000).layout();
    const int width = QPageSize(QPageSize::A4).sizePixels(dpi).width();
    EXPECT_EQ(layout.dpiX, dpi);
    EXPECT_EQ(layout.f, 4);
    EXPECT_EQ(layout.marginX, dpi / 16);
    EXPECT_EQ(layout.printWidth, width - 2 * (dpi / 16));
    EXPECT_EQ(layout.stripWidth, layout.printWidth - 8);
    EXPECT_EQ(layout.traceHeight, 708); // 30 mm
    EXPECT_GT(layout.rowHeight, layout.traceHeight + 2 * layout.rowLineHeight);
    EXPECT_GE(layout.rowsPerPage, 2);
}

// Wide margins are 600 / 4 = 150 pixels, so the print width loses 2 * (150 - 37) = 226 pixels and
// the page bottom rises by 37.
TEST(PrintLayout, WideMarginsAreAQuarterInchAndFitFewerRows)
{
    Printout p = traceOf(4000);
    const PrintLayout narrow = p.layout();
    p.options.wideMargins = true;
    const PrintLayout wide = p.layout();
    EXPECT_EQ(wide.marginX, dpi / 4);
    EXPECT_EQ(wide.printWidth, narrow.printWidth + 2 * (dpi / 16) - 2 * (dpi / 4));
    EXPECT_EQ(wide.pageBottom, narrow.pageBottom - dpi / 16);
    // A page height where the lost sixteenth of an inch costs a row.
    PrintMetrics m{dpi, dpi, 4960, 0, narrow.headerHeight, narrow.rowLineHeight, 0, narrow.letterBand};
    // Sized so four rows fit with normal margins with only a few pixels spare, which the wide
    // margins' extra 37 pixels use up.
    m.pageHeight = dpi / 32 + narrow.f + narrow.headerHeight + 4 * (narrow.rowHeight + narrow.f) + 10;
    EXPECT_EQ(computePrintLayout(m, PrintOptions{}, p.doc, p.state).rowsPerPage, 4);
    PrintOptions wideOptions;
    wideOptions.wideMargins = true;
    EXPECT_EQ(computePrintLayout(m, wideOptions, p.doc, p.state).rowsPerPage, 3);
}

// Fit gives one page for 400, 4000 and 200000 samples in both zoom modes, its strips filling all
// rows or all but one.
TEST(PrintLayout, FitToOnePageWhateverTheLength)
{
    for (const int points : {400, 4000, 200000}) {
        Printout p = traceOf(points);
        p.options.fit = true;
        for (const bool windowZoom : {true, false}) {
            p.options.windowZoom = windowZoom;
            const PrintLayout layout = p.layout();
            EXPECT_EQ(layout.pageCount, 1) << points;
            EXPECT_LE(layout.stripCount, layout.rowsPerPage) << points;
            EXPECT_GE(layout.stripCount, layout.rowsPerPage - 1) << points;
        }
    }
}

TEST(PrintLayout, PageCountOfALongTraceAtOneHundredPercent)
{
    Printout p = traceOf(20000);
    p.options.windowZoom = false;
    const PrintLayout layout = p.layout();
    // 4 pixels a sample: 80000 pixels in strips of the A4 width - 2 * 37 - 8,
    // about 4876.
    EXPECT_EQ(layout.stripWidth, PdfPage().writer.width() - 2 * 37 - 8);
    EXPECT_EQ(layout.stripCount, 17);
    // Pages round up; strips count from 0, so the last page ends at strip 17 and page 2 starts at
    // strip rowsPerPage.
    EXPECT_EQ(layout.pageCount, (17 + layout.rowsPerPage - 1) / layout.rowsPerPage);
    EXPECT_EQ(pageStrips(layout, layout.pageCount).end, 17);
    EXPECT_EQ(pageStrips(layout, 2).first, layout.rowsPerPage);

    PdfPage pdf;
    QPainter painter(&pdf.writer);
    EXPECT_TRUE(printPages(painter, pdf.writer, p.job(), layout, 1, layout.pageCount, true));
    painter.end();
    const QByteArray bytes = pdf.buffer.data();
    // Every /Type /Pages also contains /Type /Page, so subtracting those leaves only the page
    // objects.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), layout.pageCount);
}

// With only a left trim the printout runs from 1200 to the end; strip 0 starts far enough left
// that sample 1200 lands on the margin, each later strip one strip width further left; without
// useTrims all of 0 to 4000 prints.
TEST(PrintLayout, UseTrimsPrintsBetweenThem)
{
    Printout p = traceOf(4000);
    p.doc.leftTrim = 1200;
    p.options.useTrims = true;
    PrintLayout layout = p.layout();
    EXPECT_EQ(layout.printFirst, 1200); // only a left trim: to the end
    EXPECT_EQ(layout.printLast, 4000);
    EXPECT_EQ(stripOriginX(layout, 0) + ((int64_t(1200) * layout.printXZoom) >> 11), layout.marginX);
    EXPECT_EQ(stripOriginX(layout, 1), stripOriginX(layout, 0) - layout.stripWidth);

    p.doc.rightTrim = 3000;
    EXPECT_EQ(p.layout().printLast, 3000);
    p.options.useTrims = false;
    layout = p.layout();
    EXPECT_EQ(layout.printFirst, 0);
    EXPECT_EQ(layout.printLast, 4000);
}

// Equal trims leave no strips yet one page, with or without fit; drawn on an A4 image at 600 dpi
// it shows the header and below it only an empty frame's flat outline from one pixel left of the
// margin.
TEST(PrintLayout, NothingBetweenTheTrimsPrintsOnePageWithAnEmptyFrame)
{
    Printout p = traceOf(4000);
    p.doc.leftTrim = 2000;
    p.doc.rightTrim = 2000;
    p.options.useTrims = true;
    for (const bool fit : {false, true}) {
        p.options.fit = fit;
        const PrintLayout layout = p.layout();
        EXPECT_EQ(layout.stripCount, 0);
        EXPECT_EQ(layout.pageCount, 1);
        EXPECT_EQ(pageStrips(layout, 1).end - pageStrips(layout, 1).first, 0);
    }
    const PrintLayout layout = p.layout();
    QImage page(4960, 7016, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        printPage(painter, p.job(), layout, 1);
    }
    const int headerBottom = layout.headerTop + printPageHeader(p.job(), layout, 1).height();
    EXPECT_FALSE(inkBounds(page, QRect(0, 0, 4960, headerBottom), Qt::white).isEmpty()); // the header
    const QRect below = inkBounds(page, QRect(0, headerBottom, 4960, 7016 - headerBottom), Qt::white);
    EXPECT_LE(below.height(), layout.f + 2); // only the frame's flat outline
    EXPECT_EQ(below.left(), layout.marginX - 1);
}

// Automatic zoom scales each strip to its own tallest peak: the strip holding 600 at sample 30000
// gets 32, strip 0, flat at 300, gets 64, and set zoom at 150 % gives strip 0 48.
TEST(PrintLayout, AutomaticZoomFitsEachStripsTallestPeak)
{
    Printout p = traceOf(40000);
    p.doc.traces.channels[0].samples[30000] = 600;
    p.doc.traces.maxValue = 600;
    p.state.autoYZoom = true;
    p.state.yZoom = 77;
    const PrintLayout layout = p.layout();
    const int64_t strip = (30000 * int64_t(layout.printXZoom) >> 11) / layout.stripWidth;
    EXPECT_EQ(stripYZoom(layout, p.doc.traces, strip), 32);
    EXPECT_EQ(stripYZoom(layout, p.doc.traces, 0), 64); // flat at 300 of 600
    p.options.windowZoom = false;
    p.options.yZoomPercent = 150;
    EXPECT_EQ(stripYZoom(p.layout(), p.doc.traces, 0), 48);
}

// 300 samples at printXZoom 4095 take 300 * 4095 >> 11 = 599 pixels, under an inch at 600 dpi, so
// numbers come every 50 bases; at 4096 they take 600 and come every 10.
TEST(PrintLayout, BaseNumbersEveryFiftyWhenThreeHundredSamplesTakeLessThanAnInch)
{
    PrintLayout layout;
    layout.dpiX = 600;
    layout.printXZoom = 4095; // 300 samples: 599 pixels
    EXPECT_EQ(printNumberInterval(layout), 50);
    layout.printXZoom = 4096;
    EXPECT_EQ(printNumberInterval(layout), 10);
}

// Items run file, comment when set, sample, lane with spacing to two decimals, base and scan
// counts, page; with lane -1 and spacing 0 the lane line is absent.
TEST(PageHeader, ItemsThatApplyInOrder)
{
    TraceRecord doc = makeRecord("ACGTA", 5, 10, 60);
    doc.sampleName = QStringLiteral("S1");
    doc.lane = 7;
    doc.spacing = 12.345f;
    EXPECT_EQ(pageHeaderItems(doc, QStringLiteral("a.ab1"), 3, 9),
              (QStringList{"File: a.ab1", "Sample: S1", "Lane: 7    Base spacing: 12.35", "5 bases in 60 scans",
                           "Page 3 of 9"}));
    doc.comment = QStringLiteral("c");
    doc.lane = -1;
    doc.spacing = 0;
    EXPECT_EQ(pageHeaderItems(doc, QStringLiteral("a.ab1"), 1, 1),
              (QStringList{"File: a.ab1", "Comment: c", "Sample: S1", "5 bases in 60 scans", "Page 1 of 1"}));
}

// The last argument, 10, is added to each column's widest item: widths 10, 20, 30 put the columns
// at 0, 20 and 50; five equal items take 3 columns, not 4, though both need two rows.
TEST(PageHeader, TableTakesTheFewestRowsOfAtMostFourColumns)
{
    struct Case {
        std::vector<int> widths;
        int width;
        int columns;
        int rows;
        std::vector<int> columnX;
    };
    const std::vector<Case> cases = {
        {{10, 20, 30}, 100, 3, 1, {0, 20, 50}},          // one row: 20 + 30 + 40 = 90
        {{10, 20, 30}, 80, 2, 2, {0, 40}},               // 2 columns: widest 30 and 20
        {{10, 10, 10, 10, 10, 10, 10, 10}, 1000, 4, 2, {0, 20, 40, 60}}, // never five columns
        {{10, 10, 10, 10, 10}, 1000, 3, 2, {0, 20, 40}},
        {{200, 10}, 100, 2, 2, {0, 210}},                // nothing fits: two columns, a row per item
    };
    for (const Case& c : cases) {
        const HeaderTable table = arrangeHeader(c.widths, c.width, 10);
        EXPECT_EQ(table.columns, c.columns) << c.width;
        EXPECT_EQ(table.rows, c.rows) << c.width;
        EXPECT_EQ(table.columnX, c.columnX) << c.width;
    }
}

// Four short items fit one header line of the Arial entry at dpi / 8; two 60-letter items make the
// header whole lines taller, and the frame's top edge moves down with it, checked at its left end
// and middle.
TEST(PageHeader, AHeaderOfMoreRowsMovesTheStripsDown)
{
    Printout p = traceOf(4000);
    p.doc.sampleName = QStringLiteral("short");
    const PrintLayout oneRow = p.layout();
    const int line = arialFamily().entry(dpi / 8).lineHeight;
    ASSERT_EQ(oneRow.headerHeight, line); // four short items side by side
    p.doc.comment = QString(60, QLatin1Char('W'));
    p.doc.sampleName = QString(60, QLatin1Char('W'));
    const PrintLayout tall = p.layout();
    EXPECT_GT(tall.headerHeight, oneRow.headerHeight);
    EXPECT_EQ(tall.headerHeight % line, 0);

    QImage page(4960, 7016, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        printPage(painter, p.job(), tall, 1);
    }
    // The frame's top edge sits one pixel above the first row.
    const int y0 = tall.headerTop + tall.headerHeight + tall.f;
    const QRect frameEdge(tall.marginX - 1, y0 - 1, 1, 1);
    EXPECT_EQ(countColor(page, frameEdge, Qt::black), 1);
    EXPECT_EQ(countColor(page, QRect(tall.marginX + tall.printWidth / 2, y0 - 1, 1, 1), Qt::black), 1);
}

} // namespace
