// After the Colors dialog and the Font commands the window shows the new
// look: what reaches the window's screen (not a fresh rendering) is
// compared before and after, pixel colours for the curves, and the view is
// seen to paint again even when Colors is cancelled.

#include "paint_counter.h"

#include "app/colors_dlg.h"
#include "app/color_swatch.h"
#include "app/main_frame.h"
#include "app/tracora_app.h"

#include "platform/command_ids.h"
#include "platform/settings.h"
#include "platform/ui/command_binder.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"
#include "view/trace_view.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Colours nothing else in the window uses, so each pixel tells whose it is.
TraceColors distinctColors()
{
    TraceColors colors{};
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = makeColorRef(uint8_t(200 - 20 * i), uint8_t(13 + i), uint8_t(90 + 7 * i));
    return colors;
}

int pixelsOf(const QImage& image, ColorRef color)
{
    // Only red, green and blue are compared, with alpha masked off. Anti-aliased edge pixels blend
    // into other shades and are not counted, which is why the tests use thresholds such as more
    // than 50.
    const QRgb wanted = qRgb(redOf(color), greenOf(color), blueOf(color));
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (wanted & 0xffffff);
    return count;
}

class ViewRepaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        ResetSettings();
        // Set before the app and window exist, so the first paint already uses these colours.
        settings::traceColors = distinctColors();
        app = std::make_unique<CTracoraApp>();
        frame = app->OpenDocumentWindow(sharedTracePath(QStringLiteral("310.ab1")), false, true, nullptr);
        ASSERT_NE(frame, nullptr);
        frame->resize(1000, 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        // The counter watches the viewport, where the view's painting happens.
        frame->view()->viewport()->installEventFilter(&counter);
        settle();
    }
    void TearDown() override
    {
        // Loops over a copy, so deleting a window cannot disturb the loop even if deletion changes
        // CMainFrame::windows().
        for (CMainFrame* window : std::vector<CMainFrame*>(CMainFrame::windows()))
            delete window;
        app.reset();
        ResetSettings();
    }
    // Waiting processes events, so queued paints are finished before a grab or a count.
    static void settle() { QTest::qWait(50); }

    // The view as the window's screen shows it now.
    QImage shown() const
    {
        QWidget* viewport = frame->view()->viewport();
        // The grab works in window coordinates, so the viewport's origin is mapped into the frame
        // first.
        const QPoint at = viewport->mapTo(frame, QPoint(0, 0));
        return frame->screen()
            ->grabWindow(frame->winId(), at.x(), at.y(), viewport->width(), viewport->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Runs a command (Colors answered by answer) and returns the paints it caused.
    int paintsOf(int id, const std::function<void(CColorsDlg&)>& answer = {})
    {
        // Settling before the reset keeps paints left over from earlier steps out of this
        // command's count.
        settle();
        counter.paints = 0;
        bool answered = false;
        if (answer) {
            QTimer::singleShot(0, [&] {
                auto* dialog = dynamic_cast<CColorsDlg*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                answered = true;
                answer(*dialog);
            });
        }
        frame->commands().run(id);
        settle();
        // This fails both when an answer was given but no Colors dialog showed and when no answer
        // was given but the timer was never set.
        EXPECT_EQ(answered, bool(answer)) << "the dialog was not answered";
        return counter.paints;
    }

    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    std::unique_ptr<CTracoraApp> app;
    CMainFrame* frame = nullptr;
    PaintCounter counter;
};

TEST_F(ViewRepaint, ColorsOkRepaintsTheCurvesInTheNewColour)
{
    const ColorRef oldG = distinctColors()[colorG];
    const ColorRef newG = makeColorRef(250, 2, 250);
    ASSERT_GT(pixelsOf(shown(), oldG), 50) << "the G curve is on screen";
    // The new colour must be absent before the change, so any pixels of it later come from the
    // repaint.
    ASSERT_EQ(pixelsOf(shown(), newG), 0);

    ui.colorAnswers = {newG};
    const int paints = paintsOf(ID_OPTIONS_COLORS, [](CColorsDlg& dialog) {
        QTest::mouseClick(dialog.swatch(colorG), Qt::LeftButton);
        dialog.accept();
    });
    EXPECT_GT(paints, 0);
    const QImage after = shown();
    // Zero pixels of the old G shows that the whole G curve was redrawn, not just part of it.
    EXPECT_EQ(pixelsOf(after, oldG), 0) << "no pixel keeps the old G colour";
    EXPECT_GT(pixelsOf(after, newG), 50);
    EXPECT_GT(pixelsOf(after, distinctColors()[colorA]), 50) << "the other curves stay";
}

TEST_F(ViewRepaint, ColorsCancelRepaintsInTheOldColours)
{
    const QImage before = shown();
    const int paints = paintsOf(ID_OPTIONS_COLORS, [](CColorsDlg& dialog) {
        // Reset changes the colours inside the dialog. The Cancel that follows must discard that
        // change.
        QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
        dialog.reject();
    });
    EXPECT_GT(paints, 0) << "the view paints again after Cancel";
    EXPECT_EQ(shown(), before);
}

TEST_F(ViewRepaint, FontCommandRedrawsTheLetters)
{
    settings::font = fontCourier;
    // Applies Courier before the first picture, so the picture does not depend on the default
    // font.
    RefreshAllViews();
    settle();
    const QImage courier = shown();
    EXPECT_GT(paintsOf(ID_FONT_BOLD_COURIER), 0);
    const QImage bold = shown();
    // The bold font must change at least one pixel of the letters.
    EXPECT_NE(bold, courier);
    EXPECT_GT(paintsOf(ID_FONT_COURIER), 0);
    EXPECT_EQ(shown(), courier) << "back to the first font, back to the first picture";
}

} // namespace
