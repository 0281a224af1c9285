/*
 * Prints a PrintJob on a Qt printer: beginPrinting measures the layout, printedPages narrows the
 * dialog's range to the pages there are, and printPages draws them inside one painter session.
 */
#include "printer_output.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

PageSpan printedPages(const QPrinter& printer, int32_t pageCount)
{
    const int32_t count = std::max<int32_t>(1, pageCount);
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return {1, count};
    const int32_t first = std::clamp<int32_t>(printer.fromPage(), 1, count);
    // With 5 pages, "from 3" with no end gives 3 to 5, and "from 7" gives 5 to 5.
    const int32_t last = std::clamp<int32_t>(printer.toPage() > 0 ? printer.toPage() : count, first, count);
    return {first, last};
}

bool printOnPrinter(QPrinter& printer, const PrintJob& job)
{
    const PrintLayout layout = beginPrinting(job, printer);
    const PageSpan pages = printedPages(printer, layout.pageCount);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool printed = printPages(painter, printer, job, layout, pages.first, pages.last, true);
    // The painter is ended even when a page failed, so the job is closed either way.
    return painter.end() && printed;
}
