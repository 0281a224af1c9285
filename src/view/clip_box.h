#pragma once
// The area a painter may still change, in its logical coordinates. The
// drawing functions visit only the samples, numbers and letters that fall in
// it, so a strip repaints as fast as its width allows.

#include <cstdint>

class QPainter;

// Edges as a device context reports them: right and bottom are exclusive.
struct ClipBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
};

// The painter's clip when it has one, within its device, mapped back
// through its transform.
ClipBox clipBox(const QPainter& painter);

// A logical coordinate computed in 64 bits, kept where Qt's integer
// geometry can hold it. Inline: curves call it for every sample.
inline int clampCoordinate(int64_t value)
{
    constexpr int64_t limit = int64_t(1) << 30;
    return int(value < -limit ? -limit : value > limit ? limit : value);
}
