#pragma once
// Knob position <-> zoom value of the two zoom sliders, in integers with
// truncation toward zero. `track` is the track length L (0 ... L).

#include <cstdint>

// X: 0 at the left end (whole trace); the first third of the track spans
// 409 ... 2047 (about 0.2 to 1 pixel per sample), the rest 2048 ... 10240.
int32_t xZoomAtKnob(int32_t knob, int32_t track);
// The knob position of an X zoom; not clamped to the track.
int32_t xKnobAtZoom(int32_t zoom, int32_t track);

// Y: e = ((L - knob) x range) / L; zoom = e^2 / (scaleBase / 32) + 32, so
// the bottom gives 32 (largest sample fills the area) and the top, with the
// frame's 332 and 512, gives 6921. A track of no length gives 32.
int32_t yZoomAtKnob(int32_t knob, int32_t track, int32_t range, int32_t scaleBase);
// The knob position of a Y zoom, clamped to the track; zooms below 32 sit at
// the bottom.
int32_t yKnobAtZoom(int32_t zoom, int32_t track, int32_t range, int32_t scaleBase);
