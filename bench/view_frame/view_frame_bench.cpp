// What one frame of the chromatogram view costs at 1600 x 900 over the 3730
// trace, as the view repaints it: a step of dragging a peak (the peak moves
// and the columns it crossed are repainted in the bands its marks occupy),
// a step of scrolling by one line (the window contents shift by 16 samples
// and the strip they uncover is painted) and a repaint of the whole trace. Beside each, in the
// same run, the floor for the same area: filling an image of that size and
// copying it onto the window image (plus the same shift for the scroll).
// Prints each frame's cost as a multiple of its floor. Times are processor
// time, so other load on a shared machine does not skew the ratios.
// Usage: view_frame_bench [TRACE] [benchmark options]

#include "view_bench.h"

#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/ui_services.h"
#include "view/peak_move_area.h"
#include "view/view_layout.h"
#include "view/view_painter.h"
#include "view/view_status.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

using view_bench::clientHeight;
using view_bench::clientWidth;
using view_bench::fillAndCopyOnto;
using view_bench::lineSamples;
using view_bench::RatioReporter;

TraceRecord doc;
DisplayLook look; // the default look, so the user's settings play no part

ViewState stateAt(int32_t xZoom)
{
    ViewState state;
    state.clientWidth = clientWidth;
    state.clientHeight = clientHeight;
    state.translationMode = TranslationMode::OneLine;
    state.xZoom = xZoom > 0 ? xZoom : wholeTraceXZoom(doc, state);
    state.scrollPos = xZoom > 0 ? doc.traces.pointCount / 3 : 0;
    applyAutoYZoom(doc, state);
    return state;
}

// The base whose peak is nearest the middle of the window, with room to
// move one sample either way.
int64_t middleBase(const ViewState& state)
{
    const int64_t middle = state.scrollPos + visibleSamples(state) / 2;
    const auto& positions = doc.edited.positions;
    const auto at = std::lower_bound(positions.begin(), positions.end(), middle);
    int64_t i = std::clamp<int64_t>(at - positions.begin(), 1, int64_t(positions.size()) - 2);
    while (i + 1 < int64_t(positions.size()) - 1 && positions[size_t(i + 1)] - positions[size_t(i - 1)] < 4)
        ++i;
    return i;
}

// The window contents moved left by `pixels`, as a scroll of the window does.
void shiftLeft(QImage& window, int pixels)
{
    const int bytes = (window.width() - pixels) * 4;
    for (int y = 0; y < window.height(); ++y) {
        uchar* line = window.scanLine(y);
        std::memmove(line, line + pixels * 4, size_t(bytes));
    }
}

void dragFrame(benchmark::State& run, ViewState state, bool floorOnly)
{
    QImage window(clientWidth, clientHeight, QImage::Format_RGB32);
    QPainter painter(&window);
    const int64_t i = middleBase(state);
    state.selectedBase = i;
    const int32_t home = doc.edited.positions[size_t(i)];
    int32_t step = 1;
    for (auto _ : run) {
        // Each step of the drag puts the peak one sample further, to and fro;
        // the view repaints what the move changed.
        const int32_t from = doc.edited.positions[size_t(i)];
        const int32_t to = home + step;
        doc.edited.positions[size_t(i)] = to;
        step = -step;
        const QRect area = peakMoveArea(doc, state, look, i, from, to);
        if (floorOnly)
            fillAndCopyOnto(painter, area);
        else
            paintView(painter, area, doc, state, look);
        benchmark::DoNotOptimize(window.constBits());
    }
    doc.edited.positions[size_t(i)] = home;
}

void scrollFrame(benchmark::State& run, ViewState state, bool floorOnly)
{
    QImage window(clientWidth, clientHeight, QImage::Format_RGB32);
    const int32_t start = state.scrollPos;
    const int pixels = int(sampleToX(lineSamples, state.xZoom));
    const QRect strip(clientWidth - pixels, 0, pixels, clientHeight);
    for (auto _ : run) {
        state.scrollPos = state.scrollPos + lineSamples > doc.traces.pointCount - 2 * visibleSamples(state)
                              ? start
                              : state.scrollPos + lineSamples;
        shiftLeft(window, pixels);
        QPainter painter(&window);
        if (floorOnly)
            fillAndCopyOnto(painter, strip);
        else
            paintView(painter, strip, doc, state, look);
        benchmark::DoNotOptimize(window.constBits());
    }
}

void wholeFrame(benchmark::State& run, const ViewState& state, bool floorOnly)
{
    QImage window(clientWidth, clientHeight, QImage::Format_RGB32);
    QPainter painter(&window);
    const QRect whole(0, 0, clientWidth, clientHeight);
    for (auto _ : run) {
        if (floorOnly)
            fillAndCopyOnto(painter, whole);
        else
            paintView(painter, whole, doc, state, look);
        benchmark::DoNotOptimize(window.constBits());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(TRACORA_SHARED_TRACES "/3730.ab1");
    ScriptedUiServices quiet;
    setUiServices(&quiet);
    try {
        loadTrace(path, doc);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "view_frame_bench: skipped, %s\n", e.what());
        return 0;
    }
    if (doc.edited.size() < 3) {
        std::fprintf(stderr, "view_frame_bench: skipped, the trace has too few bases\n");
        return 0;
    }

    const ViewState oneToOne = stateAt(2048);
    const ViewState whole = stateAt(0);
    for (const bool floorOnly : {false, true}) {
        const std::string kind = floorOnly ? "floor/" : "frame/";
        benchmark::RegisterBenchmark((kind + "drag_peak").c_str(),
                                     [=](benchmark::State& run) { dragFrame(run, oneToOne, floorOnly); });
        benchmark::RegisterBenchmark((kind + "scroll_line").c_str(),
                                     [=](benchmark::State& run) { scrollFrame(run, oneToOne, floorOnly); });
        benchmark::RegisterBenchmark((kind + "whole_trace").c_str(),
                                     [=](benchmark::State& run) { wholeFrame(run, whole, floorOnly); });
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Times are in nanoseconds of processor time.
    std::printf("\n%-14s %12s %12s %14s\n", "", "frames/s", "floor/s", "x fill+copy");
    for (const char* name : {"drag_peak", "scroll_line", "whole_trace"}) {
        const double frame = reporter.times[std::string("frame/") + name];
        const double floor = reporter.times[std::string("floor/") + name];
        if (frame > 0 && floor > 0)
            std::printf("%-14s %12.0f %12.0f %14.2f\n", name, 1e9 / frame, 1e9 / floor, frame / floor);
    }
    return 0;
}
