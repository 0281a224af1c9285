// The vector library dialogs offscreen: the list and its sorting, the
// enable marks, New, Edit and Remove acting on the library at once, the
// two settings of OK, and an edited entry used by the next vector trim.

#include "app/vector_edit_dlg.h"
#include "app/main_frame.h"
#include "app/tracora_app.h"
#include "app/vector_seq_dlg.h"

#include "document/trace_file.h"
#include "platform/command_ids.h"
#include "platform/ui/command_binder.h"
#include "platform/settings.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fills one library entry from plain values: the description is read as Latin-1 and the sequence
// keeps the raw bytes of the C string. Any field not set here keeps its VectorEntry default.
VectorEntry entry(int32_t id, const char* description, const char* sequence, int32_t location, bool hidden = false)
{
    VectorEntry e;
    e.id = id;
    e.description = QString::fromLatin1(description);
    e.sequence = sequence;
    e.location = location;
    e.hidden = hidden;
    return e;
}

// Sorted differently by description and by sequence; one hidden entry.
CVectorSeqs sampleLibrary()
{
    // The order of the library matters to the tests. Index 0 is beta (id 1), index 2 is the hidden
    // entry and index 4 is Delta (id 5). The dialog lists four rows while the library holds five
    // entries. Without regard to case, AAA and aaa tie when sorting by sequence.
    return CVectorSeqs({entry(1, "beta", "ccc", kVectorAt3Prime), entry(2, "Alpha", "AAA", kVectorAt5Prime),
                        entry(3, "aaa hidden", "GGG", kVectorAt5Prime, true),
                        entry(4, "gamma", "aaa", kVectorAtEitherEnd), entry(5, "Delta", "bbb", kVectorAt5PrimeAnchored)});
}

// Reads one column of every top-level row in the order the list shows now. An empty list gives an
// empty QStringList.
QStringList column(const QTreeWidget* list, int index)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(index);
    return texts;
}

QStringList descriptions(const QTreeWidget* list)
{
    // rowNamed searches column 0, so these helpers rely on the description column being the first
    // one, which the header test checks.
    return column(list, CVectorSeqDlg::descriptionColumn);
}

void clickHeader(QTreeWidget* list, int section)
{
    QHeaderView* header = list->header();
    // Aims at the middle of the section rather than an edge, so the click sorts instead of
    // grabbing a resize handle. sectionViewportPosition already allows for horizontal scrolling.
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QTreeWidgetItem* rowNamed(QTreeWidget* list, const QString& description)
{
    // MatchExactly compares the whole text and is case-sensitive. If several rows match, the first
    // found is used. Callers check for nullptr.
    const QList<QTreeWidgetItem*> found = list->findItems(description, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.front();
}

void selectRow(QTreeWidget* list, const QString& description)
{
    QTreeWidgetItem* item = rowNamed(list, description);
    // A failed ASSERT here returns only from this helper, so the calling test carries on. The
    // missing description is printed with the failure.
    ASSERT_NE(item, nullptr) << qPrintable(description);
    // Clicks the centre of the row so selection goes through the same mouse path a user takes,
    // including the selection-change handling that enables Edit and Remove.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Answers the edit dialog that the action opens.
bool answerEdit(const std::function<void()>& action, const std::function<void(CVectorEditDlg&)>& answer)
{
    bool answered = false;
    // A zero-delay timer fires only when an event loop runs. Here that is the loop of the modal
    // edit dialog that action() opens, so the answer is given while action() is still blocked
    // inside it.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CVectorEditDlg*>(QApplication::activeModalWidget());
        // If the active modal widget is something other than the edit dialog, nothing is answered
        // and the function returns false. The tests assert on that result.
        if (!dialog)
            return;
        answered = true;
        answer(*dialog);
    });
    action();
    return answered;
}

// Members are built in declaration order: ui, then useScripted installs it, then library, then a
// dialog working on that library. Because the dialog works directly on library, its changes show
// there before any OK. The dialog is also destroyed before the library it refers to.
class VectorSeqDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog is built before SetUp runs. A test that needs settings read at construction
        // therefore builds its own dialog after setting them.
        ResetSettings();
        dialog.show();
        // Waits until the window is exposed so geometry such as item rectangles and header
        // sections is real before any simulated click.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    void TearDown() override { ResetSettings(); }

    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    CVectorSeqs library = sampleLibrary();
    CVectorSeqDlg dialog{library};
};

TEST_F(VectorSeqDialog, ListsTheVisibleEntriesSortedByDescription)
{
    QTreeWidget* list = dialog.list();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Vector/Adapter Sequences"));
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Description"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Sequence"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Location"));
    // Sorting ignores case. Plain byte order would give Alpha, Delta, beta, gamma instead. The
    // hidden entry "aaa hidden" would sort first but is never listed.
    EXPECT_EQ(descriptions(list), QStringList({"Alpha", "beta", "Delta", "gamma"}));
    // The other columns follow their row, not their own order.
    EXPECT_EQ(column(list, 1), QStringList({"AAA", "ccc", "bbb", "aaa"}));
    EXPECT_EQ(column(list, 2), QStringList({"5' End", "3' End", "5' End (anchored)", "5' or 3' End"}));
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        EXPECT_EQ(list->topLevelItem(row)->checkState(0), Qt::Checked);
    // A column at least as wide as its header's size hint shows the header text untruncated.
    for (int i = 0; i < list->columnCount(); ++i)
        EXPECT_GE(list->columnWidth(i), list->header()->sectionSizeHint(i)) << "column " << i << " fits its header";
}

TEST_F(VectorSeqDialog, HeaderClicksSortByEachColumnAndReverse)
{
    QTreeWidget* list = dialog.list();
    const struct {
        int section;
        QStringList order;
    } clicks[] = {
        {CVectorSeqDlg::descriptionColumn, {"gamma", "Delta", "beta", "Alpha"}}, // again: reversed
        {CVectorSeqDlg::sequenceColumn, {"Alpha", "gamma", "Delta", "beta"}},    // AAA = aaa: by description
        {CVectorSeqDlg::sequenceColumn, {"beta", "Delta", "gamma", "Alpha"}},
        {CVectorSeqDlg::locationColumn, {"Alpha", "beta", "Delta", "gamma"}},    // by description
        {CVectorSeqDlg::locationColumn, {"gamma", "Delta", "beta", "Alpha"}},
        {CVectorSeqDlg::descriptionColumn, {"Alpha", "beta", "Delta", "gamma"}},
    };
    for (const auto& click : clicks) {
        clickHeader(list, click.section);
        EXPECT_EQ(descriptions(list), click.order) << "after a click on column " << click.section;
        // The sort indicator follows the column last clicked.
        EXPECT_EQ(list->header()->sortIndicatorSection(), click.section);
    }
}

TEST_F(VectorSeqDialog, ClickOrSpaceTogglesTheEnableMarkInTheLibrary)
{
    QTreeWidget* list = dialog.list();
    QTreeWidgetItem* beta = rowNamed(list, QStringLiteral("beta"));
    ASSERT_NE(beta, nullptr);
    // The mark sits at the left of the description cell.
    const QRect cell = list->visualItemRect(beta);
    // Half the indicator width plus a 4-pixel margin from the cell's left edge lands inside the
    // check mark rather than on the description text, which would only select the row.
    const QPoint mark(cell.left() + list->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 4, cell.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, mark);
    // entries()[0] is beta, so the click changed the library itself, not just the row's check
    // state.
    EXPECT_FALSE(library.entries()[0].enabled) << "clicking the mark";
    EXPECT_EQ(beta->checkState(0), Qt::Unchecked);

    // Focus and a current item are both needed for Space to reach beta's row.
    list->setFocus();
    list->setCurrentItem(beta);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(library.entries()[0].enabled) << "Space on the focused row";
    // All other entries, the hidden one included, keep their mark, so only the focused row was
    // toggled.
    for (size_t i = 1; i < library.entries().size(); ++i)
        EXPECT_TRUE(library.entries()[i].enabled) << "entry " << i << " untouched";
}

TEST_F(VectorSeqDialog, EditAndRemoveNeedASelection)
{
    // With no row selected at first, only New is available.
    EXPECT_FALSE(dialog.editButton()->isEnabled());
    EXPECT_FALSE(dialog.removeButton()->isEnabled());
    EXPECT_TRUE(dialog.newButton()->isEnabled());
    selectRow(dialog.list(), QStringLiteral("Delta"));
    EXPECT_TRUE(dialog.editButton()->isEnabled());
    EXPECT_TRUE(dialog.removeButton()->isEnabled());
}

TEST_F(VectorSeqDialog, NewAddsAnEnabledEntryWithAnIdentifier)
{
    const bool answered = answerEdit([&] { QTest::mouseClick(dialog.newButton(), Qt::LeftButton); },
                                     [](CVectorEditDlg& edit) {
                                         EXPECT_EQ(edit.windowTitle(), QStringLiteral("Edit Vector/Adapter Sequence"));
                                         EXPECT_EQ(edit.descriptionEdit()->text(), QString());
                                         EXPECT_EQ(edit.sequenceEdit()->text(), QString());
                                         EXPECT_EQ(edit.locationList()->currentText(), QStringLiteral("5' End"));
                                         QTest::keyClicks(edit.descriptionEdit(), QStringLiteral("adapter"));
                                         // The sequence is stored as the UTF-8 bytes of what was
                                         // typed. The non-ASCII µ is kept rather than dropped.
                                         QTest::keyClicks(edit.sequenceEdit(), QStringLiteral("acgtµ"));
                                         edit.locationList()->setCurrentIndex(kVectorAt3Prime);
                                         edit.accept();
                                     });
    ASSERT_TRUE(answered);
    // New appends, so the sample's five entries become six and the new one is last.
    ASSERT_EQ(library.entries().size(), 6u);
    const VectorEntry& added = library.entries().back();
    EXPECT_EQ(added.description, QStringLiteral("adapter"));
    EXPECT_EQ(added.sequence, QStringLiteral("acgtµ").toUtf8());
    EXPECT_EQ(added.location, kVectorAt3Prime);
    EXPECT_TRUE(added.enabled);
    EXPECT_GE(added.id, 0);
    // "adapter" sorts before "Alpha" because d comes before l when case is ignored.
    EXPECT_EQ(descriptions(dialog.list()), QStringList({"adapter", "Alpha", "beta", "Delta", "gamma"}));
    // selectedEntry reports a library index, 5, not the list row 0 where "adapter" appears.
    EXPECT_EQ(dialog.selectedEntry(), std::optional<size_t>(5)) << "the new entry is selected";
}

TEST_F(VectorSeqDialog, EditReplacesTheEntryInPlaceAndCancelKeepsIt)
{
    // Delta (index 4) is disabled first, so the later OK can be seen to enable it again.
    library.setEnabled(4, false);
    selectRow(dialog.list(), QStringLiteral("Delta"));
    // This copy lets the check after Cancel prove that the typed "xyz" left every entry as it was.
    const CVectorSeqs before = library;
    ASSERT_TRUE(answerEdit([&] { QTest::mouseClick(dialog.editButton(), Qt::LeftButton); },
                           [](CVectorEditDlg& edit) {
                               QTest::keyClicks(edit.sequenceEdit(), QStringLiteral("xyz"));
                               edit.reject();
                           }));
    EXPECT_EQ(library.entries(), before.entries());

    ASSERT_TRUE(answerEdit([&] { QTest::mouseClick(dialog.editButton(), Qt::LeftButton); },
                           [](CVectorEditDlg& edit) {
                               EXPECT_EQ(edit.descriptionEdit()->text(), QStringLiteral("Delta"));
                               EXPECT_EQ(edit.sequenceEdit()->text(), QStringLiteral("bbb"));
                               EXPECT_EQ(edit.locationList()->currentText(), QStringLiteral("5' End (Anchored)"));
                               // setText replaces the whole field, unlike keyClicks, which would
                               // append to "bbb".
                               edit.sequenceEdit()->setText(QStringLiteral("TTTT"));
                               edit.locationList()->setCurrentIndex(kVectorAtEitherEnd);
                               edit.accept();
                           }));
    const VectorEntry& edited = library.entries()[4];
    EXPECT_EQ(edited.id, 5) << "the identifier stays";
    EXPECT_EQ(edited.sequence, QByteArray("TTTT"));
    EXPECT_EQ(edited.location, kVectorAtEitherEnd);
    EXPECT_TRUE(edited.enabled) << "OK enables the entry";
    // The row is refreshed in place: Delta keeps its description while its location column
    // changes.
    EXPECT_EQ(rowNamed(dialog.list(), QStringLiteral("Delta"))->text(2), QStringLiteral("5' or 3' End"));
}

TEST_F(VectorSeqDialog, DoubleClickEditsTheRow)
{
    QTreeWidget* list = dialog.list();
    const QPoint at = list->visualItemRect(rowNamed(list, QStringLiteral("gamma"))).center();
    // The events of a real double click: press and release, then the second
    // press arrives as a double click.
    const auto doubleClick = [&] {
        // The first press and release selects the row. sendEvent then delivers the double click
        // synchronously, so the edit dialog opens and is answered inside that call, before the
        // final release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &second);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    };
    ASSERT_TRUE(answerEdit(doubleClick,
                           [](CVectorEditDlg& edit) {
                               EXPECT_EQ(edit.descriptionEdit()->text(), QStringLiteral("gamma"));
                               edit.reject();
                           }));
}

TEST_F(VectorSeqDialog, RemoveAsksAndDeleteKeyDoesTheSame)
{
    selectRow(dialog.list(), QStringLiteral("beta"));
    // The scripted services answer the confirmation. Answering No must leave the library
    // untouched.
    ui.queueAnswer(MessageAnswer::no);
    QTest::mouseClick(dialog.removeButton(), Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Are you sure you want to delete this vector sequence?"));
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::yesNo);
    EXPECT_EQ(library.entries().size(), 5u) << "No keeps it";

    ui.queueAnswer(MessageAnswer::yes);
    QTest::mouseClick(dialog.removeButton(), Qt::LeftButton);
    EXPECT_EQ(descriptions(dialog.list()), QStringList({"Alpha", "Delta", "gamma"}));
    // After Yes, beta (id 1) is gone from both the list and the library.
    EXPECT_EQ(library.findById(1), nullptr);

    selectRow(dialog.list(), QStringLiteral("gamma"));
    ui.queueAnswer(MessageAnswer::yes);
    QTest::keyClick(dialog.list(), Qt::Key_Delete);
    EXPECT_EQ(descriptions(dialog.list()), QStringList({"Alpha", "Delta"}));
    // Five entries minus beta and gamma leave Alpha, the hidden entry and Delta.
    EXPECT_EQ(library.entries().size(), 3u) << "the hidden entry stays";
}

TEST_F(VectorSeqDialog, OkStoresScoreAndOpeningTrim)
{
    settings::vectorScore = 85;
    settings::openCutoff = false;
    // This dialog is built after the two settings change, so it shows them. The fixture's dialog
    // read the values from before the change.
    CVectorSeqDlg fresh(library);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    EXPECT_EQ(fresh.scoreEdit()->text(), QStringLiteral("85"));
    EXPECT_EQ(fresh.openCutoffBox()->text(), QStringLiteral("Set trims when opening a file"));
    fresh.scoreEdit()->selectAll();
    // After selectAll the typed text replaces "85". The letter is not accepted, so the box ends up
    // holding "90".
    QTest::keyClicks(fresh.scoreEdit(), QStringLiteral("9a0"));
    // x = 6 falls on the check box's indicator at its left end, which toggles openCutoff from
    // false to true.
    QTest::mouseClick(fresh.openCutoffBox(), Qt::LeftButton, {}, QPoint(6, fresh.openCutoffBox()->height() / 2));
    EXPECT_EQ(settings::vectorScore, 85) << "nothing before OK";
    // The edits reach settings only through storeSettings. Until then vectorScore keeps 85.
    fresh.storeSettings();
    EXPECT_EQ(settings::vectorScore, 90);
    EXPECT_TRUE(settings::openCutoff);
}

TEST_F(VectorSeqDialog, CtrlASelectsTheWholeTextOfAnEditBox)
{
    // Built on beta's entry, so both edit boxes start with text. The score box belongs to the
    // fixture's dialog.
    CVectorEditDlg edit(library.entries()[0]);
    for (QLineEdit* box : {edit.descriptionEdit(), edit.sequenceEdit(), dialog.scoreEdit()}) {
        // Putting the cursor at 0 first clears any selection, so a full selection afterwards comes
        // from Ctrl+A.
        box->setCursorPosition(0);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->selectedText(), box->text());
        // Without this, two empty strings would pass the equality check trivially.
        EXPECT_FALSE(box->text().isEmpty());
    }
}

// The command in a window: the program's library, the settings on OK, and
// a second request only brings the open dialog forward.
TEST(VectorSequencesCommand, OpensOnceOnTheProgramsLibraryAndOkStoresTheSettings)
{
    ResetSettings();
    ScriptedUiServices ui;
    const ScopedUiServices useScripted(ui);
    CVectorSeqs& library = applicationVectorSeqs();
    // The program's shared library is swapped for the sample here and restored at the end, so
    // other tests see it unchanged.
    const CVectorSeqs saved = library;
    library = sampleLibrary();
    CTracoraApp app;
    CMainFrame* frame = app.OpenDocumentWindow({}, false, true, nullptr);
    ASSERT_NE(frame, nullptr);
    // Refreshes every command's enabled state before the menu action is checked.
    frame->commands().updateAll();
    EXPECT_TRUE(frame->menu().actions.at(ID_OPTIONS_VECTOR_SEQUENCES)->isEnabled());

    int dialogs = 0;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CVectorSeqDlg*>(QApplication::activeModalWidget());
        // A failure here returns only from the lambda. answered then stays false, which the check
        // after run reports.
        ASSERT_NE(dialog, nullptr);
        answered = true;
        EXPECT_EQ(descriptions(dialog->list()), QStringList({"Alpha", "beta", "Delta", "gamma"}));
        // The second request arrives while the first dialog is modal. Counting visible vector
        // dialogs then shows whether it opened another one.
        frame->commands().run(ID_OPTIONS_VECTOR_SEQUENCES);
        for (QWidget* widget : QApplication::topLevelWidgets())
            dialogs += dynamic_cast<CVectorSeqDlg*>(widget) && widget->isVisible();
        dialog->scoreEdit()->setText(QStringLiteral("70"));
        dialog->accept();
    });
    frame->commands().run(ID_OPTIONS_VECTOR_SEQUENCES);
    EXPECT_TRUE(answered) << "the dialog did not open";
    EXPECT_EQ(dialogs, 1);
    // run returns once the dialog closes, and by then its accept has stored the score of 70.
    EXPECT_EQ(settings::vectorScore, 70);
    delete frame;
    library = saved;
    ResetSettings();
}

// An entry edited in the dialog is what the next "Trim Vector Sequences" looks for.
TEST(VectorSeqDialogTrim, EditedEntryIsUsedByTheNextTrim)
{
    SKIP_WITHOUT_SHARED_TRACES();
    ResetSettings();
    ScriptedUiServices ui;
    const ScopedUiServices useScripted(ui);
    CVectorSeqs& library = applicationVectorSeqs();
    const CVectorSeqs saved = library;
    // A single 24-base run of G at the 5' end, with the id 77 that the trim result should name.
    library = CVectorSeqs({entry(77, "pUC", "GGGGGGGGGGGGGGGGGGGGGGGG", kVectorAt5Prime)});

    CTraceFile document;
    ASSERT_TRUE(document.OnOpenDocument(sharedTracePath(QStringLiteral("310.ab1"))));
    document.TrimVectorSequences();
    // A leftTrim of -1 shows that no vector was found for the trim.
    EXPECT_EQ(document.record().leftTrim, -1) << "the old sequence is not in the read";

    // The read's bases 10 to 39 as the library sequence.
    const std::vector<uint8_t>& bases = document.record().edited.bases;
    ASSERT_GT(bases.size(), 60u);
    // The 30 bases from index 10 through 39, read as Latin-1 text to go into the edit box.
    const QString readStart = QString::fromLatin1(reinterpret_cast<const char*>(bases.data()) + 10, 30);
    {
        CVectorSeqDlg dialog(library);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        selectRow(dialog.list(), QStringLiteral("pUC"));
        ASSERT_TRUE(answerEdit([&] { QTest::mouseClick(dialog.editButton(), Qt::LeftButton); },
                               [&](CVectorEditDlg& edit) {
                                   edit.sequenceEdit()->setText(readStart);
                                   edit.accept();
                               }));
        dialog.reject(); // the entries changed at once; Cancel keeps them
    }
    document.TrimVectorSequences();
    // leftVector holds the id of the matching entry.
    EXPECT_EQ(document.record().leftVector, 77);
    // The match ends after base 39 (10 + 30 = 40), so the left trim falls at the boundary before
    // base 40.
    EXPECT_EQ(document.record().leftTrim, document.record().edited.boundaryBefore(40, document.record().traces.pointCount));
    library = saved;
    ResetSettings();
}

} // namespace
