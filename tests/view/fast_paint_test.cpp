// The screen's off-screen image is drawn by a path of its own, straight into
// the image's pixels; here it must match, pixel for pixel, the same picture
// drawn through QPainter by the shared drawing functions, over real and
// crafted traces in every display mode and for areas that start and end
// anywhere, and a drag repaint must leave the window as a full repaint would.
#include "formats/trace_loader.h"
#include "support/shared_traces.h"
#include "support/test_names.h"
#include "view/font_family.h"
#include "view/glyph_masks.h"
#include "view/peak_move_area.h"
#include "view/pixel_canvas.h"
#include "view/view_layout.h"
#include "view/view_painter.h"
#include "view/view_status.h"
#include "view_test_support.h"

#include <QDir>
#include <QPainter>
#include <QTransform>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The area through QPainter: what offscreenImage gives, by the drawing functions.
QImage paintedThroughPainter(const QRect& clip, const TraceRecord& doc, const ViewState& state,
                             const DisplayLook& look)
{
    QImage image(clip.width(), clip.bottom() + 1, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.setWorldTransform(QTransform::fromTranslate(-clip.left(), 0));
    paintTraceBands(painter, doc, state, look);
    return image;
}

void expectSamePicture(const QRect& clip, const TraceRecord& doc, const ViewState& state, const DisplayLook& look,
                       const std::string& what)
{
    const QImage fast = offscreenImage(clip, doc, state, look, 1.0);
    const QImage reference = paintedThroughPainter(clip, doc, state, look);
    ASSERT_EQ(fast.size(), reference.size()) << what;
    const QRect differ = differingPixels(fast.convertToFormat(QImage::Format_RGB32), reference, reference.rect());
    EXPECT_TRUE(differ.isEmpty()) << what << ": pixels differ in x " << differ.left() << ".." << differ.right()
                                  << ", y " << differ.top() << ".." << differ.bottom();
    // Kept for a look when asked for; never stored in the repository.
    const QByteArray dump = qgetenv("TRACORA_PAINT_DUMP");
    if (!dump.isEmpty() && !fast.isNull())
        fast.save(QDir(QString::fromLocal8Bit(dump)).filePath(QString::fromStdString(testCaseName(what) + ".png")));
}

struct PaintCase {
    std::string name;
    std::function<void(ViewState&, DisplayLook&)> set;
};

ViewState baseState(const TraceRecord& doc, int width, int height)
{
    ViewState state;
    state.clientWidth = width;
    state.clientHeight = height;
    state.autoYZoom = true;
    applyAutoYZoom(doc, state);
    return state;
}

// Display modes, each over a few areas: whole client, a strip starting mid
// letter, a strip of the bands only, a one-column area.
const std::vector<PaintCase>& paintCases()
{
    static const std::vector<PaintCase> cases = {
        {"normal", [](ViewState&, DisplayLook&) {}},
        {"no quality", [](ViewState&, DisplayLook& l) { l.confidenceValues = false; }},
        {"zoomed in", [](ViewState& s, DisplayLook&) { s.xZoom = 9000; }},
        {"zoomed out", [](ViewState& s, DisplayLook&) { s.xZoom = 700; }},
        {"far out", [](ViewState& s, DisplayLook&) { s.xZoom = 90; s.scrollPos = 0; }},
        {"raw", [](ViewState& s, DisplayLook&) { s.rawMode = true; }},
        {"one line", [](ViewState& s, DisplayLook&) { s.translationMode = TranslationMode::OneLine; }},
        {"three lines", [](ViewState& s, DisplayLook&) { s.translationMode = TranslationMode::ThreeLines; }},
        {"frame two", [](ViewState& s, DisplayLook&) { s.translationMode = TranslationMode::Frame2; }},
        {"original", [](ViewState& s, DisplayLook&) { s.showOriginal = true; }},
        {"selection", [](ViewState& s, DisplayLook&) { s.selectedBase = 7; }},
        {"caret", [](ViewState& s, DisplayLook&) { s.caretSample = s.scrollPos + 130; }},
        {"bold", [](ViewState& s, DisplayLook& l) { l.font = fontBoldCourier; s.translationMode = TranslationMode::ThreeLines; }},
        {"fixedsys", [](ViewState& s, DisplayLook& l) { l.font = fontSystemFixed; s.selectedBase = 3; }},
        {"tall peaks", [](ViewState& s, DisplayLook&) { s.yZoom = 400; }},
    };
    return cases;
}

void checkEveryCase(const TraceRecord& doc, int32_t scrollPos, const std::string& trace)
{
    constexpr int width = 700;
    constexpr int height = 260;
    const std::vector<QRect> areas = {QRect(0, 0, width, height), QRect(333, 17, 211, 200), QRect(5, 0, 96, 70),
                                      QRect(401, 30, 1, 230)};
    for (const PaintCase& c : paintCases()) {
        ViewState state = baseState(doc, width, height);
        state.scrollPos = scrollPos;
        DisplayLook look;
        c.set(state, look);
        for (size_t a = 0; a < areas.size(); ++a)
            expectSamePicture(areas[a], doc, state, look, trace + " " + c.name + " area " + std::to_string(a));
    }
}

TEST(FastPaint, RealTraceMatchesThePainterPath)
{
    TraceRecord doc;
    loadTrace(sharedTracePath(QStringLiteral("3730.ab1")), doc);
    ASSERT_GT(doc.edited.size(), 100);
    doc.leftTrim = doc.edited.positions[20];
    doc.rightTrim = doc.edited.positions[60];
    checkEveryCase(doc, doc.edited.positions[12] - 40, "3730");
}

// Letters crowded closer than their width, of every colour class, on both
// sides of the trim edges, with every quality value, and an original row.
TEST(FastPaint, CraftedTraceMatchesThePainterPath)
{
    TraceRecord doc = makeRecord("ACGTNacgtn-RYKMSWBDHV*xACGTTGCA", 30, 5, 400, 300, 600);
    for (int32_t i = 0; i < doc.edited.size(); ++i)
        doc.edited.quality[size_t(i)] = uint8_t(i * 7 % 70);
    for (size_t c = 0; c < 4; ++c)
        for (size_t s = 0; s < doc.traces.channels[c].samples.size(); ++s)
            doc.traces.channels[c].samples[s] = int32_t((s * (37 + c * 11)) % 650);
    doc.rawTraces = doc.traces;
    doc.hasQuality = true;
    doc.original = doc.edited;
    doc.leftTrim = 52;
    doc.rightTrim = 111;
    checkEveryCase(doc, 0, "crafted");
}

// Zoomed out to a sample or more a column, the curves go down as one span a
// column per channel, each pixel written once. Here the channels cross,
// stay flat, run past the band both ways (some far enough below for a step
// to be cut to the image first) and end early, down to a single sample;
// at whole-trace zoom, at two samples a column and near one, over areas
// that start and end anywhere within a column block.
TEST(FastPaint, ZoomedOutCurvesMatchThePainterPath)
{
    constexpr int points = 9000;
    TraceRecord base = makeRecord("ACGTACGTAC", 20, 40, points, 10, 1000);
    auto& channels = base.traces.channels;
    for (int s = 0; s < points; ++s) {
        channels[0].samples[size_t(s)] = (s * 37) % 1000;                        // saw teeth crossing the others
        channels[1].samples[size_t(s)] = (s / 300) % 2 ? 800 : 100;               // flat runs
        channels[2].samples[size_t(s)] = s % 97 < 48 ? s % 97 * 20 : (96 - s % 97) * 20;
        channels[3].samples[size_t(s)] = s % 1000 == 7 ? 2000000000 : s % 1000 == 500 ? -2000000000 : 400;
    }
    base.rawTraces = base.traces;
    struct Shape {
        std::string name;
        std::function<void(TraceRecord&)> change;
    };
    const std::vector<Shape> shapes = {
        {"full", [](TraceRecord&) {}},
        {"far below only", [](TraceRecord& d) { d.traces.channels[3].samples.assign(points, -40); }},
        {"short channel", [](TraceRecord& d) { d.traces.channels[1].samples.resize(5000); }},
        {"one sample", [](TraceRecord& d) { d.traces.channels[2].samples.resize(1); }},
    };
    struct Zoom {
        std::string name;
        int32_t xZoom; // 0: the whole trace
        int32_t scrollPos;
    };
    const std::vector<Zoom> zooms = {
        {"whole trace", 0, 0},   {"two a column", 1024, 4300}, {"between", 1500, 4100},
        {"one a column", 2048, 4700}, {"smallest", 1, 0}};
    const std::vector<QRect> areas = {QRect(0, 0, 700, 260), QRect(61, 17, 140, 230), QRect(333, 40, 3, 200),
                                      QRect(699, 0, 1, 260)};
    for (const Shape& shape : shapes) {
        TraceRecord doc = base;
        shape.change(doc);
        for (const Zoom& zoom : zooms) {
            ViewState state = baseState(doc, 700, 260);
            state.xZoom = zoom.xZoom > 0 ? zoom.xZoom : wholeTraceXZoom(doc, state);
            state.scrollPos = zoom.scrollPos;
            state.yZoom = 45; // the tallest teeth cut at the top
            for (size_t a = 0; a < areas.size(); ++a)
                expectSamePicture(areas[a], doc, state, DisplayLook{},
                                  "spans " + shape.name + " " + zoom.name + " area " + std::to_string(a));
        }
    }
}

QImage wholeWindow(const TraceRecord& doc, const ViewState& state, const DisplayLook& look)
{
    QImage image = blankImage(state.clientWidth, state.clientHeight, Qt::magenta);
    QPainter painter(&image);
    paintView(painter, QRect(0, 0, state.clientWidth, state.clientHeight), doc, state, look);
    return image;
}

// A drag repaints only what the peak's move changed; the window must end
// up as a full repaint of the new state draws it, step after step, for
// small and long moves, numbered bases, every band the letters carry, and
// peaks near and past the window's edges.
TEST(FastPaint, PeakMoveRepaintLeavesTheWindowAsAFullRepaint)
{
    TraceRecord doc;
    loadTrace(sharedTracePath(QStringLiteral("3730.ab1")), doc);
    ASSERT_GT(doc.edited.size(), 100);
    struct MoveCase {
        std::string name;
        int32_t xZoom;
        TranslationMode mode;
        bool quality;
        int64_t base; // 9 is numbered at 820 and above, 49 at any zoom
        std::vector<int> steps;
    };
    const std::vector<MoveCase> cases = {
        {"one sample", 2048, TranslationMode::OneLine, true, 20, {1, -1, -1, 1, 2}},
        {"numbered", 2048, TranslationMode::ThreeLines, true, 9, {1, 3, -7, 2}},
        {"zoomed in far", 9000, TranslationMode::Frame2, false, 9, {1, -2, 5}},
        {"zoomed out", 700, TranslationMode::Frame3, true, 49, {1, -1, 4, -9}},
        {"at the left edge", 2048, TranslationMode::None, true, 5, {-3, -2, 4}},
        {"at the right edge", 2048, TranslationMode::OneLine, true, 45, {2, 2, -3}},
    };
    for (const MoveCase& c : cases) {
        ViewState state = baseState(doc, 620, 230);
        state.xZoom = c.xZoom;
        state.translationMode = c.mode;
        state.scrollPos = doc.edited.positions[5] - 2;
        state.selectedBase = c.base;
        DisplayLook look;
        look.confidenceValues = c.quality;
        if (c.name == "at the right edge")
            state.scrollPos = int32_t(doc.edited.positions[45] - widthToSamples(state.clientWidth, state.xZoom) + 3);
        const int32_t home = doc.edited.positions[size_t(c.base)];
        QImage window = wholeWindow(doc, state, look);
        for (const int step : c.steps) {
            int32_t& peak = doc.edited.positions[size_t(c.base)];
            const int32_t from = peak;
            peak = std::clamp(peak + step, doc.edited.positions[size_t(c.base - 1)] + 1,
                              doc.edited.positions[size_t(c.base + 1)] - 1);
            const QRect area = peakMoveArea(doc, state, look, c.base, from, peak);
            // As in a paint event, only the area asked for reaches the window.
            QPainter painter(&window);
            painter.setClipRect(area);
            paintView(painter, area, doc, state, look);
            painter.end();
            const QRect differ = differingPixels(window, wholeWindow(doc, state, look), window.rect());
            EXPECT_TRUE(differ.isEmpty()) << c.name << ", step " << step << ": stale pixels in x " << differ.left()
                                          << ".." << differ.right() << ", y " << differ.top() << ".."
                                          << differ.bottom();
        }
        doc.edited.positions[size_t(c.base)] = home;
    }
}

// Glyph rows are blended several pixels at a time; each pixel must come out
// as the single-pixel blend gives it, for every coverage, over pixels and
// colours from black to white, and for rows of every length and offset.
TEST(FastPaint, RowBlendEqualsThePixelBlend)
{
    std::vector<uint8_t> coverage(256 + 7);
    for (size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = uint8_t(i * 167 % 256);
    coverage[3] = 0;
    coverage[4] = 255;
    std::vector<QRgb> background(coverage.size());
    for (size_t i = 0; i < background.size(); ++i)
        background[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
    for (const QRgb color : {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 128, 64), qRgb(201, 7, 255)}) {
        for (const auto& [offset, count] : {std::pair{0, 263}, std::pair{1, 3}, std::pair{2, 4}, std::pair{5, 9}}) {
            std::vector<QRgb> rows = background;
            std::vector<QRgb> pixels = background;
            blendCoverageRow(rows.data() + offset, coverage.data() + offset, count, color);
            for (int i = offset; i < offset + count; ++i)
                blendCoverage(pixels[size_t(i)], color, coverage[size_t(i)]);
            EXPECT_EQ(rows, pixels) << "colour " << std::hex << color << std::dec << ", " << count << " from " << offset;
        }
    }
}

// Text the canvas cannot blend exactly (here a font without its raw glyphs,
// drawn by laying the text out) goes through a painter on the same image,
// still clipped to the image and placed by the canvas's origin.
TEST(FastPaint, TextTheCanvasCannotBlendIsDrawnByAPainter)
{
    static FontEntry laidOut = [] {
        FontEntry entry = FontEntry::measure(courierFamily().makeFont(screenFontSize), screenFontSize);
        entry.rawFont = QRawFont();
        return entry;
    }();
    // The image shows window columns 20 to 79; logical x = window x + 7.
    const auto draw = [](DrawTarget& target, bool withText) {
        target.fill(0, 0, 40, 30, qRgb(255, 255, 215));
        target.setOrigin(7, 3);
        if (!withText)
            return;
        target.text(laidOut, 33, 2, "A5", qRgb(0, 0, 255)); // over the shading's edge
        target.text(laidOut, 24, 9, "g", qRgb(255, 0, 0));  // partly left of the image
    };
    const auto onCanvas = [&](bool withText) {
        QImage image = blankImage(60, 30, Qt::magenta);
        PixelCanvas canvas(image, 20);
        draw(canvas, withText);
        return image;
    };
    QImage painted = blankImage(60, 30, Qt::magenta);
    {
        QPainter painter(&painted);
        painter.setWorldTransform(QTransform::fromTranslate(-20, 0));
        PainterTarget target(painter);
        draw(target, true);
    }
    const QImage withText = onCanvas(true);
    const QRect ink = differingPixels(withText, onCanvas(false), withText.rect());
    EXPECT_TRUE(ink.left() == 0 && ink.right() > 10) << "both texts show, the letter cut at the left edge";
    EXPECT_TRUE(differingPixels(withText, painted, painted.rect()).isEmpty());
}

} // namespace
