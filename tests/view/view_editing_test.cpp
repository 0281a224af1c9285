// Editing in a real view with Qt input: the caret and the selection, typing,
// deleting, trims from the mouse, and moving a base's peak with the mouse
// and with Ctrl+arrows, each move one undo step.
#include "platform/settings.h"
#include "view_editing_fixture.h"
#include "view_input.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <functional>

namespace {

TEST_F(ViewEditingTest, ClickBetweenLettersPlacesACaretWhereTypingInserts)
{
    clickAt(*view, {20, letterRow()}); // 10 pixels from both peaks
    EXPECT_EQ(selected(), -1);
    // The caret sample is the pixel plus one, 21; typing there inserts a base with that peak,
    // after base 0 whose peak is 10.
    EXPECT_EQ(view->state().caretSample, 21);
    QTest::keyClick(view.get(), 'G');
    EXPECT_EQ(letters(), "AGCGTACGTAC");
    EXPECT_EQ(peak(1), 21) << "the new peak is the caret position";
    EXPECT_EQ(selected(), 1) << "the new base is selected";
    EXPECT_EQ(view->state().caretSample, -1);

    // On a letter the click selects it; below the letter row it clears.
    clickAt(*view, onBase(3));
    EXPECT_EQ(selected(), 3);
    // 40 pixels below the letter row a click neither selects nor places a caret.
    clickAt(*view, {peak(3), letterRow() + 40});
    EXPECT_EQ(selected(), -1);
    EXPECT_EQ(view->state().caretSample, -1);
}

TEST_F(ViewEditingTest, WholeTraceModeSelectsAndTrimsNothing)
{
    // Zoom 0 fits the whole trace; there plain, Shift and Shift+right clicks all leave selection,
    // caret and both trims unset.
    view->SetXZoom(0);
    ASSERT_TRUE(view->state().fitWidth);
    clickAt(*view, onBase(2));
    clickAt(*view, onBase(4), Qt::ShiftModifier);
    clickAt(*view, onBase(6), Qt::ShiftModifier, Qt::RightButton);
    EXPECT_EQ(selected(), -1);
    EXPECT_EQ(view->state().caretSample, -1);
    EXPECT_EQ(doc.record().leftTrim, -1);
    EXPECT_EQ(doc.record().rightTrim, -1);
}

TEST_F(ViewEditingTest, ShiftClicksSetTheTrimsAtTheSampleUnderThePointer)
{
    // y 150 is below the letter row; the trim is the pointer's sample, pixel 100 plus one.
    clickAt(*view, {100, 150}, Qt::ShiftModifier);
    EXPECT_EQ(doc.record().leftTrim, 101);
    EXPECT_EQ(selected(), -1) << "a trim click selects nothing";
    clickAt(*view, {300, 150}, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(doc.record().rightTrim, -1) << "the right button alone does nothing";
    clickAt(*view, {300, 150}, Qt::ShiftModifier, Qt::RightButton);
    EXPECT_EQ(doc.record().rightTrim, 301);
}

TEST_F(ViewEditingTest, DraggingABaseMovesItAtOnceAndUndoesInOneStep)
{
    // Base 1 peaks at 30; a drag to pixel 31 is ignored, while 33 then 40 each set the peak to the
    // pixel plus one, ending at 41.
    pressAndDrag(*view, onBase(1), {31});
    EXPECT_EQ(peak(1), 30) << "one pixel of travel is no move";
    pressAndDrag(*view, onBase(1), {33, 40});
    EXPECT_EQ(peak(1), 41) << "each position is applied while dragging";
    // The peak is held between its neighbours' peaks, 10 and 50, so pixel 200 stops it at 49 and
    // pixel 2 at 11.
    sendMouse(*view, QEvent::MouseMove, {200, letterRow()}, Qt::LeftButton);
    EXPECT_EQ(peak(1), 49) << "one sample short of the next peak";
    sendMouse(*view, QEvent::MouseMove, {2, letterRow()}, Qt::LeftButton);
    EXPECT_EQ(peak(1), 11) << "one sample past the previous peak";
    sendMouse(*view, QEvent::MouseButtonRelease, {2, letterRow()}, Qt::LeftButton);
    EXPECT_EQ(undoAll(), 1);
    EXPECT_EQ(peak(1), 30) << "back to where the drag began";

    // The last base cannot leave the trace.
    doc.mutableRecord().traces.pointCount = 200;
    pressAndDrag(*view, onBase(9), {195, 390});
    EXPECT_EQ(peak(9), 196) << "the pointer at 195 is sample 196; 391 lies outside";
    sendMouse(*view, QEvent::MouseButtonRelease, {390, letterRow()}, Qt::LeftButton);

    settings::enableDrag = false;
    pressAndDrag(*view, onBase(5), {120});
    sendMouse(*view, QEvent::MouseButtonRelease, {120, letterRow()}, Qt::LeftButton);
    EXPECT_EQ(peak(5), 110) << "\"Enable drag\" off";
}

TEST_F(ViewEditingTest, CtrlArrowsMoveAPeakUntilTheMoveEnds)
{
    // Each way of ending a keyboard move records the three steps as one.
    struct Ending {
        const char* name;
        std::function<void()> end;
        int64_t selectedAfter;
    };
    // Ctrl released or focus lost keep base 4 selected, a plain Right walks on to base 5, and a
    // new press at y 150, below the letter row, clears the selection.
    const Ending endings[] = {
        {"Ctrl released", [&] { sendKey(*view, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier); }, 4},
        {"arrow without Ctrl", [&] { QTest::keyClick(view.get(), Qt::Key_Right); }, 5},
        {"focus lost",
         [&] {
             QFocusEvent out(QEvent::FocusOut);
             QApplication::sendEvent(view.get(), &out);
         },
         4},
        {"a new press", [&] { sendMouse(*view, QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton); }, -1},
    };
    for (const Ending& ending : endings) {
        clickAt(*view, onBase(4));
        ASSERT_EQ(selected(), 4) << ending.name;
        sendKey(*view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        for (int i = 0; i < 3; ++i) {
            sendKey(*view, QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
            sendKey(*view, QEvent::KeyRelease, Qt::Key_Right, Qt::ControlModifier);
        }
        EXPECT_EQ(peak(4), 93) << ending.name << ": applied at once";
        EXPECT_FALSE(doc.CanUndo()) << ending.name << ": not recorded while moving";
        ending.end();
        // The release is sent every round so the press of the last ending does not stay held into
        // the next round.
        sendMouse(*view, QEvent::MouseButtonRelease, {200, 150}, Qt::LeftButton);
        EXPECT_EQ(selected(), ending.selectedAfter) << ending.name;
        EXPECT_EQ(undoAll(), 1) << ending.name;
        EXPECT_EQ(peak(4), 90) << ending.name;
    }

    clickAt(*view, onBase(4));
    // Ctrl+Left arrives without a separate Ctrl press, and releasing Ctrl still ends the move, one
    // sample left of 90.
    sendKey(*view, QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier);
    sendKey(*view, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(peak(4), 89) << "Ctrl+Left moves left";
}

TEST_F(ViewEditingTest, ArrowsWalkTheSelectionAndStopAtTheEnds)
{
    clickAt(*view, onBase(0));
    // Left on the first base and Right on the last leave the selection in place.
    QTest::keyClick(view.get(), Qt::Key_Left);
    EXPECT_EQ(selected(), 0);
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(selected(), 1);
    clickAt(*view, onBase(9));
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(selected(), 9);
    EXPECT_EQ(view->state().scrollPos, 0) << "a selected base's arrows do not scroll";
}

TEST_F(ViewEditingTest, BackspaceAndDeleteRemoveTheSelectedBase)
{
    struct Case {
        int key;
        int base;
        QByteArray after;
        int64_t selectedAfter;
    };
    // Backspace selects the base before the removed one, Delete the base that moves into its
    // place; where there is none, as for base 0 and base 9, nothing stays selected.
    const Case cases[] = {
        {Qt::Key_Backspace, 0, "CGTACGTAC", -1},
        {Qt::Key_Backspace, 3, "ACGACGTAC", 2},
        {Qt::Key_Delete, 3, "ACGACGTAC", 3},
        {Qt::Key_Delete, 9, "ACGTACGTA", -1},
    };
    for (const Case& c : cases) {
        clickAt(*view, onBase(c.base));
        QTest::keyClick(view.get(), Qt::Key(c.key));
        EXPECT_EQ(letters(), c.after) << c.key << " on " << c.base;
        EXPECT_EQ(selected(), c.selectedAfter) << c.key << " on " << c.base;
        undoAll();
    }
}

TEST_F(ViewEditingTest, TypingReplacesAndContinuousEditWalksOn)
{
    clickAt(*view, onBase(2));
    // Each letter replaces the selected G in the case typed; the second t overwrites the first, so
    // base 3 stays T.
    type("tt");
    EXPECT_EQ(letters(), "ACtTACGTAC") << "without \"Continuous edit\" the selection stays";
    EXPECT_EQ(selected(), 2);
    QTest::keyClick(view.get(), Qt::Key_5);
    QTest::keyClick(view.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(letters(), "ACtTACGTAC") << "only letters, and not with Ctrl";

    settings::continuousEdit = true;
    // With continuous edit each letter replaces the selected base and selects the next: g, n, n, c
    // fill bases 2 to 5 and the selection ends on 6.
    type("gnnc");
    EXPECT_EQ(letters(), "ACgnncGTAC");
    EXPECT_EQ(selected(), 6);
    clickAt(*view, onBase(9));
    type("GG");
    EXPECT_EQ(letters(), "ACgnncGTAG");
    EXPECT_EQ(selected(), 9) << "the last base stays selected";
}

TEST_F(ViewEditingTest, AnEmptyDocumentIgnoresInput)
{
    // A default record has no bases; after OnInitialUpdate, clicks, typing, Delete and End find
    // nothing to act on.
    doc.mutableRecord() = TraceRecord();
    view->OnInitialUpdate();
    clickAt(*view, {20, 40});
    clickAt(*view, {20, 40}, Qt::ShiftModifier);
    clickAt(*view, {20, 40}, Qt::ShiftModifier, Qt::RightButton);
    type("ACGT");
    QTest::keyClick(view.get(), Qt::Key_Delete);
    QTest::keyClick(view.get(), Qt::Key_End);
    EXPECT_EQ(view->state().caretSample, -1);
    EXPECT_EQ(view->state().scrollPos, 0);
    EXPECT_EQ(doc.record().leftTrim, -1);
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace
