#pragma once
// What the view benchmarks share: the window they paint, the floor every
// paint is measured against, and a reporter that keeps each benchmark's time
// so the ratios can be printed after the run.

#include "view/system_colors.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace view_bench {

constexpr int clientWidth = 1600;
constexpr int clientHeight = 900;
constexpr int lineSamples = 16; // a scroll bar line

// What any off-screen paint of the area costs before it draws anything: an
// image of the area filled with the window colour and copied to the window.
inline void fillAndCopyOnto(QPainter& painter, const QRect& area)
{
    QImage image(area.width(), area.bottom() + 1, QImage::Format_RGB32);
    image.fill(windowColor());
    painter.drawImage(area.left(), 0, image);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace view_bench
