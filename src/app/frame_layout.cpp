#include "frame_layout.h"

#include <algorithm>

namespace {
// Qt rectangles keep right() one short of left + width; the window metrics
// the layout is written for are exclusive, so convert once here.
int exclusiveRight(const QRect& r)
{
    return r.x() + r.width();
}
} // namespace

FrameLayout layoutFrame(const FrameLayoutInput& in)
{
    FrameLayout out;
    const int right = exclusiveRight(in.lastButton);
    const int hb = in.lastButton.height();
    const int c = std::min(hb, 24);
    const int o = (hb - c + 1) / 2;

    out.xSlider = QRect(right + 4, o + 3, 100, c - 3);

    const int d = right + 108;
    out.status = QRect(d, o + 2, in.client.width() - d - 2, c - 2);
    out.pane0Width = std::max(0, in.toolbarWidth - 23 * in.courierCharWidth - d - 6);

    out.ySlider = QRect(2, std::max(0, in.client.height() - 126) / 2 + 26, 22, 100);
    out.view = QRect(kLeftStripWidth, in.toolbarHeight, in.client.width() - kLeftStripWidth,
                     in.client.height() - in.toolbarHeight);
    return out;
}
