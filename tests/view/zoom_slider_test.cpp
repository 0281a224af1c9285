// The zoom sliders: knob position <-> zoom at the ends and one pixel in,
// stepping, and the mouse (a press at the knob grabs it, elsewhere jumps).
#include "view/slider_zoom.h"
#include "view/zoom_slider.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int32_t track = 300; // a slider 317 pixels long

struct KnobZoom {
    const char* name;
    int32_t knob;
    int32_t zoom;
};

TEST(SliderZoom, XKnobGivesZoom)
{
    const KnobZoom cases[] = {
        {"left end: whole trace", 0, 0},
        {"one pixel in", 1, 425},
        {"just below one pixel per sample", 99, 2030},
        {"one pixel per sample at a third", 100, 2048},
        {"one pixel before the right end", 299, 10199},
        {"right end", 300, 10240},
    };
    for (const KnobZoom& c : cases)
        EXPECT_EQ(xZoomAtKnob(c.knob, track), c.zoom) << c.name;
}

TEST(SliderZoom, XZoomGivesKnob)
{
    const KnobZoom cases[] = {
        {"whole trace", 0, 0},
        {"smallest scale", 0, 409},
        {"one pixel in does not come back", 0, 425},
        {"below one pixel per sample", 98, 2030},
        {"one pixel per sample", 100, 2048},
        {"one pixel before the right end", 299, 10200},
        {"just below it", 298, 10199},
        {"right end", 300, 10240},
        {"past the right end is not clamped", 400, 14336},
    };
    for (const KnobZoom& c : cases)
        EXPECT_EQ(xKnobAtZoom(c.zoom, track), c.knob) << c.name;
}

TEST(SliderZoom, YKnobGivesZoom)
{
    const KnobZoom cases[] = {
        {"bottom: largest sample fills the area", 300, 32},
        {"one pixel up", 299, 32},
        {"one pixel below the top", 1, 6838},
        {"top", 0, 6921},
    };
    for (const KnobZoom& c : cases)
        EXPECT_EQ(yZoomAtKnob(c.knob, track, 332, 512), c.zoom) << c.name;
    EXPECT_EQ(yZoomAtKnob(0, 0, 332, 512), 32) << "a track of no length";
}

TEST(SliderZoom, YZoomGivesKnob)
{
    const KnobZoom cases[] = {
        {"32 at the bottom", 300, 32},
        {"below 32 stays at the bottom", 300, 1},
        {"small zoom", 286, 48},
        {"one pixel below the top", 3, 6838},
        {"top", 0, 6921},
        {"beyond the top is clamped", 0, 100000},
    };
    for (const KnobZoom& c : cases)
        EXPECT_EQ(yKnobAtZoom(c.zoom, track, 332, 512), c.knob) << c.name;
}

// A slider on screen whose zooms are recorded.
struct SliderProbe {
    std::unique_ptr<CSlider> slider;
    std::vector<int32_t> sent;
    bool horizontal;

    explicit SliderProbe(bool isHorizontal) : horizontal(isHorizontal)
    {
        if (horizontal) {
            slider = std::make_unique<CXZoomSlider>();
            slider->resize(track + 17, 20);
        } else {
            slider = std::make_unique<CYZoomSlider>();
            slider->resize(20, track + 17);
        }
        slider->target = [this](int32_t zoom) { sent.push_back(zoom); };
        slider->show();
    }
    // A point at `along` on the track axis, in the middle across it.
    QPoint at(int along) const { return horizontal ? QPoint(along, 10) : QPoint(10, along); }
    // Puts the knob at `knob` with a click on the track, then forgets what it sent.
    void place(int32_t knob)
    {
        QTest::mouseClick(slider.get(), Qt::LeftButton, {}, at(knob + 8));
        sent.clear();
    }
};

TEST(ZoomSlider, PressOnTheKnobGrabsItAndTracks)
{
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "X" : "Y");
        SliderProbe probe(horizontal);
        CSlider& slider = *probe.slider;
        probe.place(100);
        ASSERT_EQ(slider.knobPos(), 100);
        // A press with the pointer within 4 pixels of knobPos takes the
        // knob where it is.
        QTest::mousePress(&slider, Qt::LeftButton, {}, probe.at(103));
        EXPECT_TRUE(slider.tracking());
        EXPECT_EQ(slider.knobPos(), 100) << "a grabbed knob stays";
        QTest::mouseMove(&slider, probe.at(153));
        EXPECT_EQ(slider.knobPos(), 150) << "it follows at the offset where it was taken";
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, probe.at(153));
        EXPECT_FALSE(slider.tracking());
        ASSERT_FALSE(probe.sent.empty());
        EXPECT_EQ(probe.sent.back(), slider.zoomAt(150));
        QTest::mouseMove(&slider, probe.at(250));
        EXPECT_EQ(slider.knobPos(), 150) << "no tracking after the release";
    }
}

TEST(ZoomSlider, PressBesideTheKnobJumpsThere)
{
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "X" : "Y");
        SliderProbe probe(horizontal);
        CSlider& slider = *probe.slider;
        probe.place(100);
        ASSERT_EQ(slider.knobPos(), 100);
        // Past the grabbing stretch, and far right of it.
        QTest::mousePress(&slider, Qt::LeftButton, {}, probe.at(113));
        EXPECT_EQ(slider.knobPos(), 105);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, probe.at(113));
        QTest::mousePress(&slider, Qt::LeftButton, {}, probe.at(95));
        EXPECT_EQ(slider.knobPos(), 87);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, probe.at(95));
        QTest::mousePress(&slider, Qt::LeftButton, {}, probe.at(208));
        EXPECT_EQ(slider.knobPos(), 200);
        ASSERT_FALSE(probe.sent.empty());
        EXPECT_EQ(probe.sent.back(), slider.zoomAt(200));
        QTest::mouseMove(&slider, probe.at(218));
        EXPECT_EQ(slider.knobPos(), 210) << "a jumped knob tracks the pointer itself";
        QTest::mouseMove(&slider, probe.at(2000));
        EXPECT_EQ(slider.knobPos(), track) << "kept on the track";
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, probe.at(2000));
    }
}

TEST(ZoomSlider, StepMovesWithinTheTrackAndSends)
{
    SliderProbe probe(true);
    CSlider& slider = *probe.slider;
    slider.SetFromZoom(2048);
    slider.Step(1);
    EXPECT_EQ(slider.knobPos(), 101);
    ASSERT_EQ(probe.sent.size(), 1u);
    EXPECT_EQ(probe.sent.back(), 2088);
    slider.Step(-1000);
    EXPECT_EQ(slider.knobPos(), 0);
    EXPECT_EQ(probe.sent.back(), 0) << "the left end means whole trace";
    slider.Step(1000);
    EXPECT_EQ(slider.knobPos(), track);
    EXPECT_EQ(probe.sent.back(), 10240);
}

TEST(ZoomSlider, PaintsTheKnobWhereItIs)
{
    SliderProbe probe(true);
    CSlider& slider = *probe.slider;
    for (const int32_t knob : {0, 150, track}) {
        probe.place(knob);
        const QImage image = slider.grab().toImage();
        // The knob's face is the button colour where the groove would be black.
        const QColor middle = image.pixelColor(knob + 8, 10);
        EXPECT_NE(middle, QColor(Qt::black)) << "knob at " << knob;
        const int away = knob < 150 ? knob + 60 : knob - 60;
        EXPECT_EQ(image.pixelColor(away + 8, 10), QColor(Qt::black)) << "groove beside knob at " << knob;
    }
}

} // namespace
