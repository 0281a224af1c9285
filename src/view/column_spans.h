#pragma once
// Zoomed out until every pixel column holds a sample, a one-pixel curve is
// nothing but vertical runs, one unbroken span a column: the segments within
// a column join its samples, and the step to each neighbour starts at one of
// them. Handed over as such spans, the curves of all channels can be written
// a column at a time with each pixel stored once, the channel drawn last
// winning where they overlap, just as when each is drawn over the others.

#include <algorithm>
#include <cstdint>
#include <vector>

// Rows of one column, both ends included; top above bottom means none.
struct ColumnSpan {
    int top = INT32_MAX;
    int bottom = INT32_MIN;

    bool isEmpty() const { return top > bottom; }
    void cover(int a, int b)
    {
        top = std::min({top, a, b});
        bottom = std::max({bottom, a, b});
    }
};

// Where the one-pixel line from (x, fromY) to the next column over at toY
// leaves x's column: it covers fromY to turn in x's column and next to toY
// in the other, the same pixels as the line stepped a pixel at a time.
struct StepTurn {
    int64_t turn;
    int64_t next;
};
StepTurn stepTurn(int64_t fromY, int64_t toY);

// One channel's spans over the columns left .. left + width - 1, from its
// samples column by column (each column one to the right of the last): the
// same pixels its polyline through the samples covers in those columns.
class ColumnSpanBuilder {
public:
    ColumnSpanBuilder(ColumnSpan* spans, int left, int width) : m_spans(spans), m_left(left), m_width(width) {}

    // A column's first and last sample's rows, and the rows of its two
    // extremes: the segments between its samples fill the rows between.
    void addColumn(int x, int firstY, int lastY, int extremeY, int otherExtremeY);
    // False when a column was skipped (the spans are then not the polyline's pixels).
    bool steppedByColumns() const { return m_stepped; }
    // The tallest step from one column to the next.
    int64_t tallestStep() const { return m_tallest; }

private:
    void cover(int x, int64_t a, int64_t b)
    {
        if (int64_t(x) - m_left >= 0 && int64_t(x) - m_left < m_width)
            m_spans[x - m_left].cover(int(a), int(b));
    }

    ColumnSpan* m_spans;
    int m_left;
    int m_width;
    bool m_started = false;
    bool m_stepped = true;
    int m_x = 0;
    int m_lastY = 0;
    int64_t m_tallest = 0;
};

// A run of rows in one column that shows one channel's colour.
struct VisibleRun {
    int top;
    int bottom;
    int channel;
};

// Splits one column's spans, one per channel in drawing order, into the
// runs that stay visible: every row at most once, in the colour of the last
// channel covering it.
class SpanStacker {
public:
    const std::vector<VisibleRun>& visibleRuns(const ColumnSpan* spans, int channels);

private:
    void addCovered(ColumnSpan span);

    std::vector<VisibleRun> m_runs;
    std::vector<ColumnSpan> m_covered; // disjoint, top to bottom
};
