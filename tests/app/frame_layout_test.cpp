#include "app/frame_layout.h"
#include "app/open_files.h"
#include "app/window_placement.h"

#include <gtest/gtest.h>

namespace {
// A toolbar whose last button ends at x = 200 (exclusive) and is 22 high,
// in a client area of 900 x 600 with a 26 pixel toolbar.
FrameLayoutInput toolbarRow(int buttonHeight)
{
    FrameLayoutInput in;
    in.lastButton = QRect(177, 1, 23, buttonHeight);
    in.toolbarWidth = 900;
    in.toolbarHeight = 26;
    in.client = QSize(900, 600);
    in.courierCharWidth = 7;
    return in;
}

TEST(FrameLayout, PartsOfTheToolbarRowFollowTheLastButton)
{
    const FrameLayout l = layoutFrame(toolbarRow(22));
    // c = 22, o = 0
    EXPECT_EQ(l.xSlider, QRect(204, 3, 100, 19));
    EXPECT_EQ(l.status, QRect(308, 2, 900 - 308 - 2, 20));
    EXPECT_EQ(l.pane0Width, 900 - 23 * 7 - 308 - 6);
    EXPECT_EQ(l.ySlider, QRect(2, (600 - 126) / 2 + 26, 22, 100));
    EXPECT_EQ(l.view, QRect(26, 26, 874, 574));
}

TEST(FrameLayout, TallButtonsCentreTheRowAndNarrowWindowsKeepPaneZero)
{
    // Buttons with texts are taller: c is capped at 24 and the row is
    // centred, o = (38 - 24 + 1) / 2 = 7.
    FrameLayoutInput in = toolbarRow(38);
    in.lastButton = QRect(300, 1, 50, 38);
    const FrameLayout l = layoutFrame(in);
    EXPECT_EQ(l.xSlider, QRect(354, 10, 100, 21));
    EXPECT_EQ(l.status.top(), 9);
    EXPECT_EQ(l.status.height(), 22);
    in.toolbarWidth = 100;
    EXPECT_EQ(layoutFrame(in).pane0Width, 0);
    in.client = QSize(300, 100); // shorter than the slider strip needs
    EXPECT_EQ(layoutFrame(in).ySlider.top(), 26);
}

TEST(WindowPlacement, FirstWindowTakesTheRememberedPlace)
{
    PlacementInput in;
    in.workArea = QRect(0, 0, 1920, 1050);
    in.remembered = QRect(40, 50, 800, 400);
    EXPECT_EQ(placeNewWindow(in), in.remembered);
}

TEST(WindowPlacement, StacksBelowTheLowestThenAboveTheHighest)
{
    PlacementInput in;
    in.workArea = QRect(0, 0, 1920, 1050);
    in.current = QRect(100, 100, 800, 300);
    // Room below the current window: directly beneath it, same size.
    EXPECT_EQ(placeNewWindow(in), QRect(100, 400, 800, 300));
    // Below the lowest of all windows, even when that is not the current one.
    in.others = {QRect(500, 400, 600, 300)};
    EXPECT_EQ(placeNewWindow(in), QRect(100, 700, 800, 300));
    // No room below 700 + 300 + 300 > 1050: above the highest (100 - 300 < 0),
    // so at the work area's top.
    in.others = {QRect(500, 400, 600, 300), QRect(0, 700, 600, 300)};
    EXPECT_EQ(placeNewWindow(in), QRect(100, 0, 800, 300));
    // When there is room above the highest window it goes there.
    in.current = QRect(100, 400, 800, 300);
    in.others = {QRect(0, 700, 600, 300)};
    EXPECT_EQ(placeNewWindow(in), QRect(100, 100, 800, 300));
}

TEST(WindowPlacement, WindowTallerThanTheWorkAreaStartsAtZero)
{
    PlacementInput in;
    in.workArea = QRect(0, 0, 1280, 700);
    in.current = QRect(10, 20, 600, 900);
    EXPECT_EQ(placeNewWindow(in).top(), 0);
}

TEST(OpenFiles, ChosenFilesOpenSortedByNameIgnoringCase)
{
    const QStringList order = openingOrder({QStringLiteral("/d/b.ab1"), QStringLiteral("/z/A.ab1"),
                                            QStringLiteral("/a/c.scf")});
    EXPECT_EQ(order, (QStringList{QStringLiteral("/z/A.ab1"), QStringLiteral("/d/b.ab1"),
                                  QStringLiteral("/a/c.scf")}));
    EXPECT_EQ(openFileFilters().size(), 5u);
    EXPECT_EQ(openFileFilters()[3].pattern, QStringLiteral("*.abi;*.ab1;*.scf;*.ztr"));
}
} // namespace
