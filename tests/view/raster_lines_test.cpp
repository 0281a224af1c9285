// Curve lines written straight into images: the same pixels however the
// clip cuts them, and the same pixels whether or not the samples that share
// a pixel column are reduced first.
#include "view/raster_lines.h"
#include "view/trace_drawing.h"
#include "view_test_support.h"

#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>
#include <random>

namespace {

std::vector<QPoint> randomWalk(int count, int xStep, int height, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<QPoint> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(i * xStep / 4, int(random() % uint32_t(height)));
    return points;
}

TEST(RasterLines, ClippedLinesKeepTheirPixelsInsideTheClip)
{
    const std::vector<QPoint> points = randomWalk(400, 7, 120, 1);
    QImage whole = blankImage(720, 120);
    {
        QPainter painter(&whole);
        auto lines = RasterLines::forPainter(painter);
        ASSERT_TRUE(lines);
        lines->setColor(qRgb(200, 0, 0));
        lines->polyline(points.data(), int(points.size()));
    }
    for (const QRect clip : {QRect(0, 0, 9, 120), QRect(301, 17, 13, 40), QRect(650, 100, 70, 20)}) {
        QImage part = blankImage(720, 120);
        {
            QPainter painter(&part);
            painter.setClipRect(clip);
            auto lines = RasterLines::forPainter(painter);
            ASSERT_TRUE(lines);
            lines->setColor(qRgb(200, 0, 0));
            lines->polyline(points.data(), int(points.size()));
        }
        EXPECT_TRUE(differingPixels(part, whole, clip).isEmpty()) << "clip at " << clip.x();
        EXPECT_EQ(countColor(part, part.rect(), QColor(200, 0, 0)), countColor(part, clip, QColor(200, 0, 0)))
            << "nothing outside the clip";
    }
}

// The screen image is drawn in narrow strips of columns; lines far taller
// than a strip is wide, partly outside the image, must keep their pixels.
TEST(RasterLines, NarrowColumnsOfAnImageKeepTheWholeImagesPixels)
{
    std::vector<QPoint> points = randomWalk(300, 9, 700, 2);
    for (QPoint& p : points)
        p.ry() -= 300;
    QImage whole = blankImage(700, 60);
    auto all = RasterLines::forImage(whole, QPoint(3, 0), whole.rect());
    all.setColor(qRgb(0, 90, 0));
    all.polyline(points.data(), int(points.size()));
    QImage strips = blankImage(700, 60);
    for (int left = 0; left < strips.width(); left += 8) {
        auto strip = RasterLines::forImage(strips, QPoint(3, 0), QRect(left, 0, 8, 60));
        strip.setColor(qRgb(0, 90, 0));
        strip.polyline(points.data(), int(points.size()));
    }
    ASSERT_GT(countColor(whole, whole.rect(), QColor(0, 90, 0)), 500);
    const QRect differ = differingPixels(strips, whole, whole.rect());
    EXPECT_TRUE(differ.isEmpty()) << "differ in x " << differ.left() << ".." << differ.right();
}

// Zoomed out, most lines go to the next column; polylines draw those as
// two runs, which must be the very pixels of the stepped line.
TEST(RasterLines, StepsToTheNextColumnAreTheSteppedLinesPixels)
{
    for (const QRect clip : {QRect(0, 0, 30, 200), QRect(0, 37, 30, 50)}) {
        for (int rise = -90; rise <= 90; ++rise) {
            for (const int across : {-1, 1}) {
                const QPoint a(14, 100);
                const QPoint b(14 + across, 100 + rise);
                QImage stepped = blankImage(30, 200);
                QImage runs = blankImage(30, 200);
                auto one = RasterLines::forImage(stepped, QPoint(1, -3), clip);
                one.line(a, b);
                auto two = RasterLines::forImage(runs, QPoint(1, -3), clip);
                const QPoint ends[] = {a, b};
                two.polyline(ends, 2);
                EXPECT_TRUE(differingPixels(runs, stepped, runs.rect()).isEmpty())
                    << "rise " << rise << ", across " << across << ", clip top " << clip.top();
            }
        }
    }
}

TEST(RasterLines, EndsAreDrawnAndTheTranslationApplies)
{
    QImage image = blankImage(50, 50);
    QPainter painter(&image);
    painter.translate(10, 5);
    auto lines = RasterLines::forPainter(painter);
    ASSERT_TRUE(lines);
    lines->setColor(qRgb(0, 0, 255));
    lines->line(QPoint(0, 0), QPoint(7, 3));
    lines->line(QPoint(20, 30), QPoint(20, 10)); // a column, upwards
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 5), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(17, 8), QColor(0, 0, 255));
    EXPECT_EQ(countColor(image, QRect(10, 5, 8, 4), QColor(0, 0, 255)), 8) << "one pixel a column";
    EXPECT_EQ(countColor(image, QRect(30, 0, 1, 50), QColor(0, 0, 255)), 21);
}

TEST(RasterLines, FarEndsAreCutWithoutStepping)
{
    QImage image = blankImage(40, 40);
    QPainter painter(&image);
    auto lines = RasterLines::forPainter(painter);
    ASSERT_TRUE(lines);
    lines->setColor(qRgb(0, 0, 0));
    lines->line(QPoint(-1000000000, 20), QPoint(1000000000, 20));
    painter.end();
    EXPECT_EQ(countColor(image, QRect(0, 20, 40, 1), Qt::black), 40);
    EXPECT_EQ(countColor(image, image.rect(), Qt::black), 40);
}

TEST(RasterLines, PaintersItCannotServeDrawThemselves)
{
    QImage image = blankImage(40, 40);
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        EXPECT_FALSE(RasterLines::forPainter(painter)) << "scaled";
    }
    {
        QPainter painter(&image);
        painter.setClipRegion(QRegion(0, 0, 10, 10) + QRegion(20, 20, 10, 10));
        EXPECT_FALSE(RasterLines::forPainter(painter)) << "clip of two rectangles";
    }
    QImage indexed(40, 40, QImage::Format_Grayscale8);
    QPainter painter(&indexed);
    EXPECT_FALSE(RasterLines::forPainter(painter)) << "not 32-bit";
}

TEST(DrawTraces, ZoomedOutCurvesAreThePixelsOfEverySegment)
{
    // Eleven samples a pixel: every column holds many, and they are reduced before drawing.
    const int points = 5000;
    TraceRecord r = makeRecord("", 0, 10, points, 0, 1000);
    r.traces.channelCount = 1;
    r.traces.channels[0].base = 'C';
    std::mt19937 random(7);
    for (int s = 0; s < points; ++s)
        r.traces.channels[0].samples[size_t(s)] = int(random() % 1000);
    const int32_t xZoom = 186;
    const int height = 100;
    const int width = int((int64_t(points) * xZoom) >> 11) + 2;
    QImage reduced = blankImage(width, height + 1);
    {
        QPainter painter(&reduced);
        drawTraces(r.traces, painter, defaultTraceColors, height, xZoom, 32, 1);
    }
    std::vector<QPoint> all;
    const int64_t scale = int64_t(height) * 32 * 64 / 1000;
    for (int s = 0; s < points; ++s)
        all.emplace_back(int((int64_t(s) * xZoom) >> 11),
                         height - int((r.traces.channels[0].samples[size_t(s)] * scale) >> 11));
    QImage every = blankImage(width, height + 1);
    {
        QPainter painter(&every);
        auto lines = RasterLines::forPainter(painter);
        ASSERT_TRUE(lines);
        lines->setColor(colorOf(defaultTraceColors[colorC]).rgb());
        lines->polyline(all.data(), int(all.size()));
    }
    EXPECT_TRUE(differingPixels(reduced, every, reduced.rect()).isEmpty());
}

} // namespace
