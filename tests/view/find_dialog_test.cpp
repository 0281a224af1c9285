// The Find Sequence dialog driven by its buttons: where its searches start,
// what it remembers, that there is only one, which view it searches, and
// the beeps when nothing is found.
#include "platform/command_ids.h"
#include "platform/ui_services.h"
#include "view/seq_find_dlg.h"
#include "view_editing_fixture.h"
#include "view_input.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Fixture for the Find Sequence dialog over the view and document that ViewEditingTest sets up;
// the single dialog is reached through CSeqFindDlg::instance() and deleted after each test, so
// none carries into the next.
class FindDialogTest : public ViewEditingTest {
protected:
    // Searches go to CTraceView::current(), and the tests expect that to be this view, so it is
    // focused first.
    void SetUp() override
    {
        ViewEditingTest::SetUp();
        focus(*view);
    }
    void TearDown() override { delete CSeqFindDlg::instance(); }

    // Activates the window and gives it focus, then waits, processing events, until
    // CTraceView::current() reports this view.
    static void focus(CTraceView& target)
    {
        target.activateWindow();
        target.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return CTraceView::current() == &target; }));
    }
    CommandRoute route() { return {view.get(), &doc}; }
    // Opens the dialog as the Find command does, through the view's command route, and returns the
    // instance that command left.
    CSeqFindDlg* open()
    {
        EXPECT_TRUE(runCommand(route(), ID_EDIT_FIND));
        return CSeqFindDlg::instance();
    }
    // Finds a dialog control by object name; a missing one records a failure naming it and comes
    // back null.
    template <class Control>
    static Control* control(const char* name)
    {
        Control* found = CSeqFindDlg::instance()->findChild<Control*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    static void press(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // Selecting all first makes the typed keys replace the current text instead of adding to it.
    static void setText(const char* edit, const QString& text)
    {
        control<QLineEdit>(edit)->selectAll();
        QTest::keyClicks(control<QLineEdit>(edit), text);
    }
    // Closes with the Close button and lets the dialog go.
    static void closeDialog()
    {
        press("close");
        // Processes pending deferred deletions, so a dialog that goes away on close is already
        // gone when instance() is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A click at (20, 150) drops any selection before each case sets up its own.
    void clearSelection() { clickAt(*view, {20, 150}); }
};

TEST_F(FindDialogTest, FindNextAndPreviousFromASelectionACaretAndNothing)
{
    // Beeps are counted by the scripted services installed for this scope instead of being
    // sounded.
    ScriptedUiServices ui;
    ScopedUiServices scoped(ui);
    open();
    setText("query", "ACG"); // at bases 0 and 4 of ACGTACGTAC
    struct Case {
        const char* from;
        int selectBase; // -1: none
        int caretX;     // -1: none
        const char* button;
        int64_t expected;
        int beeps;
    };
    // Each case gives the starting selection or caret x, the button, the base selected afterwards
    // and the beeps; a caret at x 80 lies before base 4, so Find Next lands on 4 and Find Previous
    // on 0, while Find Next from base 4 keeps 4 and counts two beeps.
    const Case cases[] = {
        {"nothing", -1, -1, "findNext", 0, 0},
        {"nothing", -1, -1, "findPrevious", 0, 0},
        {"base 0", 0, -1, "findNext", 4, 0},
        {"base 0, nothing before it", 0, -1, "findPrevious", 0, 0},
        {"base 4", 4, -1, "findPrevious", 0, 0},
        {"base 4, no later match", 4, -1, "findNext", 4, 2},
        {"base 4, from the start", 4, -1, "findFirst", 0, 0},
        {"the last base, nothing after it", 9, -1, "findNext", 9, 0},
        {"caret before base 4", -1, 80, "findNext", 4, 0},
        {"caret before base 4, one base back", -1, 80, "findPrevious", 0, 0},
    };
    for (const Case& c : cases) {
        clearSelection();
        if (c.selectBase >= 0)
            clickAt(*view, onBase(c.selectBase));
        if (c.caretX >= 0)
            clickAt(*view, {c.caretX, letterRow()});
        ui.beeps = 0;
        press(c.button);
        EXPECT_EQ(selected(), c.expected) << c.from << " " << c.button;
        EXPECT_EQ(ui.beeps, c.beeps) << c.from << " " << c.button;
        // A search that did not beep is expected to leave no caret (-1).
        if (c.beeps == 0) {
            EXPECT_EQ(view->state().caretSample, -1) << c.from << " " << c.button;
        }
    }
}

// GGG does not occur in ACGTACGTAC, so Find First counts two beeps and leaves nothing selected.
TEST_F(FindDialogTest, NothingFoundSoundsTheWarningThenTheSimpleBeep)
{
    ScriptedUiServices ui;
    ScopedUiServices scoped(ui);
    open();
    setText("query", "GGG");
    press("findFirst");
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(selected(), -1);
}

// Close stores the query as typed, the alignment mode and the percentage; the next opening shows
// them again, except translation, which starts cleared.
TEST_F(FindDialogTest, StartsWithTheDefaultsAndRemembersWhatCloseStores)
{
    open();
    EXPECT_EQ(CSeqFindDlg::instance()->windowTitle(), "Find Sequence");
    EXPECT_EQ(control<QLineEdit>("query")->text(), "");
    EXPECT_TRUE(control<QRadioButton>("exact")->isChecked());
    EXPECT_EQ(control<QLineEdit>("percent")->text(), "85");
    EXPECT_FALSE(control<QCheckBox>("translation")->isChecked());

    setText("query", "gt a");
    control<QCheckBox>("reverse")->setChecked(true);
    setText("percent", "90");
    // Typing into the percentage box alone switches the mode from exact to alignment.
    EXPECT_TRUE(control<QRadioButton>("align")->isChecked()) << "typing a percentage picks alignment";
    control<QCheckBox>("translation")->setChecked(true);
    closeDialog();
    ASSERT_EQ(CSeqFindDlg::instance(), nullptr) << "closed and gone";
    EXPECT_EQ(settings::findText, "gt a") << "as typed";
    EXPECT_TRUE(settings::findAlign);
    EXPECT_EQ(settings::findScore, 90);

    open();
    EXPECT_EQ(control<QLineEdit>("query")->text(), "gt a");
    EXPECT_TRUE(control<QCheckBox>("reverse")->isChecked()) << "kept while the program runs";
    EXPECT_TRUE(control<QRadioButton>("align")->isChecked());
    EXPECT_EQ(control<QLineEdit>("percent")->text(), "90");
    EXPECT_FALSE(control<QCheckBox>("translation")->isChecked()) << "always starts cleared";
    control<QCheckBox>("reverse")->setChecked(false);
    closeDialog();
}

// The search buttons follow whether the query is empty; checking translation disables each
// nucleotide-only control and clearing it enables them again.
TEST_F(FindDialogTest, ButtonsFollowTheQueryAndTranslationDisablesTheNucleotideOptions)
{
    open();
    const char* searches[] = {"findFirst", "findNext", "findPrevious"};
    for (const char* button : searches)
        EXPECT_FALSE(control<QPushButton>(button)->isEnabled()) << button << " with an empty query";
    setText("query", "A");
    for (const char* button : searches)
        EXPECT_TRUE(control<QPushButton>(button)->isEnabled()) << button;
    QTest::keyClick(control<QLineEdit>("query"), Qt::Key_Backspace);
    EXPECT_FALSE(control<QPushButton>("findNext")->isEnabled()) << "emptied again";

    const char* nucleotideOnly[] = {"reverse", "exact", "align", "percent", "percentSign"};
    for (bool translation : {true, false}) {
        control<QCheckBox>("translation")->setChecked(translation);
        for (const char* name : nucleotideOnly)
            EXPECT_EQ(control<QWidget>(name)->isEnabled(), !translation) << name;
    }
}

// Find opens a modeless dialog parented to the current main window; opening again while hidden
// returns the same object and shows it, and an empty document disables Find.
TEST_F(FindDialogTest, FindOpensOneDialogPerProgramAndRaisesIt)
{
    QWidget mainWindow;
    // current is static so the captureless lambda given to currentMainWindow can reach it without
    // capturing.
    static QWidget* current = nullptr;
    current = &mainWindow;
    CSeqFindDlg::currentMainWindow = [] { return current; };
    EXPECT_TRUE(updateCommand(route(), ID_EDIT_FIND).enabled());
    CSeqFindDlg* first = open();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->parentWidget(), &mainWindow);
    first->hide();
    EXPECT_EQ(open(), first) << "the same dialog again";
    EXPECT_TRUE(first->isVisible());
    // Cleared before mainWindow goes out of scope, so the hook never returns a destroyed widget.
    CSeqFindDlg::currentMainWindow = nullptr;

    doc.mutableRecord() = TraceRecord();
    view->OnInitialUpdate();
    EXPECT_FALSE(updateCommand(route(), ID_EDIT_FIND).enabled()) << "an empty document";
}

// A second view whose document has ACG at base 7 shows that each press searches the view focused
// last, and that once that view is destroyed a press changes nothing and does not beep.
TEST_F(FindDialogTest, SearchesTheViewThatLastHadTheFocus)
{
    ScriptedUiServices ui;
    ScopedUiServices scoped(ui);
    CTraceFile otherDoc;
    auto other = std::make_unique<CTraceView>();
    other->resize(400, 220);
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    otherDoc.AddView(other.get());
    otherDoc.mutableRecord() = makeRecord("TTTTTTTACG", 10, 20, 400);
    other->OnInitialUpdate();

    open();
    setText("query", "ACG");
    focus(*view);
    press("findFirst");
    EXPECT_EQ(selected(), 0);

    focus(*other);
    press("findFirst");
    EXPECT_EQ(other->state().selectedBase, 7);
    EXPECT_EQ(selected(), 0) << "not the view that had the focus before";

    other.reset();
    EXPECT_EQ(CTraceView::current(), nullptr) << "cleared with its view";
    press("findNext");
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(ui.beeps, 0) << "no view to search";
}

} // namespace
