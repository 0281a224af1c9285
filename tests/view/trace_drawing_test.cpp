// The drawing functions, checked by where ink lands and which colour it has.
#include "analysis/genetic_code_list.h"
#include "view/draw_colors.h"
#include "view/font_family.h"
#include "view/trace_drawing.h"
#include "view_test_support.h"

#include <QPainter>
#include <cmath>
#include <optional>
#include <gtest/gtest.h>

namespace {

const TraceColors colors = defaultTraceColors;

// Draws with the band's top at row `top` and logical x 0 at column 0.
template <typename Draw>
void drawBand(QImage& image, int top, Draw draw)
{
    QPainter painter(&image);
    painter.translate(0, top);
    draw(painter);
}

TEST(DrawTraces, PeakTallerThanTheAreaIsCutFlatAtItsTop)
{
    TraceRecord r = makeRecord("", 0, 10, 200, 0, 1000);
    auto& samples = r.traces.channels[1].samples; // the A channel
    for (int s = 0; s < 200; ++s)
        samples[size_t(s)] = std::max(0, 1000 - std::abs(s - 100) * 10); // a tent peaking at maxValue
    QImage image = blankImage(200, 140);
    const int top = 20;
    const int height = 100;
    // At yZoom 64 the curve is twice as tall as the area: what lies above half the maximum is cut.
    drawBand(image, top, [&](QPainter& p) { drawTraces(r.traces, p, colors, height, 2048, 64, 1); });

    const QColor a = colorOf(colors[colorA]);
    EXPECT_EQ(countColor(image, QRect(0, 0, 200, top), a), 0) << "nothing is drawn above the area";
    EXPECT_EQ(countColor(image, QRect(51, top, 99, 1), a), 99) << "samples 51 - 149 run flat along the top row";
    // Lower down the tent keeps its true height: 200 at sample 20.
    const int64_t scale = int64_t(height) * 64 * 64 / 1000;
    EXPECT_EQ(image.pixelColor(20, top + height - int((200 * scale) >> 11)), a);
}

TEST(DrawTraces, ChannelsWithoutABaseLetterTakeComplementColoursInTurn)
{
    struct Case {
        uint8_t letters[4];
        ColorRef expected[4];
    };
    const Case cases[] = {
        {{'N', 'X', 0, '-'},
         {complementColor(colors[colorG]), complementColor(colors[colorA]), complementColor(colors[colorT]),
          complementColor(colors[colorC])}},
        {{'A', 'X', 0, 'C'}, {colors[colorA], complementColor(colors[colorG]), complementColor(colors[colorA]),
                              colors[colorC]}},
    };
    for (const Case& c : cases) {
        TraceRecord r = makeRecord("", 0, 10, 100, 0, 100);
        for (int i = 0; i < 4; ++i) {
            r.traces.channels[size_t(i)].base = c.letters[i];
            r.traces.channels[size_t(i)].samples.assign(100, 20 * (i + 1)); // flat lines at different heights
        }
        const QColor grey(128, 128, 128); // the complement of black is white: a grey page shows both
        QImage image = blankImage(100, 100, grey);
        const int height = 100;
        drawBand(image, 0, [&](QPainter& p) { drawTraces(r.traces, p, colors, height, 2048, 32, 1); });
        for (int i = 0; i < 4; ++i) {
            const int level = 20 * (i + 1);
            const int y = height - int((level * (int64_t(height) * 32 * 64 / 100)) >> 11);
            EXPECT_EQ(image.pixelColor(50, y), colorOf(c.expected[i])) << "channel " << i;
        }
    }
}

TEST(DrawTraces, LongCurvesStayUnbrokenAcrossPolylines)
{
    const int points = 3 * maxPolylinePoints + 10;
    TraceRecord r = makeRecord("", 0, 10, points, 0, 100);
    r.traces.channelCount = 1;
    r.traces.channels[0].base = 'T';
    for (int s = 0; s < points; ++s)
        r.traces.channels[0].samples[size_t(s)] = s % 2 ? 100 : 0; // a zigzag over the whole height
    // Two pixels a sample: the column between two samples is drawn only by the segment joining them.
    const int width = 2 * points;
    QImage image = blankImage(width, 51);
    drawBand(image, 0, [&](QPainter& p) { drawTraces(r.traces, p, colors, 50, 4096, 32, 1); });
    const QColor t = colorOf(colors[colorT]);
    // Every sample's point is drawn and each column's stroke meets the next one's.
    std::optional<QRect> previous;
    for (int x = 0; x < width - 2; ++x) {
        if (x % 2 == 0) {
            ASSERT_EQ(image.pixelColor(x, x % 4 ? 0 : 50), t) << "sample " << x / 2;
        }
        const QRect stroke = inkBounds(image, QRect(x, 0, 1, 51), Qt::white);
        ASSERT_FALSE(stroke.isEmpty()) << "column " << x;
        if (previous) {
            ASSERT_LE(std::max(previous->top(), stroke.top()), std::min(previous->bottom(), stroke.bottom()) + 1)
                << "gap between columns " << x - 1 << " and " << x;
        }
        previous = stroke;
    }
}

TEST(DrawBaseNumbers, NumbersAreCentredOverADotOnTheirPeak)
{
    const TraceRecord r = makeRecord(QByteArray(60, 'A'), 6, 12, 800);
    const FontEntry& font = displayFont(screenFontSize);
    QImage image = blankImage(800, font.lineHeight);
    drawBand(image, 0, [&](QPainter& p) { drawBaseNumbers(r.edited, p, font, 2048, 7); });
    std::vector<int> dots;
    for (int x = 0; x < 800; ++x)
        if (image.pixelColor(x, font.lineHeight - 1) != QColor(Qt::white))
            dots.push_back(x);
    EXPECT_EQ(dots, (std::vector<int>{r.edited.positions[6], r.edited.positions[13], r.edited.positions[20],
                                      r.edited.positions[27], r.edited.positions[34], r.edited.positions[41],
                                      r.edited.positions[48], r.edited.positions[55]}))
        << "every 7th base, counted from 1";
    for (const int x : {r.edited.positions[6], r.edited.positions[13]}) {
        const QRect digits = inkBounds(image, QRect(x - 3 * font.avgCharWidth, 0, 6 * font.avgCharWidth,
                                                    font.lineHeight - 1), Qt::white);
        EXPECT_NEAR((digits.left() + digits.right()) / 2.0, x, 1.5);
    }
}

TEST(DrawBases, QualityBarsFillTheirBoxByQuality)
{
    FontEntry font = displayFont(screenFontSize);
    font.lineHeight = 12; // quality band 8 pixels, grey box 6
    TraceRecord r = makeRecord("AAAA", 20, 40, 200);
    r.edited.quality = {0, 30, 99, 59};
    QImage image = blankImage(200, 40);
    BaseRowOptions options;
    options.quality = true;
    drawBand(image, 0, [&](QPainter& p) { drawBases(r.edited, p, colors, 2048, font, options); });

    const QColor grey = colorOf(qualityBoxColor);
    const QColor a = colorOf(colors[colorA]);
    const int expectedBars[4] = {0, 3, 6, 5}; // 60 and above fill the box
    for (int i = 0; i < 4; ++i) {
        const int x = r.edited.positions[size_t(i)] - font.charWidths['A'] / 2 + 1;
        int bar = 0;
        int box = 0;
        for (int y = 0; y < 6; ++y) {
            bar += image.pixelColor(x, y) == a;
            box += image.pixelColor(x, y) == grey;
        }
        EXPECT_EQ(bar, expectedBars[i]) << "quality " << int(r.edited.quality[size_t(i)]);
        EXPECT_EQ(box + bar, 6);
        EXPECT_EQ(image.pixelColor(x, 6), QColor(Qt::white)) << "two clear rows above the letter";
        if (bar > 0) {
            EXPECT_EQ(image.pixelColor(x, 5), a) << "the bar grows up from the bottom of its box";
        }
    }
}

TEST(DrawBases, LettersTakeTheColourOfTheirBase)
{
    const TraceRecord r = makeRecord("AcGtNryX-u", 15, 30, 400);
    const FontEntry& font = displayFont(screenFontSize);
    QImage image = blankImage(320, font.lineHeight);
    drawBand(image, 0, [&](QPainter& p) { drawBases(r.edited, p, colors, 2048, font, {}); });
    const ColorRef expected[] = {colors[colorA], colors[colorC], colors[colorG], colors[colorT], colors[colorN],
                                 colors[colorN], colors[colorN], blackColor,     blackColor,     blackColor};
    for (int i = 0; i < 10; ++i) {
        const int x = r.edited.positions[size_t(i)];
        const auto ink = strongestInk(image, QRect(x - 8, 0, 16, font.lineHeight), Qt::white);
        ASSERT_TRUE(ink) << "letter " << i;
        EXPECT_TRUE(isShadeOf(*ink, colorOf(expected[i]), Qt::white))
            << "letter " << char(r.edited.bases[size_t(i)]) << " drawn " << ink->name().toStdString();
    }
}

struct TranslationCase {
    const char* name;
    TranslationMode mode;
    bool drawn[3];   // frames drawn
    int rowStep;     // pixels between the rows of frames 1, 2 and 3, in half lines
};

std::string caseName(const ::testing::TestParamInfo<TranslationCase>& c)
{
    return c.param.name;
}

class DrawBasesTranslation : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(DrawBasesTranslation, RowsSitAtTheirOffsetsInFrameColours)
{
    const TranslationCase& c = GetParam();
    // AAA in every frame: each codon is K, so the rows differ only by place and colour.
    const TraceRecord r = makeRecord("AAAAAAAA", 20, 40, 400);
    const FontEntry& font = displayFont(screenFontSize);
    QImage image = blankImage(400, 5 * font.lineHeight);
    BaseRowOptions options;
    options.translation = c.mode;
    options.geneticCode = &builtInGeneticCode();
    drawBand(image, 0, [&](QPainter& p) { drawBases(r.edited, p, colors, 2048, font, options); });

    const int t = font.lineHeight;
    std::optional<int> firstTop;
    for (int i = 0; i < 8; ++i) {
        const int x = r.edited.positions[size_t(i)];
        const QRect below(x - 10, t, 20, 4 * t);
        const QRect ink = inkBounds(image, below, Qt::white);
        const int frame = i % 3;
        const bool expectDrawn = i < 6 && c.drawn[frame]; // the last two bases start no codon
        ASSERT_EQ(!ink.isEmpty(), expectDrawn) << "base " << i;
        if (!expectDrawn)
            continue;
        const auto strongest = strongestInk(image, below, Qt::white);
        EXPECT_TRUE(isShadeOf(*strongest, colorOf(colors[size_t(colorFrame1 + frame)]), Qt::white)) << "base " << i;
        if (!firstTop)
            firstTop = ink.top() - frame * c.rowStep * (t >> 1);
        EXPECT_EQ(ink.top(), *firstTop + frame * c.rowStep * (t >> 1)) << "base " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DrawBasesTranslation,
    ::testing::Values(TranslationCase{"ThreeLines", TranslationMode::ThreeLines, {true, true, true}, 1},
                      TranslationCase{"OneLine", TranslationMode::OneLine, {true, true, true}, 0},
                      TranslationCase{"Frame2", TranslationMode::Frame2, {false, true, false}, 1},
                      TranslationCase{"None", TranslationMode::None, {false, false, false}, 0}),
    caseName);

TEST(DrawBases, TranslationRowStartsOneLineBelowTheLetters)
{
    const TraceRecord r = makeRecord("AAA", 20, 40, 200);
    const FontEntry& font = displayFont(screenFontSize);
    QImage image = blankImage(200, 3 * font.lineHeight);
    BaseRowOptions options;
    options.translation = TranslationMode::OneLine;
    options.geneticCode = &builtInGeneticCode();
    drawBand(image, 0, [&](QPainter& p) { drawBases(r.edited, p, colors, 2048, font, options); });
    const QRect letter = inkBounds(image, QRect(10, 0, 20, font.lineHeight), Qt::white);
    const QRect aminoAcid = inkBounds(image, QRect(10, font.lineHeight, 20, 2 * font.lineHeight), Qt::white);
    ASSERT_FALSE(letter.isEmpty());
    ASSERT_FALSE(aminoAcid.isEmpty());
    // Both capitals sit on the same baseline within their cells.
    EXPECT_EQ(aminoAcid.bottom() - letter.bottom(), font.lineHeight);
}

TEST(DrawBases, SelectedLetterGetsAGreyCell)
{
    const TraceRecord r = makeRecord("ACGT", 20, 40, 200);
    const FontEntry& font = displayFont(screenFontSize);
    QImage image = blankImage(200, font.lineHeight);
    BaseRowOptions options;
    options.selectedBase = 2;
    options.drawSelection = true;
    drawBand(image, 0, [&](QPainter& p) { drawBases(r.edited, p, colors, 2048, font, options); });
    const QColor back = colorOf(selectionBackColor);
    const int cell = r.edited.positions[2] - font.charWidths['G'] / 2;
    EXPECT_EQ(image.pixelColor(cell, 0), back);
    EXPECT_EQ(image.pixelColor(cell + font.charWidths['G'] - 1, font.lineHeight - 1), back);
    EXPECT_EQ(countColor(image, QRect(0, 0, cell, font.lineHeight), back), 0) << "only the selected cell is grey";
    EXPECT_EQ(countColor(image, QRect(cell + font.charWidths['G'], 0, 200, font.lineHeight), back), 0);
    EXPECT_TRUE(isShadeOf(*strongestInk(image, QRect(cell, 0, font.charWidths['G'], font.lineHeight), back),
                          colorOf(colors[colorG]), back));
}

} // namespace

namespace {

// Everything that reaches into a narrow clip is drawn there exactly as a
// drawing of the whole band draws it: culling never drops a letter, number
// or curve segment at the edges.
TEST(DrawingFunctions, DrawInANarrowClipWhatTheyDrawThereUnclipped)
{
    TraceRecord r = makeRecord(QByteArray("ACGTNRYacgt-ACGTTGCA").repeated(12), 8, 11, 2700, 0);
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < 2700; ++s) // gentle curves: every segment runs more across than down
            r.traces.channels[size_t(c)].samples[size_t(s)] = 400 + int(300 * std::sin((s + 40 * c) / 23.0));
    r.traces.recomputeMax();
    const FontEntry& font = displayFont(screenFontSize);
    BaseRowOptions options;
    options.quality = true;
    options.translation = TranslationMode::ThreeLines;
    options.geneticCode = &builtInGeneticCode();
    options.drawSelection = true;
    options.selectedBase = 30;
    for (const int32_t xZoom : {700, 2048, 6000}) {
        const int width = int((int64_t(2700) * xZoom) >> 11);
        auto draw = [&](QPainter& p) {
            drawBaseNumbers(r.edited, p, font, xZoom, 10);
            p.translate(0, font.lineHeight);
            drawBases(r.edited, p, colors, xZoom, font, options);
            p.translate(0, 4 * font.lineHeight);
            drawTraces(r.traces, p, colors, 100, xZoom, 32, 1);
        };
        const int height = 5 * font.lineHeight + 101;
        QImage whole = blankImage(width, height);
        drawBand(whole, 0, draw);
        for (int x = 0; x < std::min(width, 900); x += 7) {
            QImage strip = blankImage(width, height, Qt::magenta);
            {
                QPainter p(&strip);
                p.fillRect(QRect(x, 0, 7, height), Qt::white);
                p.setClipRect(QRect(x, 0, 7, height));
                draw(p);
            }
            const QRect differ = differingPixels(strip, whole, QRect(x, 0, 7, height));
            ASSERT_TRUE(differ.isEmpty()) << "xZoom " << xZoom << " strip at " << x << " differs at " << differ.x()
                                          << "," << differ.y();
        }
    }
}

} // namespace
