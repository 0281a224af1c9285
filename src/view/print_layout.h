#pragma once
// Where a printout puts things: margins, rows, scales, strips and pages, in
// printer pixels, from the page size, the fonts' line heights and the print
// options. Pure integer arithmetic so tests can check it without a printer.

#include "view_state.h"

#include <QRect>
#include <cstdint>

class CTraces;
struct TraceRecord;

// The program's own print options ("Print Window Zoom", "Print X Zoom", ...).
struct PrintOptions {
    bool windowZoom = true;     // scales of the view: one screen pixel 1/150 inch
    int32_t xZoomPercent = 100; // "Set Zoom:" X: 100 prints one sample per 1/150 inch
    int32_t yZoomPercent = 100;
    bool fit = false; // the whole stretch on one page
    bool bold = false;
    bool wideMargins = false;
    bool useTrims = false; // print only between the trims
};

PrintOptions printOptionsFromSettings();

// What the layout needs measured from the device and the fonts.
struct PrintMetrics {
    int dpiX = 600;
    int dpiY = 600;
    int pageWidth = 0;    // printable width in printer pixels
    int pageHeight = 0;   // printable height in printer pixels
    int headerHeight = 0; // the page header measured for "Page 1 of 2"
    int rowLineHeight = 0;      // t: line height of the row font
    int originalBandHeight = 0; // o: 0 when the original row is not shown
    int letterBand = 0;         // b: letters, translation rows and quality bars
};

struct PrintLayout {
    int dpiX = 0;
    int dpiY = 0;
    int f = 0;          // 1/150 inch: curve pen width and spacing unit
    int headerTop = 0;  // the page header's top, dpiX/5
    int headerHeight = 0;
    int marginX = 0;
    int printWidth = 0;
    int pageBottom = 0;
    int pageHeight = 0;
    int stripWidth = 0; // trace each strip advances by; strips show printWidth
    int traceHeight = 0;
    int rowLineHeight = 0;
    int originalBandHeight = 0;
    int letterBand = 0;
    int rowHeight = 0;
    int rowsPerPage = 1;
    int32_t printXZoom = 1; // pixels per sample x 2048
    int32_t printYZoom = 32;
    int32_t printFirst = 0;
    int32_t printLast = 0;
    int32_t stripCount = 0;
    int32_t pageCount = 1;
    bool autoYZoom = false; // each strip's tallest peak fills its curves
};

PrintLayout computePrintLayout(const PrintMetrics& metrics, const PrintOptions& options, const TraceRecord& doc,
                               const ViewState& state);

// Strips [first, end) of page `page` (counted from 1).
struct StripRange {
    int32_t first = 0;
    int32_t end = 0;
};
StripRange pageStrips(const PrintLayout& layout, int32_t page);

// Logical x origin of strip i: its first sample lands on the left margin.
int64_t stripOriginX(const PrintLayout& layout, int64_t strip);
// First sample of strip i (strip stripCount gives the end of the last one).
int64_t stripStartSample(const PrintLayout& layout, int64_t strip);
// Vertical scale of strip i: the layout's, or with automatic zoom the one
// that makes the strip's tallest peak fill the curves.
int32_t stripYZoom(const PrintLayout& layout, const CTraces& traces, int64_t strip);
// Base numbers every 50 bases when 300 samples take less than an inch, else every 10.
int32_t printNumberInterval(const PrintLayout& layout);
// The frame around `rows` rows that start at y0.
QRect rowsFrame(const PrintLayout& layout, int y0, int rows);
