// Paints per second of the chromatogram view over the 3730 trace: the whole
// 1600 x 900 client area at three zooms, and a 16-sample strip as a one-line
// scroll exposes. Beside them, in the same run, the floor: only filling an
// image of the same size and copying it onto the window image. Prints each
// paint's cost as a multiple of its floor. Ratios and rates use processor
// time, so other load on a shared machine does not skew them.
// Usage: view_paint_bench [TRACE] [benchmark options]

#include "view_bench.h"

#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/ui_services.h"
#include "view/view_painter.h"
#include "view/view_status.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

using view_bench::clientHeight;
using view_bench::clientWidth;
using view_bench::fillAndCopyOnto;
using view_bench::lineSamples;
using view_bench::RatioReporter;

struct Setup {
    TraceRecord doc;
    DisplayLook look;
};

ViewState stateAt(const TraceRecord& doc, int32_t xZoom)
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

void paintArea(benchmark::State& run, const Setup& setup, const ViewState& state, const QRect& area)
{
    QImage window(clientWidth, clientHeight, QImage::Format_RGB32);
    QPainter painter(&window);
    for (auto _ : run) {
        paintView(painter, area, setup.doc, state, setup.look);
        benchmark::DoNotOptimize(window.constBits());
    }
}

// What any off-screen paint of the area costs before it draws anything.
void fillAndCopy(benchmark::State& run, const QRect& area)
{
    QImage window(clientWidth, clientHeight, QImage::Format_RGB32);
    QPainter painter(&window);
    for (auto _ : run) {
        fillAndCopyOnto(painter, area);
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
    static Setup setup;
    ScriptedUiServices quiet;
    setUiServices(&quiet);
    try {
        loadTrace(path, setup.doc);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "view_paint_bench: skipped, %s\n", e.what());
        return 0;
    }

    const QRect whole(0, 0, clientWidth, clientHeight);
    struct Zoom {
        const char* name;
        int32_t xZoom;
    };
    const Zoom zooms[] = {{"whole_trace", 0}, {"1px_per_sample", 2048}, {"4px_per_sample", 8192}};
    for (const Zoom& zoom : zooms) {
        const ViewState state = stateAt(setup.doc, zoom.xZoom);
        benchmark::RegisterBenchmark((std::string("paint/") + zoom.name).c_str(),
                                     [state, whole](benchmark::State& run) { paintArea(run, setup, state, whole); });
    }
    const ViewState lineState = stateAt(setup.doc, 2048);
    const QRect strip(clientWidth - lineSamples, 0, lineSamples, clientHeight);
    benchmark::RegisterBenchmark("paint/line_scroll_strip",
                                 [lineState, strip](benchmark::State& run) { paintArea(run, setup, lineState, strip); });
    benchmark::RegisterBenchmark("floor/fill_and_copy", [whole](benchmark::State& run) { fillAndCopy(run, whole); });
    benchmark::RegisterBenchmark("floor/fill_and_copy_strip",
                                 [strip](benchmark::State& run) { fillAndCopy(run, strip); });

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double floor = reporter.times["floor/fill_and_copy"];
    const double stripFloor = reporter.times["floor/fill_and_copy_strip"];
    if (floor <= 0)
        return 0;
    // Times are in nanoseconds of processor time.
    std::printf("\n%-28s %12s %14s\n", "", "paints/s", "x fill+copy");
    auto line = [&](const std::string& name, double base) {
        if (reporter.times.count(name) && base > 0)
            std::printf("%-28s %12.0f %14.2f\n", name.c_str(), 1e9 / reporter.times[name], reporter.times[name] / base);
    };
    for (const Zoom& zoom : zooms)
        line(std::string("paint/") + zoom.name, floor);
    line("paint/line_scroll_strip", stripFloor);
    line("floor/fill_and_copy", floor);
    std::printf("Goal: a full paint within 3 x its floor and well over 60 paints per second.\n");
    return 0;
}
