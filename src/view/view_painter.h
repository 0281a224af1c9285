#pragma once
// Painting a chromatogram view: the one path the interactive view, the
// headless renderer and vector output share.

#include "view_state.h"

#include <QImage>
#include <QRect>

class QPainter;
struct TraceRecord;

// Paints the part `area` of the client area (window coordinates, the client's
// top-left corner at the painter's origin) the way the screen does: into an
// off-screen image as wide as the area and reaching from window y 0 to its
// bottom, then copied onto the painter in one step. An empty document shows
// the start panel. The image has devicePixelRatio device pixels per window
// pixel, so a high-density screen gets sharp curves and letters.
void paintView(QPainter& painter, const QRect& area, const TraceRecord& doc, const ViewState& state,
               const DisplayLook& look, qreal devicePixelRatio = 1.0);

// The off-screen image of the window area `clip` (inside the client area):
// as wide as clip, from window y 0 to its bottom, at the given pixel ratio.
// Null when it cannot be made.
QImage offscreenImage(const QRect& clip, const TraceRecord& doc, const ViewState& state, const DisplayLook& look,
                      qreal devicePixelRatio);

// The same picture drawn straight onto the painter, clipped to `area`; for
// devices that keep vector shapes (PDF).
void paintViewDirect(QPainter& painter, const QRect& area, const TraceRecord& doc, const ViewState& state,
                     const DisplayLook& look);

// Steps of the paint on a painter whose transform maps window coordinates to
// its device and whose clip box is the area to paint: background, trim
// shading, sequence bands, caret and curves (only curves in raw mode).
void paintTraceBands(QPainter& painter, const TraceRecord& doc, const ViewState& state, const DisplayLook& look);
