// The view's menu commands on a real view: what they do to the document and
// the view, their enabling, check marks and changing texts; and the view's
// scrolling limits on a real trace.
#include "platform/command_ids.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"
#include "view/edit_rules.h"
#include "view/view_layout.h"
#include "view_editing_fixture.h"
#include "view_input.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Fixture helpers that send a command id down the route: update reads back the enabled flag, check
// mark and text, and run fails the test, naming the id, if no handler on the route took the
// command.
class ViewCommandsTest : public ViewEditingTest {
protected:
    // The view first, as in its window.
    CommandRoute route() { return {view.get(), &doc}; }
    CCmdUI update(int id) { return updateCommand(route(), id); }
    void run(int id) { EXPECT_TRUE(runCommand(route(), id)) << id; }
};

TEST_F(ViewCommandsTest, DeleteUpstreamAndDownstreamKeepTheSelectedBase)
{
    EXPECT_FALSE(update(ID_EDIT_DELETE_UPSTREAM).enabled()) << "no base selected";
    EXPECT_FALSE(update(ID_EDIT_DELETE_DOWNSTREAM).enabled());
    // In ACGTACGTAC base 2 is the first G; deleting upstream drops the A and C before it, so the G
    // becomes index 0 and stays selected.
    clickAt(*view, onBase(2));
    EXPECT_TRUE(update(ID_EDIT_DELETE_UPSTREAM).enabled());
    run(ID_EDIT_DELETE_UPSTREAM);
    EXPECT_EQ(letters(), "GTACGTAC");
    EXPECT_EQ(selected(), 0) << "the former third base";
    run(ID_EDIT_DELETE_UPSTREAM);
    EXPECT_EQ(letters(), "GTACGTAC") << "nothing before the first base";

    // In GTACGTAC base 5 is the second T; deleting downstream drops the A and C after it, so the
    // selected index does not shift.
    clickAt(*view, onBase(5));
    run(ID_EDIT_DELETE_DOWNSTREAM);
    EXPECT_EQ(letters(), "GTACGT");
    EXPECT_EQ(selected(), 5);
    run(ID_EDIT_DELETE_DOWNSTREAM);
    EXPECT_EQ(letters(), "GTACGT") << "nothing after the last base";
}

TEST_F(ViewCommandsTest, TrimCommandsSetAtTheSelectionOrClear)
{
    // One row per trim command; side is +1 for the left trim, which lands after the selected peak,
    // and -1 for the right trim, which lands before it, so fromPeak x side measures the distance
    // on the trimmed side.
    struct Trim {
        int id;
        int32_t TraceRecord::*field;
        QString set;
        QString clear;
        int side; // of the selected letter's peak
    };
    const Trim trims[] = {
        {ID_EDIT_SET_LEFT_TRIM, &TraceRecord::leftTrim, "Set &Left Trim\tAlt-L", "Clear &Left Trim\tAlt-L", 1},
        {ID_EDIT_SET_RIGHT_TRIM, &TraceRecord::rightTrim, "Set &Right Trim\tAlt-R", "Clear &Right Trim\tAlt-R", -1},
    };
    for (const Trim& trim : trims) {
        // With no selection and no caret the item offers to clear, but stays disabled while the
        // field is still -1.
        CCmdUI ui = update(trim.id);
        EXPECT_EQ(ui.text(), trim.clear);
        EXPECT_FALSE(ui.enabled()) << "nothing to clear";

        clickAt(*view, onBase(3));
        ui = update(trim.id);
        EXPECT_EQ(ui.text(), trim.set);
        EXPECT_TRUE(ui.enabled());
        run(trim.id);
        // Base 3 peaks at sample 70 and its neighbours at 50 and 90, so a trim 2 to 9 samples off
        // the peak stays within the letter's own span.
        const int32_t fromPeak = doc.record().*trim.field - 70;
        EXPECT_GT(fromPeak * trim.side, 1) << "beside the letter, on the trimmed side";
        EXPECT_LT(fromPeak * trim.side, 10) << "not as far as the next letter";

        // Pixel 20 lies between the peaks at 10 and 30, so the click leaves a caret at sample 21
        // and no selection, and the item offers to set the trim there.
        clickAt(*view, {20, view->basesRowTop() + 2}); // a caret
        EXPECT_EQ(update(trim.id).text(), trim.set);
        run(trim.id);
        EXPECT_EQ(doc.record().*trim.field, 21) << "at the caret";

        // y 150 is below the letter row, so the click clears both caret and selection; with a trim
        // of 21 already set, the item becomes an enabled clear.
        clickAt(*view, {20, 150}); // neither
        ui = update(trim.id);
        EXPECT_EQ(ui.text(), trim.clear);
        EXPECT_TRUE(ui.enabled()) << "a trim to clear";
        run(trim.id);
        EXPECT_EQ(doc.record().*trim.field, -1);
        EXPECT_FALSE(update(trim.id).enabled());
    }
}

TEST(TrimRules, JustBesideTheSelectedLetterOrAtTheCaret)
{
    CBaseCalls calls;
    calls.bases = {'A', 'C'};
    calls.positions = {10, 30};
    struct Case {
        ViewState state;
        int32_t left;
        int32_t right;
    };
    // Each offset is 4 pixels turned into samples, 4 x 2048 / xZoom truncated, then one more: at
    // zoom 4096 that is 2 + 1, so peak 30 gives a left trim of 33 and a right trim of 27. A caret
    // sample is returned unchanged for both sides.
    const Case cases[] = {
        {{.xZoom = 2048, .selectedBase = 1}, 30 + 4 + 1, 30 - 4 - 1},
        {{.xZoom = 4096, .selectedBase = 1}, 30 + 2 + 1, 30 - 2 - 1},
        {{.xZoom = 1000, .selectedBase = 0}, 10 + 8 + 1, 10 - 8 - 1}, // 4 x 2048 / 1000 truncated
        {{.xZoom = 2048, .caretSample = 21}, 21, 21},
        {{.xZoom = 2048}, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leftTrimFromSelection(calls, c.state, 9), c.left) << c.state.xZoom;
        EXPECT_EQ(rightTrimFromSelection(calls, c.state, 9), c.right) << c.state.xZoom;
    }
}

TEST(PointerRules, TheBaseUnderThePointer)
{
    CBaseCalls calls;
    calls.bases = {'A', 'C'};
    calls.positions = {10, 30};
    struct Case {
        int32_t xZoom;
        int32_t scrollPos;
        int x;
        int64_t base;
    };
    // Half a letter is 4 pixels; the base to the right reaches one more.
    const Case cases[] = {
        {2048, 0, 4, -1}, {2048, 0, 5, 0},  {2048, 0, 10, 0}, {2048, 0, 14, 0}, {2048, 0, 15, -1},
        {2048, 0, 24, -1}, {2048, 0, 25, 1}, {2048, 0, 34, 1}, {2048, 0, 35, -1}, {4096, 20, 20, 1},
        {4096, 20, 15, 1}, {4096, 20, 14, -1}, {4096, 5, 54, 1}, {4096, 5, 55, -1},
    };
    // In every row a base is hit from 5 pixels left of its peak's pixel to 4 right of it, that
    // pixel being (peak - scrollPos) x xZoom / 2048: at zoom 4096 scrolled 5, peak 30 sits at
    // pixel 50, so 54 hits and 55 does not.
    for (const Case& c : cases) {
        const ViewState state{.xZoom = c.xZoom, .scrollPos = c.scrollPos};
        EXPECT_EQ(baseUnderPointer(calls, state, c.x, 9), c.base)
            << "zoom " << c.xZoom << " scrolled " << c.scrollPos << " x " << c.x;
    }
}

TEST(CrosshairRules, ValueFromTheRowAboveTheBottom)
{
    // f = (220 - 40 - 3) x 32 x 64 / 1000 = 362
    EXPECT_EQ(crosshairValueAt(119, 220, 40, 32, 1000), 100 * 2048 / 362);
    // The value scales the rows above the last row, 219, by 2048 / f: one row up gives 2048 / 362,
    // which truncates to 5.
    EXPECT_EQ(crosshairValueAt(218, 220, 40, 32, 1000), 2048 / 362);
    EXPECT_EQ(crosshairValueAt(219, 220, 40, 32, 1000), 0) << "the bottom row";
    EXPECT_EQ(crosshairValueAt(225, 220, 40, 32, 1000), -6) << "below the client the difference itself";
    // With 1 << 30 in place of 1000, 177 x 2048 divides to 0, so f is raised to 1 and the 100 rows
    // scale by 2048 alone.
    EXPECT_EQ(crosshairValueAt(119, 220, 40, 32, 1 << 30), 100 * 2048) << "f at least 1";
}

TEST_F(ViewCommandsTest, DisplayCommandsChangeThisViewOnly)
{
    settings::autoYZoom = false;
    EXPECT_FALSE(update(ID_OPTIONS_AUTO_Y_ZOOM).checked());
    run(ID_OPTIONS_AUTO_Y_ZOOM);
    EXPECT_TRUE(view->state().autoYZoom);
    EXPECT_TRUE(update(ID_OPTIONS_AUTO_Y_ZOOM).checked());
    EXPECT_FALSE(settings::autoYZoom) << "the setting stays";

    struct Mode {
        int id;
        TranslationMode mode;
    };
    const Mode modes[] = {
        {ID_TRANSLATION_ALL_ONE_LINE, TranslationMode::OneLine},
        {ID_TRANSLATION_ALL_THREE_LINES, TranslationMode::ThreeLines},
        {ID_TRANSLATION_FRAME1, TranslationMode::Frame1},
        {ID_TRANSLATION_FRAME2, TranslationMode::Frame2},
        {ID_TRANSLATION_FRAME3, TranslationMode::Frame3},
        {ID_TRANSLATION_NONE, TranslationMode::None},
    };
    for (const Mode& m : modes) {
        run(m.id);
        EXPECT_EQ(view->state().translationMode, m.mode) << m.id;
        // The six translation items act as one group: after each run only the item just run is
        // checked.
        for (const Mode& other : modes)
            EXPECT_EQ(update(other.id).checked(), other.id == m.id) << m.id << " " << other.id;
    }
    EXPECT_EQ(settings::translationMode, TranslationMode::None) << "\"Translate2\" untouched";

    EXPECT_FALSE(update(ID_OPTIONS_SHOW_ORIGINAL).enabled()) << "no original calls";
    // While disabled the command is still taken, as run requires, but leaves showOriginal off;
    // copying the edited calls into the original makes it available.
    run(ID_OPTIONS_SHOW_ORIGINAL);
    EXPECT_FALSE(view->state().showOriginal);
    doc.mutableRecord().original = doc.record().edited;
    run(ID_OPTIONS_SHOW_ORIGINAL);
    EXPECT_TRUE(view->state().showOriginal);
    EXPECT_TRUE(update(ID_OPTIONS_SHOW_ORIGINAL).checked());

    // Unlike the commands above, this one flips the shared setting itself, and its check mark
    // follows that setting.
    const bool quality = settings::confidenceValues;
    run(ID_OPTIONS_SHOW_QUALITY);
    EXPECT_EQ(settings::confidenceValues, !quality);
    EXPECT_EQ(update(ID_OPTIONS_SHOW_QUALITY).checked(), !quality);
}

TEST_F(ViewCommandsTest, RawDataClearsTheSelectionWhileItShows)
{
    EXPECT_FALSE(update(ID_OPTIONS_RAW_DATA).enabled()) << "no raw channels";
    // Copying the analysed traces into the raw channels enables the command; base 2 is selected
    // first so that entering raw mode has a selection to clear.
    doc.mutableRecord().rawTraces = doc.record().traces;
    clickAt(*view, onBase(2));
    run(ID_OPTIONS_RAW_DATA);
    EXPECT_TRUE(view->state().rawMode);
    EXPECT_EQ(selected(), -1);
    EXPECT_TRUE(update(ID_OPTIONS_RAW_DATA).checked());
    clickAt(*view, onBase(2));
    EXPECT_EQ(selected(), -1) << "no selecting in raw mode";
    run(ID_OPTIONS_RAW_DATA);
    EXPECT_FALSE(view->state().rawMode);
    EXPECT_FALSE(update(ID_OPTIONS_RAW_DATA).checked());
    // With dataBase nonzero the item is checked even though rawMode is off.
    doc.mutableRecord().abif.dataBase = 1;
    EXPECT_TRUE(update(ID_OPTIONS_RAW_DATA).checked()) << "other analysed data is marked";
}

TEST_F(ViewCommandsTest, NextNAndNextRedundantSearchOnFromTheSelection)
{
    // ScriptedUiServices is installed for this test's scope, so the beeps of a failed search are
    // counted in ui.beeps.
    ScriptedUiServices ui;
    ScopedUiServices scoped(ui);
    // In ANCRTnAGYA the searched N letters are at 1 and 5, and the redundant letters found below
    // are R at 3, n at 5 and Y at 8; OnInitialUpdate lets the view take up the new record.
    doc.mutableRecord() = makeRecord("ANCRTnAGYA", 10, 20, 400);
    view->OnInitialUpdate();
    run(ID_EDIT_NEXT_N);
    EXPECT_EQ(selected(), 1) << "from the start";
    run(ID_EDIT_NEXT_N);
    EXPECT_EQ(selected(), 5) << "lower case too";
    run(ID_EDIT_NEXT_N);
    EXPECT_EQ(selected(), 5);
    EXPECT_EQ(ui.beeps, 2) << "the warning beep, then the simple one";

    // Pixel 60 is sample 61, between the peaks at 50 and 70, so the search starts after base 2
    // with no base selected.
    clickAt(*view, {60, view->basesRowTop() + 2}); // caret between bases 2 and 3
    run(ID_EDIT_NEXT_REDUNDANT);
    EXPECT_EQ(selected(), 3) << "R";
    run(ID_EDIT_NEXT_REDUNDANT);
    EXPECT_EQ(selected(), 5);
    run(ID_EDIT_NEXT_REDUNDANT);
    EXPECT_EQ(selected(), 8);
    EXPECT_EQ(view->state().caretSample, -1);
}

TEST_F(ViewCommandsTest, DeleteTrimmedSequencesKeepsTheSelectedBase)
{
    struct Case {
        int base;
        int64_t selectedAfter;
    };
    // A left trim at 55 cuts off the first three bases (peaks 10, 30, 50).
    for (const Case c : {Case{5, 2}, Case{2, -1}}) {
        // The trim is set again each round because, as the last check shows, undoAll leaves no
        // trims behind.
        doc.SetLeftTrim(55);
        clickAt(*view, onBase(c.base));
        run(ID_EDIT_DELETE_TRIMMED);
        EXPECT_EQ(letters(), "TACGTAC");
        EXPECT_EQ(selected(), c.selectedAfter) << c.base;
        undoAll();
    }
    EXPECT_FALSE(update(ID_EDIT_DELETE_TRIMMED).enabled()) << "no trims";
}

TEST_F(ViewCommandsTest, UndoAndRedoFollowTheDocument)
{
    EXPECT_FALSE(update(ID_EDIT_UNDO).enabled());
    clickAt(*view, onBase(1));
    QTest::keyClick(view.get(), 'T');
    EXPECT_TRUE(update(ID_EDIT_UNDO).enabled());
    run(ID_EDIT_UNDO);
    EXPECT_EQ(letters(), "ACGTACGTAC");
    EXPECT_TRUE(update(ID_EDIT_REDO).enabled());
    run(ID_EDIT_REDO);
    EXPECT_EQ(letters(), "ATGTACGTAC");

    // Undo during a Ctrl+arrow move takes back the move, not the step before.
    clickAt(*view, onBase(4));
    // Base 4 peaks at 90; two Ctrl+Right presses move it while Ctrl is still held, so the move is
    // not yet recorded when undo runs.
    sendKey(*view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    sendKey(*view, QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
    sendKey(*view, QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
    run(ID_EDIT_UNDO);
    EXPECT_EQ(peak(4), 90);
    EXPECT_EQ(letters(), "ATGTACGTAC");
    sendKey(*view, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(undoAll(), 1) << "the letter; the move was recorded once";
    EXPECT_EQ(peak(4), 90);
}

// On a real trace: the wheel passes the end, the keys and the bar stop 8
// samples past it.
TEST_F(ViewCommandsTest, OnARealTraceTheWheelPassesTheEndAndTheBarStops)
{
    SKIP_WITHOUT_SHARED_TRACES();
    ASSERT_TRUE(doc.OpenFile(sharedTracePath(QStringLiteral("3730.ab1"))));
    view->OnInitialUpdate();
    // At zoom 2048 one sample is one pixel.
    view->SetXZoom(2048);
    const int64_t points = doc.record().traces.pointCount;
    const int64_t w = visibleSamples(view->state());
    QScrollBar* bar = view->horizontalScrollBar();
    // The bar's range ends 8 samples past points - w, the position where the last sample reaches
    // the right edge.
    EXPECT_EQ(bar->maximum(), points - w + 8);

    QTest::keyClick(view.get(), Qt::Key_End);
    EXPECT_EQ(view->state().scrollPos, points - w);
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(view->state().scrollPos, points - w + 8);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view->state().scrollPos, points - w + 8);
    // One notch downwards, -120 in y, scrolls 60 samples and is not held to the bar's maximum.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EQ(view->state().scrollPos, points - w + 8 + 60);

    // A Next "N" far along the trace brings that base into view.
    QTest::keyClick(view.get(), Qt::Key_Home);
    const CBaseCalls& calls = doc.record().edited;
    const int32_t last = calls.size() - 1;
    doc.ReplaceBase(last, 'N');
    run(ID_EDIT_NEXT_N);
    EXPECT_EQ(selected(), last);
    const int64_t peak = calls.positions[size_t(last)];
    // The found peak is centred as peak - w / 2, then held between 0 and points - w, the End
    // position rather than the bar's margin.
    EXPECT_EQ(view->state().scrollPos, std::max<int64_t>(0, std::min(peak - w / 2, points - w)));
}

} // namespace
