/*
 * Scroll positions for a trace view, with pos the left edge, w the window width and P the trace
 * width; no position goes below zero, and the line and page steps to the right stop 8 pixels past
 * P - w.
 */
#include "scroll_rules.h"

#include <algorithm>

int64_t lineRightPos(int64_t pos, int64_t w, int64_t P)
{
    // Once the window reaches 8 pixels past the trace's end, a line step leaves the position as it
    // is.
    if (pos + w >= P + 8)
        return pos;
    return std::min(P - w + 8, pos + scrollLine);
}

int64_t lineLeftPos(int64_t pos)
{
    if (pos <= 0)
        return pos;
    return std::max<int64_t>(0, pos - scrollLine);
}

int64_t pageLeftPos(int64_t pos, int64_t w)
{
    return std::max<int64_t>(0, pos - w + scrollLine);
}

int64_t pageRightPos(int64_t pos, int64_t w, int64_t P)
{
    // A page step keeps one scroll line of overlap, unless the step would overrun; then it goes
    // straight to the last position.
    const int64_t next = P + 8 >= pos + 2 * w - scrollLine ? pos + w - scrollLine : P - w + 8;
    // A trace narrower than the window would otherwise give a negative start.
    return std::max<int64_t>(0, next);
}

int64_t endPos(int64_t w, int64_t P)
{
    return std::max<int64_t>(0, P - w);
}

int64_t wheelPos(int64_t pos, int delta)
{
    return std::max<int64_t>(0, pos - delta / 2);
}
