#include "slider_zoom.h"

#include <algorithm>
#include <cmath>

int32_t xZoomAtKnob(int32_t knob, int32_t track)
{
    if (knob <= 0)
        return 0;
    const int64_t third = track / 3;
    if (knob < third)
        return int32_t(int64_t(knob) * 1638 / third + 409);
    // track > third here, since 0 < knob <= track.
    return int32_t((int64_t(knob) - third) * 8192 / (track - third) + 2048);
}

int32_t xKnobAtZoom(int32_t zoom, int32_t track)
{
    if (zoom == 0)
        return 0;
    const int64_t third = track / 3;
    if (zoom < 2048)
        return int32_t(third * (int64_t(zoom) - 409) / 1638);
    return int32_t(third + (int64_t(zoom) - 2048) * (track - third) / 8192);
}

namespace {
// The divisor of e^2; kept at 1 or more so a small scaleBase cannot divide by zero.
int64_t squareDivisor(int32_t scaleBase)
{
    return std::max<int64_t>(scaleBase / 32, 1);
}
} // namespace

int32_t yZoomAtKnob(int32_t knob, int32_t track, int32_t range, int32_t scaleBase)
{
    if (track <= 0)
        return 32;
    const int64_t e = (int64_t(track) - knob) * range / track;
    return int32_t(e * e / squareDivisor(scaleBase) + 32);
}

int32_t yKnobAtZoom(int32_t zoom, int32_t track, int32_t range, int32_t scaleBase)
{
    if (track <= 0 || range <= 0)
        return 0;
    const int64_t square = squareDivisor(scaleBase) * std::max<int64_t>(int64_t(zoom) - 32, 0);
    const int64_t x = int64_t(std::sqrt(double(square)));
    return int32_t(std::clamp<int64_t>(track - int64_t(track) * x / range, 0, track));
}
