// Painting a whole view: band layout, trims, raw mode, the start panel and
// strips painted on their own.
#include "view/draw_colors.h"
#include "view/font_family.h"
#include "view/start_panel.h"
#include "view/system_colors.h"
#include "view/view_layout.h"
#include "view/view_painter.h"
#include "view_test_support.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

ViewState stateFor(int width, int height, int32_t xZoom = 2048)
{
    ViewState state;
    state.clientWidth = width;
    state.clientHeight = height;
    state.xZoom = xZoom;
    state.autoYZoom = false;
    return state;
}

QImage paint(const TraceRecord& doc, const ViewState& state, const DisplayLook& look = {})
{
    QImage image = blankImage(state.clientWidth, state.clientHeight, Qt::magenta);
    QPainter painter(&image);
    paintView(painter, QRect(0, 0, state.clientWidth, state.clientHeight), doc, state, look);
    return image;
}

TEST(PaintView, DoubleDensityImageHasTwiceThePixelsOfTheSamePicture)
{
    const TraceRecord doc = makeRecord("TTT", 100, 40, 400);
    const ViewState state = stateFor(300, 200);
    const QRect clip(50, 0, 200, 120);
    const QImage single = offscreenImage(clip, doc, state, {}, 1.0);
    const QImage twice = offscreenImage(clip, doc, state, {}, 2.0);
    EXPECT_EQ(single.size(), QSize(200, 120));
    EXPECT_EQ(twice.size(), QSize(400, 240));
    EXPECT_EQ(twice.devicePixelRatio(), 2.0);
    const BandLayout layout = screenLayout(doc, state, {});
    const QRect letters(0, layout.basesRowTop, 200, layout.lineHeight);
    const QRect a = inkBounds(single, letters, windowColor());
    const QRect b = inkBounds(twice, QRect(letters.topLeft() * 2, letters.size() * 2), windowColor());
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NEAR(b.left(), 2 * a.left(), 3) << "the letters stand at the same window places";
    EXPECT_NEAR(b.right(), 2 * a.right() + 1, 3);
    EXPECT_GT(b.height(), a.height() * 3 / 2) << "drawn at the finer resolution, not scaled up later";
}

TEST(PaintView, BaseIsCentredOnItsPeakAtEitherZoom)
{
    TraceRecord doc = makeRecord("T", 100, 10, 400);
    for (const int32_t xZoom : {2048, 1024}) {
        const ViewState state = stateFor(300, 200, xZoom);
        const QImage image = paint(doc, state);
        const BandLayout layout = screenLayout(doc, state, {});
        const FontEntry& font = displayFont(screenFontSize);
        const int centre = 100 * xZoom / 2048;
        // The quality box starts half a character left of the peak.
        const int boxRow = layout.basesRowTop - layout.qualityHeight;
        const QRect box = inkBounds(image, QRect(0, boxRow, 300, 1), windowColor());
        EXPECT_EQ(box.left(), centre - font.charWidths['T'] / 2) << "xZoom " << xZoom;
        EXPECT_EQ(box.width(), font.avgCharWidth);
        const QRect letter = inkBounds(image, QRect(0, layout.basesRowTop, 300, layout.lineHeight), windowColor());
        EXPECT_NEAR((letter.left() + letter.right()) / 2.0, centre, 1.5) << "xZoom " << xZoom;
    }
}

TEST(PaintView, NumbersEveryFiftyBasesUpTo819AndEveryTenAbove)
{
    // 200 bases 12 samples apart; the dots sit on the last row of the number band.
    const TraceRecord doc = makeRecord(QByteArray(200, 'A'), 6, 12, 2500, 0);
    for (const auto& [xZoom, interval] : {std::pair{819, 50}, std::pair{820, 10}, std::pair{2048, 10}}) {
        const ViewState state = stateFor(int(((int64_t(2500) * xZoom) >> 11) + 20), 200, xZoom);
        const QImage image = paint(doc, state);
        const int dotRow = screenLayout(doc, state, {}).lineHeight - 1;
        std::vector<int> expected;
        for (int i = interval - 1; i < 200; i += interval)
            expected.push_back(int((int64_t(doc.edited.positions[size_t(i)]) * xZoom) >> 11));
        std::vector<int> dots;
        for (int x = 0; x < state.clientWidth; ++x)
            if (image.pixel(x, dotRow) == qRgb(0, 0, 0))
                dots.push_back(x);
        EXPECT_EQ(dots, expected) << "xZoom " << xZoom;
    }
}

TEST(PaintView, TrimShadingCoversOnlyTheTrimmedStretches)
{
    TraceRecord doc = makeRecord("ACGTACGT", 300, 30, 1000, 0);
    doc.leftTrim = 200;
    doc.rightTrim = 600;
    const ViewState state = stateFor(800, 240);
    const QImage image = paint(doc, state);
    const QColor shade = colorOf(trimShadeColor);
    const int y = screenLayout(doc, state, {}).traceTop + 10; // above the flat curves at 0
    EXPECT_EQ(image.pixelColor(0, y), shade);
    EXPECT_EQ(image.pixelColor(199, y), shade);
    EXPECT_EQ(image.pixelColor(200, y), windowColor());
    EXPECT_EQ(image.pixelColor(599, y), windowColor());
    EXPECT_EQ(image.pixelColor(600, y), shade);
    EXPECT_EQ(image.pixelColor(799, y), shade);
    EXPECT_EQ(image.pixelColor(100, 0), shade) << "the shading runs the full height";
}

TEST(PaintView, RawModeShowsOnlyTheRawCurvesOverTheWholeHeight)
{
    TraceRecord doc = makeRecord("ACGTACGT", 20, 30, 400);
    doc.leftTrim = 100;
    doc.rawTraces = doc.traces;
    doc.rawTraces.channelCount = 1;
    doc.rawTraces.channels[0].samples.assign(400, 512);
    doc.rawTraces.maxValue = 1024;
    ViewState state = stateFor(400, 200);
    state.rawMode = true;
    const QImage image = paint(doc, state);
    const QColor g = colorOf(defaultTraceColors[colorG]);
    // Half the maximum at yZoom 32 sits half-way down the client area.
    EXPECT_EQ(countColor(image, QRect(0, 100, 400, 1), g), 400);
    const QRect ink = inkBounds(image, image.rect(), windowColor());
    EXPECT_EQ(ink, QRect(0, 100, 400, 1)) << "no letters, numbers or trim shading";
}

TEST(PaintView, EmptyDocumentShowsTheStartPanel)
{
    const TraceRecord doc;
    const ViewState state = stateFor(600, 400);
    const QImage image = paint(doc, state);
    const QImage& picture = startPicture();
    const int left = (600 - picture.width()) / 2;
    const int top = (400 - picture.height()) / 2;
    EXPECT_EQ(image.pixel(3, 3), buttonFaceColor().rgb());
    EXPECT_EQ(image.pixel(left - 2, top + 20), buttonShadowColor().rgb());
    EXPECT_EQ(image.copy(left, top, picture.width(), picture.height()), picture.convertToFormat(image.format()));
    // The name is written white with a black shadow 2 pixels down and right.
    const QRect name = inkBounds(picture, QRect(17, 17, 120, 36), Qt::white);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(countColor(picture, QRect(17, 17, 140, 40), Qt::white) > 20, true);
}

TEST(PaintView, StartPanelOfASmallWindowKeepsThePictureInside)
{
    const ViewState state = stateFor(100, 80);
    const QImage image = paint(TraceRecord(), state);
    EXPECT_EQ(image.pixelColor(0, 0), startPicture().pixelColor(0, 0)) << "left and top never below 0";
}

TEST(PaintView, StripsPaintExactlyWhatTheWholeViewPaints)
{
    TraceRecord doc = makeRecord(QByteArray("ACGTNRYacgt-ACGTTGCA").repeated(20), 8, 11, 4500, 0);
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < 4500; ++s)
            doc.traces.channels[size_t(c)].samples[size_t(s)] = (s * (c + 3) * 37) % 900;
    doc.traces.recomputeMax();
    doc.leftTrim = 130;
    doc.rightTrim = 3000;
    ViewState state = stateFor(700, 260, 3000);
    state.scrollPos = 211;
    state.translationMode = TranslationMode::ThreeLines;
    state.selectedBase = 40;
    const QImage whole = paint(doc, state);
    // Full-height strips as scrolling exposes them, and the sequence bands as an edit repaints them.
    const BandLayout layout = screenLayout(doc, state, {});
    const QRect bands(100, layout.basesRowTop - layout.qualityHeight - layout.lineHeight, 200,
                      layout.bandsBottom - (layout.basesRowTop - layout.qualityHeight - layout.lineHeight));
    std::vector<QRect> strips{bands};
    for (int x = 0; x < 700; x += 9)
        strips.emplace_back(x, 0, 9, 260);
    for (const QRect& strip : strips) {
        QImage image = whole.copy();
        image.fill(Qt::magenta);
        QPainter painter(&image);
        paintView(painter, strip, doc, state, {});
        painter.end();
        const QRect painted(strip.left(), 0, strip.width(), strip.bottom() + 1);
        const QRect differ = differingPixels(image, whole, painted);
        EXPECT_TRUE(differ.isEmpty()) << "strip at " << strip.left() << " width " << strip.width() << " differs in "
                                      << differ.x() << "," << differ.y() << " " << differ.width() << "x"
                                      << differ.height();
        EXPECT_EQ(image.pixelColor(strip.left() > 0 ? strip.left() - 1 : strip.right() + 1, 0), QColor(Qt::magenta))
            << "nothing outside the strip";
    }
}

TEST(PaintView, CaretIsADarkBarUnderTheNumbers)
{
    TraceRecord doc = makeRecord("ACGT", 20, 30, 400);
    ViewState state = stateFor(300, 200, 4096);
    state.caretSample = 50;
    const QImage image = paint(doc, state);
    const BandLayout layout = screenLayout(doc, state, {});
    const QRect caret(100, layout.basesRowTop, 2, layout.lineHeight);
    EXPECT_EQ(countColor(image, caret, colorOf(caretColor)), caret.width() * caret.height());
    EXPECT_EQ(countColor(image, caret.adjusted(-1, -1, 1, 1), colorOf(caretColor)), caret.width() * caret.height());
}

TEST(BandLayout, BandsStackFromTheTop)
{
    struct Case {
        bool quality;
        bool original;
        TranslationMode mode;
        int basesRowTop;
        int bandsBottom;
        int traceTop;
    };
    // t = 16, o = 12
    for (const Case c : {Case{false, false, TranslationMode::None, 16, 32, 35},
                         Case{true, false, TranslationMode::None, 16 + 11, 43, 46},
                         Case{true, true, TranslationMode::OneLine, 11 + 16 + 11, 38 + 32, 38 + 32 + 3},
                         Case{false, false, TranslationMode::ThreeLines, 16, 16 + 16 + 16 + 16, 16 + 48 + 3}}) {
        const BandLayout layout = bandLayout(16, 12, c.quality, c.original, c.mode, 300);
        EXPECT_EQ(layout.basesRowTop, c.basesRowTop);
        EXPECT_EQ(layout.bandsBottom, c.bandsBottom);
        EXPECT_EQ(layout.traceTop, c.traceTop);
        EXPECT_EQ(layout.traceHeight, 300 - c.traceTop - 1);
    }
    // An odd line height rounds the third translation row down to an even number of pixels.
    EXPECT_EQ(bandLayout(15, 12, false, false, TranslationMode::ThreeLines, 300).bandsBottom, 15 + 15 + 15 + 14);
}

TEST(Coordinates, ConvertBetweenSamplesAndPixels)
{
    ViewState state = stateFor(1000, 100, 1024);
    state.scrollPos = 300;
    EXPECT_EQ(sampleToX(101, 1024), 50);
    EXPECT_EQ(sampleToWindowX(400, state), 50);
    EXPECT_EQ(widthToSamples(1000, 1024), 2000);
    EXPECT_EQ(visibleSamples(state), 2000);
    EXPECT_EQ(windowXToSample(50, state), 402);
    state.xZoom = 8192; // four pixels a sample: the pointer picks the nearer sample
    EXPECT_EQ(windowXToSample(0, state), 300);
    EXPECT_EQ(windowXToSample(5, state), 302);
}

} // namespace
