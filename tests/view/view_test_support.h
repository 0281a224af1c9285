#pragma once
// Small traces made in memory and pixel probes for the drawing tests.

#include "formats/trace_record.h"
#include "platform/settings_types.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <optional>
#include <vector>

// A trace with `count` bases at first, first + spacing, ...; every channel
// flat at `level`, `points` samples long; maxValue `maxValue`.
TraceRecord makeRecord(const QByteArray& bases, int first, int spacing, int points, int level = 10,
                       int maxValue = 1000);

// Default settings, except that a view opened in a test applies no trims,
// chooses no frame, fits no vertical zoom and shows one pixel per sample,
// so what a test sees depends only on what it does.
void plainViewSettings();

// An image of the given size filled with one colour.
QImage blankImage(int width, int height, const QColor& fill = Qt::white);

// Bounding box of the pixels in `area` that differ from `background`; empty when none.
QRect inkBounds(const QImage& image, const QRect& area, const QColor& background);

// Pixels in `area` of exactly this colour.
int countColor(const QImage& image, const QRect& area, const QColor& color);

// The ink in `area` that is farthest from the background; antialiased text
// reaches its own colour only there, so colour checks look at it.
std::optional<QColor> strongestInk(const QImage& image, const QRect& area, const QColor& background);

// True when `ink` lies on the blend from `background` towards `color`.
bool isShadeOf(const QColor& ink, const QColor& color, const QColor& background, int tolerance = 12);

QColor colorOf(ColorRef color);

// Bounding box of the pixels in `area` where two images differ.
QRect differingPixels(const QImage& a, const QImage& b, const QRect& area);
