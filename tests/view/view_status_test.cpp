// Status texts, automatic vertical zoom and the whole-trace zoom.
#include "platform/settings.h"
#include "view/view_status.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(PositionStatusText, NamesTheBaseOrTheSampleUnderThePointer)
{
    TraceRecord doc = makeRecord("ACGT", 10, 10, 100);
    doc.edited.quality = {0, 30, 0, 0};
    doc.sampleName = QStringLiteral("clone 7");
    struct Case {
        const char* name;
        int64_t selected;
        int32_t caret;
        int32_t crosshairX;
        int32_t crosshairValue;
        bool raw;
        const char* text;
    };
    const Case cases[] = {
        {"base with quality", 1, -1, -1, 0, false, "Base 2  Quality 30"},
        {"base without quality", 0, -1, -1, 0, false, "Base 1"},
        {"caret", -1, 57, -1, 0, false, "X: 57"},
        {"crosshair", -1, -1, 40, 123, false, "X: 60 Y: 123"},
        {"crosshair below zero", -1, -1, 40, -5, false, "X: 60"},
        {"crosshair beside a caret", -1, 57, 40, 123, false, "X: 60"},
        {"nothing", -1, -1, -1, 0, false, ""},
        {"raw mode", 1, -1, -1, 0, true, ""},
    };
    for (const Case& c : cases) {
        ViewState state;
        state.xZoom = 4096;
        state.scrollPos = 40;
        state.selectedBase = c.selected;
        state.caretSample = c.caret;
        state.crosshairX = c.crosshairX;
        state.crosshairValue = c.crosshairValue;
        state.rawMode = c.raw;
        EXPECT_EQ(positionStatusText(doc, state), QString::fromLatin1(c.text)) << c.name;
    }
    EXPECT_EQ(sampleStatusText(doc), QStringLiteral("Sample: clone 7"));
}

TEST(ApplyAutoYZoom, TallestVisiblePeakFillsTheArea)
{
    TraceRecord doc = makeRecord("", 0, 10, 2000, 10, 1000);
    doc.traces.channels[2].samples[100] = 1000; // strong at the start
    doc.traces.channels[2].samples[1500] = 250; // weak further on
    ViewState state;
    state.clientWidth = 500;
    state.autoYZoom = true;
    EXPECT_FALSE(applyAutoYZoom(doc, state)) << "the tallest peak is in view: the zoom stays 32";
    state.scrollPos = 1200;
    EXPECT_TRUE(applyAutoYZoom(doc, state));
    EXPECT_EQ(state.yZoom, 128);
    state.scrollPos = 1600; // only the floor of maxValue / 64 is left
    applyAutoYZoom(doc, state);
    EXPECT_EQ(state.yZoom, 1000 * 32 / (1000 / 64));
    state.rawMode = true;
    state.scrollPos = 0;
    EXPECT_FALSE(applyAutoYZoom(doc, state)) << "not in raw mode";
}

TEST(WholeTraceXZoom, ShrinksALongTraceButNeverEnlargesAShortOne)
{
    const TraceRecord doc = makeRecord("", 0, 10, 8000);
    ViewState state;
    state.clientWidth = 1000;
    state.xZoom = 2048;
    EXPECT_EQ(wholeTraceXZoom(doc, state), 1000 * 2048 / 8000);
    state.clientWidth = 10000;
    EXPECT_EQ(wholeTraceXZoom(doc, state), 2048);
    state.clientWidth = 1;
    EXPECT_EQ(wholeTraceXZoom(doc, state), 1);
}

// Sets display settings for one test and puts the defaults back after it.
class NewViewSettings : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }
};

TEST_F(NewViewSettings, ANewViewStartsAtTheSavedZoomsAndRows)
{
    TraceRecord doc = makeRecord("ACGTACGT", 10, 10, 8000, 10, 1000);
    doc.traces.channels[0].samples[20] = 500; // the tallest visible peak: half the maximum
    doc.original = doc.edited;
    settings::xZoom = 4096;
    settings::yZoom = 0;
    settings::translationMode = TranslationMode::ThreeLines;
    settings::originalSequence = true;
    settings::autoYZoom = false;
    ViewState state = initialViewState(doc, 1000, 400);
    EXPECT_EQ(state.xZoom, 4096);
    EXPECT_FALSE(state.fitWidth);
    EXPECT_EQ(state.yZoom, 32) << "a zoom not above 0 gives the default";
    EXPECT_EQ(state.translationMode, TranslationMode::ThreeLines);
    EXPECT_TRUE(state.showOriginal);
    EXPECT_EQ(state.scrollPos, 0);
    EXPECT_LT(state.selectedBase, 0);
    EXPECT_LT(state.caretSample, 0);

    settings::xZoom = 0; // whole trace
    settings::autoYZoom = true;
    doc.original.clear();
    state = initialViewState(doc, 1000, 400);
    EXPECT_TRUE(state.fitWidth);
    EXPECT_EQ(state.xZoom, 1000 * 2048 / 8000);
    EXPECT_EQ(state.yZoom, 64) << "the tallest peak in view fills the area";
    EXPECT_FALSE(state.showOriginal) << "no original calls to show";

    settings::xZoom = -1;
    EXPECT_EQ(initialViewState(doc, 1000, 400).xZoom, 2048);
}

TEST(ScrollRange, ReachesEightSamplesPastTheEnd)
{
    TraceRecord doc = makeRecord("", 0, 10, 3000);
    doc.rawTraces = makeRecord("", 0, 10, 1000).traces;
    ViewState state;
    state.clientWidth = 1000;
    state.xZoom = 1024; // 2000 samples in view
    EXPECT_EQ(scrollRange(doc, state).maximum, 1008);
    EXPECT_TRUE(scrollRange(doc, state).enabled);
    state.rawMode = true; // the raw trace is shorter than the view
    EXPECT_FALSE(scrollRange(doc, state).enabled);
    state.xZoom = 2099; // 975 samples: 1000 - 975 + 8
    EXPECT_EQ(scrollRange(doc, state).maximum, 33);
}

} // namespace
