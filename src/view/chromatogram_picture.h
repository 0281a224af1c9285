#pragma once
// "Copy Chromatogram...": the visible part of a view drawn as a picture at
// its own scales, pen width and with or without base numbers.

#include "view_state.h"

#include <QImage>

struct TraceRecord;

struct PictureOptions {
    int32_t xScale = 100; // per cent of the view's horizontal scale; 0 means 100
    int32_t yScale = 100; // per cent: sizes the fonts and the picture height
    int penWidth = 3;
    bool numbers = true;
};

// The picture's horizontal scale: pixels per sample x 2048.
int32_t pictureXZoom(const ViewState& state, int32_t xScale);

// The picture, white behind the drawing; a null image when the scales leave
// nothing to draw or the picture cannot be made.
QImage chromatogramPicture(const TraceRecord& doc, const ViewState& state, const DisplayLook& look,
                           const PictureOptions& options);
