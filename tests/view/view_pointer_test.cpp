// The pointer over a real view: the read-out line and its value, the cursor
// shapes, and how a selection moved out of sight is brought back.
#include "platform/command_ids.h"
#include "view/edit_rules.h"
#include "view/view_layout.h"
#include "view_editing_fixture.h"
#include "view_input.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

class ViewPointerTest : public ViewEditingTest {
protected:
    // The read-out line: the one-pixel child shown over the client area.
    QWidget* line() const
    {
        for (QWidget* child : view->viewport()->findChildren<QWidget*>())
            if (child->isVisible() && child->width() == 1)
                return child;
        return nullptr;
    }
    int32_t expectedValue(int y) const
    {
        return crosshairValueAt(y, view->state().clientHeight, view->bandsBottom(), view->state().yZoom, 1000);
    }
    Qt::CursorShape cursorAt(int y)
    {
        sendMouse(*view, QEvent::MouseMove, {100, y}, Qt::NoButton);
        return view->viewport()->cursor().shape();
    }
};

TEST_F(ViewPointerTest, CrosshairFollowsTheHeldButtonOverTheCurves)
{
    sendMouse(*view, QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton);
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(line()->geometry(), QRect(200, 0, 1, view->viewport()->height()));
    EXPECT_EQ(view->state().crosshairX, 200);
    EXPECT_EQ(view->state().crosshairValue, expectedValue(150));

    sendMouse(*view, QEvent::MouseMove, {250, 160}, Qt::LeftButton);
    EXPECT_EQ(line()->x(), 250);
    EXPECT_EQ(view->state().crosshairValue, expectedValue(160));

    // Over the line itself only the value follows.
    QWidget* over = line();
    QMouseEvent onLine(QEvent::MouseMove, QPointF(0, 100), over->mapToGlobal(QPointF(0, 100)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(over, &onLine);
    EXPECT_EQ(view->state().crosshairX, 250);
    EXPECT_EQ(view->state().crosshairValue, expectedValue(100));

    QMouseEvent releaseOnLine(QEvent::MouseButtonRelease, QPointF(0, 100), over->mapToGlobal(QPointF(0, 100)),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(over, &releaseOnLine);
    EXPECT_EQ(line(), nullptr) << "a release over the line ends it";
    EXPECT_EQ(view->state().crosshairX, -1);

    // Up into the bands the line goes; in whole-trace mode it never comes.
    pressAndDrag(*view, {200, 150}, {});
    sendMouse(*view, QEvent::MouseMove, {200, view->bandsBottom() - 1}, Qt::LeftButton);
    EXPECT_EQ(line(), nullptr);
    sendMouse(*view, QEvent::MouseButtonRelease, {200, 150}, Qt::LeftButton);
    view->SetXZoom(0);
    pressAndDrag(*view, {200, 150}, {210});
    EXPECT_EQ(line(), nullptr);
    EXPECT_EQ(view->state().crosshairX, -1);
}

TEST_F(ViewPointerTest, StatusPaneFollowsTheSelectionCaretAndLine)
{
    clickAt(*view, onBase(3));
    EXPECT_EQ(panes.text[1], QStringLiteral("Base 4  Quality 40"));
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(panes.text[1], QStringLiteral("Base 5  Quality 40"));
    clickAt(*view, {20, letterRow()});
    EXPECT_EQ(panes.text[1], QStringLiteral("X: 21"));
    clickAt(*view, {20, letterRow() + 40});
    sendMouse(*view, QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton);
    EXPECT_EQ(panes.text[1], QStringLiteral("X: 200 Y: %1").arg(expectedValue(150)));
    sendMouse(*view, QEvent::MouseButtonRelease, {200, 150}, Qt::LeftButton);
    EXPECT_EQ(panes.text[1], QString()) << "nothing selected, no line";
}

TEST_F(ViewPointerTest, TextCursorOnlyOverTheLettersWhereTheyCanBeEdited)
{
    const int letters = view->basesRowTop() + 2;
    EXPECT_EQ(cursorAt(letters), Qt::IBeamCursor);
    EXPECT_EQ(cursorAt(view->basesRowTop() - 1), Qt::ArrowCursor);
    EXPECT_EQ(cursorAt(150), Qt::ArrowCursor);
    view->SetXZoom(0);
    EXPECT_EQ(cursorAt(letters), Qt::ArrowCursor) << "whole trace";
    view->SetXZoom(2048);
    doc.mutableRecord().rawTraces = doc.record().traces;
    EXPECT_TRUE(runCommand(CommandRoute{view.get()}, ID_OPTIONS_RAW_DATA));
    EXPECT_EQ(cursorAt(letters), Qt::ArrowCursor) << "raw data";
}

TEST_F(ViewPointerTest, ASelectionOutOfSightIsScrolledBackToTheMiddle)
{
    doc.mutableRecord() = makeRecord(QByteArray(40, 'A'), 15, 20, 1000);
    view->OnInitialUpdate();
    clickAt(*view, onBase(9)); // peak 195
    QTest::keyClick(view.get(), Qt::Key_End);
    ASSERT_EQ(view->state().scrollPos, 600);
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(selected(), 10);
    EXPECT_EQ(view->state().scrollPos, 215 - 400 / 2) << "the base in the middle";
    EXPECT_EQ(view->horizontalScrollBar()->value(), 15);
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(view->state().scrollPos, 15) << "a visible base scrolls nothing";
}

} // namespace
