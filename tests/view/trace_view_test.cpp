// The view widget on a real document: initial update, hints, scrolling,
// zoom keys and sliders, status panes and the start panel.
#include "document/range.h"
#include "document/trace_file.h"
#include "platform/settings.h"
#include "view/start_panel.h"
#include "view/system_colors.h"
#include "view/peak_move_area.h"
#include "view/trace_view.h"
#include "view/view_layout.h"
#include "view/view_painter.h"
#include "view/view_status.h"
#include "view/zoom_slider.h"
#include "view_input.h"
#include "view_test_support.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct PaneRecorder : StatusPanes {
    std::array<QString, 2> panes{QStringLiteral("old 0"), QStringLiteral("old 1")};
    void setPaneText(int pane, const QString& text) override { panes.at(size_t(pane)) = text; }
};

// Keeps the regions the view's client area paints.
struct PaintSpy : QObject {
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

// Lets the pending paints happen.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

constexpr int viewWidth = 400; // the client is as wide: no frame, no vertical bar

// A window's view with its sliders (track 300) and panes, over a document.
class TraceViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plainViewSettings();
        settings::yZoom = 32;
        view = std::make_unique<CTraceView>();
        xSlider.resize(317, 20);
        ySlider.resize(20, 317);
        xSlider.target = [this](int32_t zoom) { view->SetXZoom(zoom); };
        ySlider.target = [this](int32_t zoom) { view->SetYZoom(zoom); };
        view->setFrameControls(&panes, &xSlider, &ySlider);
        view->resize(viewWidth, 220);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->viewport()->installEventFilter(&spy);
        doc.AddView(view.get());
    }

    // Loads a trace of `points` samples with a base every 10 samples into
    // the window, as opening a file does.
    void open(int points, const QByteArray& bases = "ACGTACGTAC")
    {
        doc.mutableRecord() = makeRecord(bases, 5, 10, points);
        doc.mutableRecord().sampleName = QStringLiteral("clone 7");
        view->OnInitialUpdate();
        settle();
    }

    int32_t scrollPos() const { return view->state().scrollPos; }

    CTraceFile doc;
    CXZoomSlider xSlider;
    CYZoomSlider ySlider;
    PaneRecorder panes;
    PaintSpy spy;
    std::unique_ptr<CTraceView> view;
};

TEST_F(TraceViewTest, EmptyDocumentShowsTheStartPanel)
{
    view->resize(600, 400); // room around the picture
    view->OnInitialUpdate();
    settle();
    EXPECT_EQ(panes.panes[0], QString()) << "both panes cleared";
    EXPECT_EQ(panes.panes[1], QString());
    EXPECT_FALSE(view->horizontalScrollBar()->isEnabled());
    const QImage image = view->viewport()->grab().toImage();
    const QImage& picture = startPicture();
    const QPoint centre(image.width() / 2, image.height() / 2);
    // The picture's corner, never above or left of the client's.
    const QPoint corner(std::max(0, (image.width() - picture.width()) / 2),
                        std::max(0, (image.height() - picture.height()) / 2));
    const QPoint inPicture = centre - corner;
    EXPECT_EQ(image.pixel(centre), picture.pixel(inPicture)) << "the picture is centred";
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), buttonFaceColor()) << "on the button face";
    // Keys and the wheel do nothing.
    QTest::keyClick(view.get(), Qt::Key_F6);
    EXPECT_EQ(xSlider.knobPos(), 100);
}

TEST_F(TraceViewTest, InitialUpdateFillsPanesAndSlidersFromTheZoom)
{
    settings::yZoom = 6921;
    view = nullptr; // a new window takes the zooms from the settings
    view = std::make_unique<CTraceView>();
    view->setFrameControls(&panes, &xSlider, &ySlider);
    view->resize(viewWidth, 220);
    doc.AddView(view.get());
    open(2000);
    EXPECT_EQ(panes.panes[0], QStringLiteral("Sample: clone 7"));
    EXPECT_EQ(panes.panes[1], QString());
    EXPECT_EQ(xSlider.knobPos(), 100) << "2048 sits at a third of the track";
    EXPECT_EQ(ySlider.knobPos(), 0) << "the largest vertical zoom at the top";
}

TEST_F(TraceViewTest, ZoomKeysStepTheSliders)
{
    open(2000);
    QTest::keyClick(view.get(), Qt::Key_F6);
    EXPECT_EQ(view->state().xZoom, 2088) << "one pixel of knob to the right";
    EXPECT_EQ(settings::xZoom, 2088);
    QTest::keyClick(view.get(), Qt::Key_F5);
    QTest::keyClick(view.get(), Qt::Key_F5);
    EXPECT_EQ(view->state().xZoom, 2030) << "one pixel left of one pixel per sample";
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 2000 - viewWidth * 2048 / 2030 + 8);

    view->SetYZoom(6921);
    ySlider.SetFromZoom(6921);
    QTest::keyClick(view.get(), Qt::Key_F7);
    EXPECT_EQ(view->state().yZoom, 6838) << "F7 zooms out by a pixel";
    QTest::keyClick(view.get(), Qt::Key_F8);
    EXPECT_EQ(view->state().yZoom, 6921) << "F8 zooms back in";
}

TEST_F(TraceViewTest, WholeTraceZoomShrinksButNeverEnlarges)
{
    open(4000);
    view->SetXZoom(0);
    EXPECT_TRUE(view->state().fitWidth);
    EXPECT_EQ(view->state().xZoom, viewWidth * 2048 / 4000);
    EXPECT_EQ(settings::xZoom, 0);
    EXPECT_FALSE(view->horizontalScrollBar()->isEnabled()) << "8 samples past the end fit in the window";
    view->SetXZoom(2048);
    open(200);
    view->SetXZoom(0);
    EXPECT_EQ(view->state().xZoom, 2048) << "a short trace keeps the current scale";
}

TEST_F(TraceViewTest, ReopeningKeepsTheWindowsZoomAndWholeTraceMode)
{
    open(2000);
    view->SetXZoom(4096);
    view->SetYZoom(100);
    // Another window stored other zooms meanwhile.
    settings::xZoom = 1024;
    settings::yZoom = 50;
    open(3000);
    EXPECT_EQ(view->state().xZoom, 4096);
    EXPECT_FALSE(view->state().fitWidth);
    EXPECT_EQ(view->state().yZoom, 100);
    EXPECT_EQ(xSlider.knobPos(), 100 + (4096 - 2048) * 200 / 8192);

    view->SetXZoom(0);
    const int32_t fitted = view->state().xZoom;
    settings::xZoom = 2048;
    open(2000);
    EXPECT_TRUE(view->state().fitWidth) << "still whole-trace mode";
    EXPECT_EQ(view->state().xZoom, std::min(fitted, viewWidth * 2048 / 2000));
    EXPECT_EQ(xSlider.knobPos(), 0);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "the new document's range";
}

TEST_F(TraceViewTest, ScrollBarKeysAndWheelFollowTheirRules)
{
    open(2000); // w = 400 samples at 2048; the bar runs 0 ... 1608
    QScrollBar* bar = view->horizontalScrollBar();
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->maximum(), 2000 - viewWidth + 8);

    auto action = [&](QAbstractSlider::SliderAction a) { return [bar, a] { bar->triggerAction(a); }; };
    auto key = [&](Qt::Key k) { return [this, k] { QTest::keyClick(view.get(), k); }; };
    auto wheel = [&](int delta) {
        return [this, delta] {
            QWheelEvent event(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, delta), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &event);
        };
    };
    struct Step {
        const char* name;
        std::function<void()> run;
        int32_t scrollPos;
    };
    const Step steps[] = {
        {"line left at the start", action(QAbstractSlider::SliderSingleStepSub), 0},
        {"line right", action(QAbstractSlider::SliderSingleStepAdd), 16},
        {"page right", action(QAbstractSlider::SliderPageStepAdd), 16 + 400 - 16},
        {"right arrow", key(Qt::Key_Right), 416},
        {"page up", key(Qt::Key_PageUp), 416 - 400 + 16},
        {"end", key(Qt::Key_End), 1600},
        {"page down stops 8 past the end", key(Qt::Key_PageDown), 1608},
        {"line right at the end", action(QAbstractSlider::SliderSingleStepAdd), 1608},
        {"page left", action(QAbstractSlider::SliderPageStepSub), 1608 - 400 + 16},
        {"home", key(Qt::Key_Home), 0},
        {"wheel away from the start", wheel(120), 0},
        {"wheel towards the user", wheel(-240), 120},
        {"left arrow", key(Qt::Key_Left), 104},
        {"end again", key(Qt::Key_End), 1600},
        {"the wheel passes the end", wheel(-240), 1720},
        {"thumb dragged", [bar] { bar->setValue(700); }, 700},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(scrollPos(), step.scrollPos) << step.name;
        EXPECT_EQ(bar->value(), std::min(step.scrollPos, bar->maximum())) << step.name;
    }
}

TEST_F(TraceViewTest, ScrollBarIsDisabledWhenTheTraceFits)
{
    open(viewWidth - 9);
    EXPECT_FALSE(view->horizontalScrollBar()->isEnabled());
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(scrollPos(), 0) << "never before the first sample";
    open(viewWidth - 8);
    EXPECT_TRUE(view->horizontalScrollBar()->isEnabled());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

TEST_F(TraceViewTest, AnEditRepaintsOnlyTheBandsAroundIt)
{
    open(2000, QByteArray(40, 'A'));
    const int bandsBottom = view->bandsBottom();
    const int peak = 5 + 10 * 10; // base 10 at 2048, scrolled to 0

    spy.painted = {};
    doc.ReplaceBase(10, 'G');
    settle();
    const QRect replaced = spy.painted.boundingRect();
    EXPECT_TRUE(replaced.contains(peak, bandsBottom - 1)) << "the letter is repainted";
    EXPECT_LE(replaced.bottom(), bandsBottom - 1) << "not the curves";
    EXPECT_GT(replaced.left(), peak - 30) << "a replacement stays near its base";
    EXPECT_LT(replaced.right(), peak + 30);

    spy.painted = {};
    doc.DeleteBases(10, 1);
    settle();
    const QRect deleted = spy.painted.boundingRect();
    EXPECT_LE(deleted.bottom(), bandsBottom - 1);
    EXPECT_GT(deleted.left(), peak - 30);
    EXPECT_EQ(deleted.right(), viewWidth - 1) << "everything after a deletion moves";

    spy.painted = {};
    view->OnUpdate(nullptr, nullptr);
    settle();
    EXPECT_EQ(spy.painted.boundingRect(), view->viewport()->rect()) << "no hint: everything";
}

// A Ctrl+arrow step repaints only what the peak's move changed, as a drag
// step does, and leaves the window as a full repaint of the new state draws
// it: for a numbered base (its number moves too) and a plain one, both ways.
TEST_F(TraceViewTest, AKeyboardPeakMoveRepaintsOnlyWhatMoved)
{
    open(2000, QByteArray(40, 'A'));
    const DisplayLook look = displayLookFromSettings();
    const auto fullRepaint = [&] {
        QImage image = blankImage(view->state().clientWidth, view->state().clientHeight, Qt::magenta);
        QPainter painter(&image);
        paintView(painter, image.rect(), doc.record(), view->state(), look);
        return image;
    };
    struct KeyMove {
        int64_t base; // every 10th base carries its number at this zoom
        std::vector<int> keys;
    };
    for (const KeyMove& move : {KeyMove{9, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}},
                                KeyMove{12, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Right}}}) {
        const int peak = doc.record().edited.positions.at(size_t(move.base));
        clickAt(*view, {peak - 1, view->basesRowTop() + 2});
        ASSERT_EQ(view->state().selectedBase, move.base);
        settle();
        sendKey(*view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        for (const int key : move.keys) {
            QImage window = fullRepaint();
            const int32_t from = doc.record().edited.positions.at(size_t(move.base));
            spy.painted = {};
            sendKey(*view, QEvent::KeyPress, key, Qt::ControlModifier);
            settle();
            const int32_t to = doc.record().edited.positions.at(size_t(move.base));
            ASSERT_EQ(to, from + (key == Qt::Key_Right ? 1 : -1));
            const QRect area = peakMoveArea(doc.record(), view->state(), look, move.base, from, to);
            EXPECT_EQ(spy.painted.boundingRect(), area) << "base " << move.base << " from " << from;
            QPainter painter(&window);
            painter.setClipRegion(spy.painted);
            paintView(painter, spy.painted.boundingRect(), doc.record(), view->state(), look);
            painter.end();
            const QRect differ = differingPixels(window, fullRepaint(), window.rect());
            EXPECT_TRUE(differ.isEmpty()) << "base " << move.base << " from " << from << ": stale pixels in x "
                                          << differ.left() << ".." << differ.right() << ", y " << differ.top()
                                          << ".." << differ.bottom();
        }
        sendKey(*view, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    }
}

TEST_F(TraceViewTest, HintsChangeWhatTheyName)
{
    settings::translationMode = TranslationMode::OneLine;
    open(2000, QByteArray(40, 'A'));
    const CBaseCalls& calls = doc.record().edited;

    const CRange goTo(CRange::HintGoToBase, 7, 0, 0);
    view->OnUpdate(nullptr, &goTo);
    EXPECT_EQ(scrollPos(), calls.positions[7]);
    EXPECT_EQ(view->horizontalScrollBar()->value(), calls.positions[7]);
    const CRange pastEnd(CRange::HintGoToBase, 99, 0, 0);
    view->OnUpdate(nullptr, &pastEnd);
    EXPECT_EQ(scrollPos(), calls.positions.back());

    const CRange frame(CRange::HintFrame, 2, 0, 0);
    view->OnUpdate(nullptr, &frame);
    EXPECT_EQ(view->state().translationMode, TranslationMode::Frame2);
    const CRange badFrame(CRange::HintFrame, 4, 0, 0);
    view->OnUpdate(nullptr, &badFrame);
    EXPECT_EQ(view->state().translationMode, TranslationMode::Frame2);

    settings::translationMode = TranslationMode::ThreeLines;
    const CRange settingsHint(CRange::HintSettings, 0, 0, 0);
    view->OnUpdate(nullptr, &settingsHint);
    EXPECT_EQ(view->state().translationMode, TranslationMode::ThreeLines);

    // Undo selects base 30, far outside the window: it is brought into view.
    const CRange select(CRange::HintSelect, 30, 1, 1);
    view->OnUpdate(nullptr, &select);
    EXPECT_EQ(view->state().selectedBase, 30);
    EXPECT_EQ(scrollPos(), calls.positions[30] - viewWidth / 2);
    EXPECT_EQ(panes.panes[1], QStringLiteral("Base 31  Quality 40"));

    // Reversing mirrors the selection and keeps the same stretch in view.
    const int32_t before = scrollPos();
    doc.ReverseComplementRecord();
    const CRange reversed(CRange::HintReversed, 0, 40, 40);
    view->OnUpdate(nullptr, &reversed);
    EXPECT_EQ(view->state().selectedBase, 40 - 30 - 1);
    EXPECT_EQ(scrollPos(), 2000 - viewWidth - before);

    doc.mutableRecord().sampleName = QStringLiteral("renamed");
    const CRange name(CRange::HintSampleName, 0, 0, 0);
    view->OnUpdate(nullptr, &name);
    EXPECT_EQ(panes.panes[0], QStringLiteral("Sample: renamed"));
}

TEST_F(TraceViewTest, RefreshAllViewsRepaintsEveryWindow)
{
    open(2000);
    CTraceFile other;
    CTraceView second;
    second.resize(300, 200);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    PaintSpy secondSpy;
    second.viewport()->installEventFilter(&secondSpy);
    other.AddView(&second);
    settle();
    spy.painted = {};
    RefreshAllViews();
    settle();
    EXPECT_EQ(spy.painted.boundingRect(), view->viewport()->rect());
    EXPECT_EQ(secondSpy.painted.boundingRect(), second.viewport()->rect());
}

TEST_F(TraceViewTest, DarkThemeKeepsTheTraceAreaLight)
{
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    EXPECT_EQ(windowColor(), QColor(Qt::white));
    open(2000);
    const QImage image = view->viewport()->grab().toImage();
    // A trimmed-free, curve-free spot: the gap above the curves, right side.
    const int gapRow = view->bandsBottom() + 1;
    EXPECT_EQ(image.pixelColor(viewWidth - 2, gapRow), QColor(Qt::white));
    QApplication::setPalette(saved);
    EXPECT_EQ(windowColor(), saved.color(QPalette::Base)) << "a light theme keeps its own Base";
}

} // namespace
