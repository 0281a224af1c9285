#pragma once
// The three drawing functions the screen, printing and the picture copy all
// share. Each draws one band whose top is the painter's y 0, at logical
// x = (sample * xZoom) >> 11, and only what falls in the painter's clip box.
// The caller sets the origin (translation) and the clip.

#include "platform/settings_types.h"

#include <cstdint>

class CBaseCalls;
class CGeneticCode;
class CTraces;
class DrawTarget;
class QPainter;
struct FontEntry;

// Curves are sent as polylines of at most this many points.
constexpr int maxPolylinePoints = 2048;

// The signal curves, one per channel, in a band `height` pixels tall; yZoom 32
// makes the trace's largest sample just fill it. Taller peaks are cut flat
// at the top.
void drawTraces(const CTraces& traces, QPainter& painter, const TraceColors& colors, int height, int32_t xZoom,
                int32_t yZoom, int penWidth);
void drawTraces(const CTraces& traces, DrawTarget& target, const TraceColors& colors, int height, int32_t xZoom,
                int32_t yZoom, int penWidth);

// The number of every `interval`-th base (counted from 1), centred over its
// peak, with a dot marking the peak at the bottom of the row.
void drawBaseNumbers(const CBaseCalls& calls, QPainter& painter, const FontEntry& font, int32_t xZoom,
                     int32_t interval);
void drawBaseNumbers(const CBaseCalls& calls, DrawTarget& target, const FontEntry& font, int32_t xZoom,
                     int32_t interval);

// How drawBases decorates the letter row.
struct BaseRowOptions {
    int64_t selectedBase = -1;
    bool drawSelection = false;
    bool quality = false; // quality bars above the letters, in the same band
    TranslationMode translation = TranslationMode::None;
    const CGeneticCode* geneticCode = nullptr; // needed when translation is not None
};

// The base letters centred on their peaks, in their colours, with quality
// bars, amino-acid rows and the selected letter as the options ask.
void drawBases(const CBaseCalls& calls, QPainter& painter, const TraceColors& colors, int32_t xZoom,
               const FontEntry& font, const BaseRowOptions& options);
void drawBases(const CBaseCalls& calls, DrawTarget& target, const TraceColors& colors, int32_t xZoom,
               const FontEntry& font, const BaseRowOptions& options);
