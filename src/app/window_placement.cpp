#include "window_placement.h"

#include <algorithm>

namespace {
// Bottom and top as the window system counts them: bottom is exclusive.
int bottomEdge(const QRect& r)
{
    return r.y() + r.height();
}
} // namespace

QRect placeNewWindow(const PlacementInput& in)
{
    if (in.current.isEmpty())
        return in.remembered;

    const int height = in.current.height();
    int lowestBottom = bottomEdge(in.current);
    int highestTop = in.current.y();
    for (const QRect& r : in.others) {
        lowestBottom = std::max(lowestBottom, bottomEdge(r));
        highestTop = std::min(highestTop, r.y());
    }

    int top = lowestBottom;
    if (top + height > bottomEdge(in.workArea)) {
        const int above = highestTop - height;
        top = above >= in.workArea.y() ? above : in.workArea.y();
    }
    // The window ends inside the work area and never starts above the screen.
    top = std::min(top, bottomEdge(in.workArea) - height);
    top = std::max(top, 0);
    return QRect(in.current.x(), top, in.current.width(), height);
}
