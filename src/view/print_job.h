#pragma once
// Printing one document on a paged device (a printer or a PDF writer) at
// the device's resolution: begin printing measures the layout, print page
// draws one page of strips under its header.

#include "print_layout.h"
#include "view_state.h"

#include <QString>

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;
struct FontEntry;
struct PageHeader;
struct TraceRecord;

// Everything one printout is made from: the document, the state of the view
// that prints it and the options of the print dialog.
struct PrintJob {
    const TraceRecord* doc = nullptr;
    QString fileName; // without folder, for the header
    ViewState state;
    DisplayLook look;
    PrintOptions options;
};

// The fonts of a printout at the printer's vertical resolution.
struct PrintFonts {
    const FontEntry* header = nullptr;   // "Arial" at dpiY/8
    const FontEntry* row = nullptr;      // numbers, letters, translations at dpiY/10
    const FontEntry* original = nullptr; // the same family at 3/4 of that
};
PrintFonts printFonts(int dpiY, bool bold);

// The header of page `page` measured for the device's page width.
PageHeader printPageHeader(const PrintJob& job, const PrintLayout& layout, int32_t page);

// Measures the layout for this device: its resolution and printable size.
PrintLayout beginPrinting(const PrintJob& job, const QPaintDevice& device);

// Draws page `page` (counted from 1) on a painter open on the device the
// layout was measured for.
void printPage(QPainter& painter, const PrintJob& job, const PrintLayout& layout, int32_t page);

// Pages first ... last of the printout, each after a new page except the
// very first of the device when `onFreshPage` is set. False when the device
// refused a new page.
bool printPages(QPainter& painter, QPagedPaintDevice& device, const PrintJob& job, const PrintLayout& layout,
                int32_t first, int32_t last, bool onFreshPage);
