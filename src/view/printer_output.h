#pragma once
// A printout on a Qt printer: the pages the print dialog's range asks for,
// limited to the pages the printout has.

#include "print_job.h"

class QPrinter;

struct PageSpan {
    int32_t first = 1;
    int32_t last = 1;
};

// All pages, or the dialog's "from ... to" clamped to 1 ... pageCount.
PageSpan printedPages(const QPrinter& printer, int32_t pageCount);

// Measures the printout for this printer and prints the chosen pages;
// false when the printer could not be opened or refused a page.
bool printOnPrinter(QPrinter& printer, const PrintJob& job);
