#include "column_spans.h"

#include <algorithm>
#include <cstdlib>

StepTurn stepTurn(int64_t fromY, int64_t toY)
{
    // Bresenham from a neighbouring column, counted instead of walked: it
    // stays in the first column while twice its error, 2 * (1 - rise + j)
    // after j rows, is below -rise, then moves over (and a row too when
    // twice the error is at most 1).
    const int64_t rise = std::abs(toY - fromY);
    const int64_t rows = std::max<int64_t>(0, (rise - 1) / 2); // smallest j with 2 + j * 2 >= rise
    const int64_t sy = fromY < toY ? 1 : -1;
    const int64_t turn = fromY + sy * rows;
    const int64_t twice = 2 * (1 - rise + rows);
    return {turn, twice <= 1 ? turn + sy : turn};
}

void ColumnSpanBuilder::addColumn(int x, int firstY, int lastY, int extremeY, int otherExtremeY)
{
    if (m_started && int64_t(x) - m_x == 1) {
        const StepTurn step = stepTurn(m_lastY, firstY);
        cover(m_x, m_lastY, step.turn);
        cover(x, step.next, firstY);
        m_tallest = std::max(m_tallest, std::abs(int64_t(firstY) - m_lastY));
    } else if (m_started) {
        m_stepped = false;
    }
    cover(x, extremeY, otherExtremeY);
    m_started = true;
    m_x = x;
    m_lastY = lastY;
}

const std::vector<VisibleRun>& SpanStacker::visibleRuns(const ColumnSpan* spans, int channels)
{
    m_runs.clear();
    m_covered.clear();
    // From the channel drawn last down: each shows where none after it lies.
    for (int c = channels - 1; c >= 0; --c) {
        const ColumnSpan span = spans[c];
        if (span.isEmpty())
            continue;
        int64_t from = span.top;
        for (const ColumnSpan& over : m_covered) {
            if (over.top > span.bottom)
                break;
            if (over.bottom < from)
                continue;
            if (over.top > from)
                m_runs.push_back({int(from), over.top - 1, c});
            from = int64_t(over.bottom) + 1;
        }
        if (from <= span.bottom)
            m_runs.push_back({int(from), span.bottom, c});
        addCovered(span);
    }
    return m_runs;
}

void SpanStacker::addCovered(ColumnSpan span)
{
    // Merged with every covered span it overlaps or touches, kept in order.
    auto at = m_covered.begin();
    while (at != m_covered.end() && int64_t(at->bottom) + 1 < span.top)
        ++at;
    auto last = at;
    while (last != m_covered.end() && int64_t(last->top) <= int64_t(span.bottom) + 1) {
        span.cover(last->top, last->bottom);
        ++last;
    }
    at = m_covered.erase(at, last);
    m_covered.insert(at, span);
}
