// The picture copy of the visible part of a view.
#include "view/chromatogram_picture.h"
#include "view/draw_colors.h"
#include "view/font_family.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

namespace {

ViewState visibleState()
{
    ViewState state;
    state.clientWidth = 800;
    state.clientHeight = 300;
    state.xZoom = 2048;
    state.scrollPos = 1000;
    return state;
}

TEST(ChromatogramPicture, HalfWidthAndDoubleHeightAtFiftyAndTwoHundredPercent)
{
    TraceRecord doc = makeRecord(QByteArray("ACGT").repeated(19), 100, 200, 4000, 300);
    const ViewState state = visibleState();
    PictureOptions options;
    options.xScale = 50;
    options.yScale = 200;
    const QImage picture = chromatogramPicture(doc, state, {}, options);
    EXPECT_EQ(picture.width(), 400);
    EXPECT_EQ(picture.height(), 600);

    // The letters are twice the screen size: 24 pixels.
    const FontEntry& font = courierFamily().entry(24);
    const int rowTop = font.lineHeight + (font.lineHeight - font.lineHeight / 3); // numbers, then quality
    const int letterHeight = inkBounds(picture, QRect(0, rowTop, 400, font.lineHeight), Qt::white).height();
    EXPECT_GE(letterHeight, 14);
    EXPECT_LE(letterHeight, font.lineHeight);

    // The base at sample 1100 lands at ((1100 - 1000) * z) >> 11 with z = 1024.
    const int x = (100 * 1024) >> 11;
    const QRect letter = inkBounds(picture, QRect(x - font.avgCharWidth, rowTop, 2 * font.avgCharWidth,
                                                  font.lineHeight), Qt::white);
    EXPECT_NEAR((letter.left() + letter.right()) / 2.0, x, 1.5);
}

TEST(ChromatogramPicture, ZeroXScaleCopiesAtOneHundredPercent)
{
    const TraceRecord doc = makeRecord("ACGT", 10, 10, 4000);
    PictureOptions options;
    options.xScale = 0;
    const QImage picture = chromatogramPicture(doc, visibleState(), {}, options);
    EXPECT_EQ(picture.size(), QSize(800, 300));
}

TEST(ChromatogramPicture, CurvesUseThePenWidthAndReachTheBottomRow)
{
    TraceRecord doc = makeRecord("", 10, 10, 4000, 0);
    doc.traces.channelCount = 1; // the G channel alone, flat at zero
    PictureOptions options;
    options.penWidth = 5;
    options.numbers = false;
    const QImage picture = chromatogramPicture(doc, visibleState(), {}, options);
    // Height = picture height - curves' top - 1: zero sits on the last row but one.
    const QColor g = colorOf(defaultTraceColors[colorG]);
    int thickness = 0;
    for (int y = 0; y < picture.height(); ++y)
        thickness += picture.pixelColor(400, y) == g;
    EXPECT_GE(thickness, 3) << "a wide pen, cut by the picture's bottom edge";
    EXPECT_EQ(picture.pixelColor(400, picture.height() - 2), g);
}

TEST(ChromatogramPicture, NothingToCopyGivesNoPicture)
{
    const TraceRecord empty;
    EXPECT_TRUE(chromatogramPicture(empty, visibleState(), {}, {}).isNull());
    const TraceRecord doc = makeRecord("ACGT", 10, 10, 4000);
    PictureOptions tooLarge;
    tooLarge.xScale = 1000000;
    EXPECT_TRUE(chromatogramPicture(doc, visibleState(), {}, tooLarge).isNull());
    PictureOptions flat;
    flat.yScale = 0;
    EXPECT_TRUE(chromatogramPicture(doc, visibleState(), {}, flat).isNull());
}

} // namespace
