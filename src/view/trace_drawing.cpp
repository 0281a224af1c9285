#include "trace_drawing.h"

#include "analysis/translation.h"
#include "clip_box.h"
#include "column_spans.h"
#include "draw_colors.h"
#include "font_family.h"
#include "draw_target.h"
#include "formats/base_calls.h"
#include "formats/traces.h"
#include "text_drawing.h"

#include <QPoint>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The three arrays keep one length; should they ever not, no read passes the shortest.
int64_t callCount(const CBaseCalls& calls)
{
    return int64_t(std::min({calls.bases.size(), calls.positions.size(), calls.quality.size()}));
}

int64_t sampleX(int64_t sample, int32_t xZoom)
{
    return (sample * xZoom) >> 11;
}

// The first sample at or right of a logical x at or right of 0.
int64_t firstSampleAtX(int64_t x, int32_t xZoom)
{
    return (x * 2048 + xZoom - 1) / xZoom;
}

// The sample at a logical x, truncated toward zero like every scale here.
int64_t sampleAtX(int64_t x, int32_t xZoom)
{
    return x * 2048 / xZoom;
}

// Channels named A, C, G or T take that base's colour; the others take the
// complements of the G, A, T and C colours in turn, so they never pass for a base.
std::vector<ColorRef> channelColors(const CTraces& traces, const TraceColors& colors)
{
    std::vector<ColorRef> result;
    int other = 0;
    for (int32_t c = 0; c < traces.channelCount; ++c) {
        const int own = channelColorIndex(traces.channels[size_t(c)].base);
        if (own >= 0) {
            result.push_back(colors[size_t(own)]);
        } else {
            result.push_back(complementColor(colors[size_t(other)]));
            other = (other + 1) % 4;
        }
    }
    return result;
}

// Collects a channel's points and sends them as polylines of at most
// maxPolylinePoints, each further one starting where the last ended.
class PolylineSink {
public:
    PolylineSink(DrawTarget& target, std::vector<QPoint>& points) : m_target(target), m_points(points)
    {
        m_points.clear();
    }

    void add(QPoint point)
    {
        if (!m_points.empty() && m_points.back() == point)
            return;
        m_points.push_back(point);
        if (m_points.size() == size_t(maxPolylinePoints)) {
            draw();
            const QPoint last = m_points.back();
            m_points.clear();
            m_points.push_back(last);
        }
    }

    void finish()
    {
        if (m_points.size() >= 2)
            draw();
        m_points.clear();
    }

private:
    void draw() { m_target.polyline(m_points.data(), int(m_points.size())); }

    DrawTarget& m_target;
    std::vector<QPoint>& m_points;
};

// Where several samples fall in one pixel column (zoomed out), the segments
// between them are all vertical and together cover exactly the column's range
// from its lowest to its highest point. The column is therefore sent as its
// first point, its two extremes and its last point: the same pixels with at
// most four points a column, however many samples it holds.
class ColumnReducer {
public:
    explicit ColumnReducer(PolylineSink& sink) : m_sink(sink) {}

    void add(int x, int y)
    {
        if (m_open && x == m_x) {
            m_low = std::min(m_low, y);
            m_high = std::max(m_high, y);
            m_last = y;
            return;
        }
        flush();
        m_open = true;
        m_x = x;
        m_first = m_last = m_low = m_high = y;
    }

    void flush()
    {
        if (!m_open)
            return;
        m_sink.add(QPoint(m_x, m_first));
        m_sink.add(QPoint(m_x, m_low));
        m_sink.add(QPoint(m_x, m_high));
        m_sink.add(QPoint(m_x, m_last));
        m_open = false;
    }

private:
    PolylineSink& m_sink;
    bool m_open = false;
    int m_x = 0;
    int m_first = 0;
    int m_last = 0;
    int m_low = 0;
    int m_high = 0;
};

// Where a channel's sample lies: x by the zoom, y from the band's bottom,
// peaks taller than the band cut flat at its top.
struct CurveScale {
    int height;
    int64_t scale;
    int32_t xZoom;

    int x(int64_t sample) const { return clampCoordinate(sampleX(sample, xZoom)); }
    int y(int32_t value) const
    {
        const int64_t y = height - ((int64_t(value) * scale) >> 11);
        return clampCoordinate(y < 0 ? 0 : y);
    }
};

void drawChannel(DrawTarget& target, const std::vector<int32_t>& samples, int64_t first, int64_t end,
                 const CurveScale& curve, std::vector<QPoint>& points)
{
    PolylineSink sink(target, points);
    ColumnReducer columns(sink);
    end = std::min<int64_t>(end, int64_t(samples.size()));
    for (int64_t s = first; s < end; ++s)
        columns.add(curve.x(s), curve.y(samples[size_t(s)]));
    columns.flush();
    sink.finish();
}

// Zoomed out to a sample or more a column, every column between a curve's
// first sample and its last holds one, and the curves are spans. A curve
// all in one column is left to the polylines, which draw no lone point.
bool spansFit(const CTraces& traces, int64_t first, int64_t end, const CurveScale& curve)
{
    // Columns are found by the zoom, so none may be cut to the coordinate limit.
    if (sampleX(end - 1, curve.xZoom) >= clampCoordinate(INT64_MAX))
        return false;
    for (int32_t c = 0; c < traces.channelCount; ++c) {
        const int64_t last = std::min<int64_t>(end, int64_t(traces.channels[size_t(c)].samples.size())) - 1;
        if (last >= first && curve.x(first) == curve.x(last))
            return false;
    }
    return true;
}

// Every channel's spans over the block's columns, handed to the target in
// one go; false when the target would not draw them.
bool drawBlockAsSpans(DrawTarget& target, const CTraces& traces, const std::vector<QRgb>& colors, int64_t from,
                      int64_t to, int left, int right, const CurveScale& curve, std::vector<ColumnSpan>& spans)
{
    const int width = right - left;
    const int channels = traces.channelCount;
    spans.assign(size_t(width) * size_t(channels), ColumnSpan{});
    int64_t tallest = 0;
    for (int32_t c = 0; c < channels; ++c) {
        const std::vector<int32_t>& samples = traces.channels[size_t(c)].samples;
        ColumnSpanBuilder builder(spans.data() + size_t(c) * size_t(width), left, width);
        const int64_t end = std::min<int64_t>(to, int64_t(samples.size()));
        for (int64_t s = from; s < end;) {
            // Rows fall or rise with the value, so a column's extreme rows
            // are those of its extreme values.
            const int x = curve.x(s);
            const int64_t next = std::min(end, firstSampleAtX(int64_t(x) + 1, curve.xZoom));
            int32_t low = samples[size_t(s)];
            int32_t high = low;
            for (int64_t i = s + 1; i < next; ++i) {
                low = std::min(low, samples[size_t(i)]);
                high = std::max(high, samples[size_t(i)]);
            }
            builder.addColumn(x, curve.y(samples[size_t(s)]), curve.y(samples[size_t(next - 1)]), curve.y(low),
                              curve.y(high));
            s = next;
        }
        if (!builder.steppedByColumns())
            return false;
        tallest = std::max(tallest, builder.tallestStep());
    }
    return target.columnSpans(left, right, spans.data(), colors.data(), channels, tallest);
}

} // namespace

void drawTraces(const CTraces& traces, DrawTarget& target, const TraceColors& colors, int height, int32_t xZoom,
                int32_t yZoom, int penWidth)
{
    if (traces.channelCount <= 0 || traces.pointCount <= 0)
        return;
    xZoom = std::max(xZoom, 1);
    const ClipBox clip = target.clip();
    // No curve point lies above the band's top, so an area wholly above it
    // (the sequence bands a base edit repaints) has nothing to draw.
    if (clip.isEmpty() || clip.bottom <= 0)
        return;
    const int64_t first = std::max<int64_t>(0, sampleAtX(clip.left, xZoom) - 1);
    const int64_t end = std::min<int64_t>(traces.pointCount, sampleAtX(clip.right, xZoom) + 2);
    if (first >= end)
        return;
    // Beyond 2^31 a single unit would stand a million pixels tall; capping there
    // changes no visible pixel and keeps every sample times the scale inside 64 bits.
    const int64_t scale = std::min(int64_t(height) * std::max(yZoom, 1) * 64 / std::max(traces.maxValue, 1),
                                   int64_t(1) << 31);

    const CurveScale curve{height, scale, xZoom};

    const std::vector<ColorRef> penColors = channelColors(traces, colors);
    std::vector<QPoint> points;
    points.reserve(size_t(std::min<int64_t>(end - first, maxPolylinePoints)));
    target.beginCurves(penWidth);
    const int block = target.curveBlockWidth();
    if (block <= 0) {
        for (int32_t c = 0; c < traces.channelCount; ++c) {
            target.setCurveColor(penColors[size_t(c)]);
            drawChannel(target, traces.channels[size_t(c)].samples, first, end, curve, points);
        }
        target.endCurves();
        return;
    }
    // Near one sample a column the polylines' runs are as few as the spans
    // and cheaper to set up, so spans start at two samples a column.
    const bool asSpans = xZoom <= 1024 && spansFit(traces, first, end, curve);
    std::vector<QRgb> spanColors;
    for (const ColorRef color : penColors)
        spanColors.push_back(rgbOf(color));
    std::vector<ColumnSpan> spans;
    // Where the target allows, the channels take turns over narrow blocks of
    // columns, so the pixels the four curves share stay in the cache. Each
    // block gets every channel from the last sample left of it to the first
    // one right of it: the same segments, cut at the block's edges, and in
    // each column the channels still lie over one another in channel order.
    for (int64_t left = clip.left; left < clip.right; left += block) {
        const int64_t right = std::min<int64_t>(left + block, clip.right);
        const int64_t from = std::max(first, sampleAtX(left, xZoom) - 1);
        const int64_t to = std::min(end, sampleAtX(right, xZoom) + 2);
        if (from >= to)
            continue;
        target.setCurveColumns(clampCoordinate(left), clampCoordinate(right));
        if (asSpans && drawBlockAsSpans(target, traces, spanColors, from, to, clampCoordinate(left),
                                        clampCoordinate(right), curve, spans))
            continue;
        for (int32_t c = 0; c < traces.channelCount; ++c) {
            target.setCurveColor(penColors[size_t(c)]);
            drawChannel(target, traces.channels[size_t(c)].samples, from, to, curve, points);
        }
    }
    target.endCurves();
}

void drawTraces(const CTraces& traces, QPainter& painter, const TraceColors& colors, int height, int32_t xZoom,
                int32_t yZoom, int penWidth)
{
    PainterTarget target(painter);
    drawTraces(traces, target, colors, height, xZoom, yZoom, penWidth);
}

void drawBaseNumbers(const CBaseCalls& calls, DrawTarget& target, const FontEntry& font, int32_t xZoom,
                     int32_t interval)
{
    const int64_t n = callCount(calls);
    if (n == 0)
        return;
    xZoom = std::max(xZoom, 1);
    interval = std::max(interval, 1);
    const ClipBox clip = target.clip();
    if (clip.isEmpty())
        return;
    const int64_t margin = 2 * int64_t(font.avgCharWidth);
    const int64_t firstSample = std::max<int64_t>(0, sampleAtX(clip.left - margin, xZoom));
    const int64_t lastSample = sampleAtX(clip.right + margin, xZoom);

    int64_t i = calls.indexAtPosition(int32_t(std::min<int64_t>(firstSample, INT32_MAX)));
    i += (interval - (i + 1) % interval) % interval;

    const QRgb black = rgbOf(blackColor);
    char digits[16];
    while (i < n && lastSample + 1 >= calls.positions[size_t(i)]) {
        const int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(i + 1));
        const int64_t x = sampleX(calls.positions[size_t(i)], xZoom);
        const int64_t left = x - (int64_t(length) * font.avgCharWidth) / 2;
        if (left - font.overhang >= clip.right)
            break;
        target.text(font, clampCoordinate(left), 0, QByteArrayView(digits, length), black);
        target.fill(clampCoordinate(x), font.lineHeight - 1, 1, 1, black);
        i += interval;
    }
}

void drawBaseNumbers(const CBaseCalls& calls, QPainter& painter, const FontEntry& font, int32_t xZoom,
                     int32_t interval)
{
    PainterTarget target(painter);
    drawBaseNumbers(calls, target, font, xZoom, interval);
}

namespace {

struct LetterPlace {
    int64_t index;
    int x;
};

// Index of the first base whose letter can reach into the clip box; the ones
// before it all end left of it.
int32_t firstVisibleBase(const CBaseCalls& calls, const ClipBox& clip, const FontEntry& font, int32_t xZoom)
{
    const int64_t edge = int64_t(clip.left) - font.avgCharWidth - font.overhang;
    const int64_t sample = sampleAtX(edge, xZoom) - 2;
    if (sample < 0)
        return 0;
    return calls.indexAtPosition(int32_t(std::min<int64_t>(sample, INT32_MAX)));
}

void drawQualityBar(DrawTarget& target, int x, int width, int boxHeight, uint8_t quality, QRgb color)
{
    if (boxHeight <= 0)
        return;
    target.fill(x, 0, width, boxHeight, rgbOf(qualityBoxColor));
    const int barHeight = (std::min<int>(quality, 60) * boxHeight) / 60;
    if (barHeight > 0)
        target.fill(x, boxHeight - barHeight, width, barHeight, color);
}

bool translatesAt(TranslationMode mode, int64_t i, int64_t n)
{
    if (mode == TranslationMode::None || i >= n - 2)
        return false;
    switch (mode) {
    case TranslationMode::OneLine:
    case TranslationMode::ThreeLines:
        return true;
    case TranslationMode::Frame1:
    case TranslationMode::Frame2:
    case TranslationMode::Frame3:
        return i % 3 == int64_t(mode) - int64_t(TranslationMode::Frame1);
    default:
        return false;
    }
}

} // namespace

void drawBases(const CBaseCalls& calls, DrawTarget& target, const TraceColors& colors, int32_t xZoom,
               const FontEntry& font, const BaseRowOptions& options)
{
    const int64_t n = callCount(calls);
    if (n == 0)
        return;
    xZoom = std::max(xZoom, 1);
    const ClipBox clip = target.clip();
    if (clip.isEmpty())
        return;
    const int lineHeight = font.lineHeight;
    const int y0 = options.quality ? lineHeight - lineHeight / 3 : 0;
    const int halfWidest = widestCharWidth(font) / 2;
    const bool translate = options.translation != TranslationMode::None && options.geneticCode;

    LetterPlace selected{-1, 0};
    for (int64_t i = firstVisibleBase(calls, clip, font, xZoom); i < n; ++i) {
        const uint8_t letter = calls.bases[size_t(i)];
        const int64_t peakX = sampleX(calls.positions[size_t(i)], xZoom);
        if (peakX - halfWidest - font.overhang >= clip.right)
            break; // peaks only move right from here
        const int64_t left = peakX - font.charWidths[letter] / 2;
        // A letter whose cell lies outside the clip may still reach into it with its ink.
        if (left + font.avgCharWidth + font.overhang <= clip.left || left - font.overhang >= clip.right)
            continue;
        const int x = clampCoordinate(left);
        const QRgb color = rgbOf(letterColor(letter, colors));
        target.text(font, x, y0, QByteArrayView(reinterpret_cast<const char*>(&letter), 1), color);
        if (options.quality)
            drawQualityBar(target, x, font.avgCharWidth, y0 - 2, calls.quality[size_t(i)], color);
        if (translate && translatesAt(options.translation, i, n)) {
            const uint8_t aminoAcid = translateCodonAt(*options.geneticCode, calls.bases, i);
            const int frame = int(i % 3);
            const int row = options.translation == TranslationMode::ThreeLines ? frame * (lineHeight >> 1) : 0;
            target.text(font, x, y0 + lineHeight + row, QByteArrayView(reinterpret_cast<const char*>(&aminoAcid), 1),
                        rgbOf(colors[size_t(colorFrame1 + frame)]));
        }
        if (options.drawSelection && i == options.selectedBase)
            selected = {i, x};
    }
    if (selected.index >= 0) {
        const uint8_t letter = calls.bases[size_t(selected.index)];
        target.fill(selected.x, y0, font.charWidths[letter], lineHeight, rgbOf(selectionBackColor));
        target.text(font, selected.x, y0, QByteArrayView(reinterpret_cast<const char*>(&letter), 1),
                    rgbOf(letterColor(letter, colors)));
    }
}

void drawBases(const CBaseCalls& calls, QPainter& painter, const TraceColors& colors, int32_t xZoom,
               const FontEntry& font, const BaseRowOptions& options)
{
    PainterTarget target(painter);
    drawBases(calls, target, colors, xZoom, font, options);
}
