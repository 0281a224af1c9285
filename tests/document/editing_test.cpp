// The editing operations through the document: each one undone and redone
// restores letters, positions, quality, trims and orientation exactly; the
// guards; the hints the views get; the modified flag and the save point.

#include "document_fixture.h"

#include "analysis/vector_library.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

class DocumentEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        doc.mutableRecord() = madeUpRecord(40); // peaks at 10, 20 ... 400; 420 samples
        doc.mutableRecord().leftTrim = 55;     // five bases trimmed at the start
        doc.mutableRecord().rightTrim = 355;   // five at the end
        doc.AddView(&view);
    }

    RecordSnapshot snapshot() const { return RecordSnapshot(doc.record()); }
    const CBaseCalls& calls() const { return doc.record().edited; }
    int undoSteps()
    {
        int steps = 0;
        while (doc.CanUndo()) {
            doc.Undo();
            ++steps;
        }
        return steps;
    }

    ScriptedUiServices ui;
    ScopedUiServices scope{ui};
    CTraceFile doc;
    RecordingView view;
};

struct EditCase {
    const char* name;
    std::function<void(CTraceFile&)> edit;
    int steps;
};

const EditCase editCases[] = {
    {"insert at the start", [](CTraceFile& d) { d.InsertBase(0, 'T', 5); }, 1},
    {"insert at the end", [](CTraceFile& d) { d.InsertBase(40, 'a', 405); }, 1},
    {"type three bases",
     [](CTraceFile& d) {
         d.InsertBase(7, 'A', 75);
         d.InsertBase(8, 'C', 76);
         d.InsertBase(9, 'G', 77);
     },
     3},
    {"replace", [](CTraceFile& d) { d.ReplaceBase(12, 'N'); }, 1},
    {"delete a run", [](CTraceFile& d) { d.DeleteBases(3, 10); }, 1},
    {"delete everything", [](CTraceFile& d) { d.DeleteBases(0, 40); }, 1},
    {"copy original to edited", [](CTraceFile& d) { d.CopyOriginalToEdited(); }, 1},
    {"reverse and complement", [](CTraceFile& d) { d.ReverseAndComplement(); }, 1},
    {"set left trim", [](CTraceFile& d) { d.SetLeftTrim(123); }, 1},
    {"clear right trim", [](CTraceFile& d) { d.SetRightTrim(-1); }, 1},
    {"drag a base",
     [](CTraceFile& d) {
         d.BeginBaseMove(5);
         d.MoveBase(5, 63);
         d.MoveBase(5, 66);
         d.RecordBaseMove(5);
     },
     1},
    {"move a base by keys",
     [](CTraceFile& d) {
         d.BeginBaseMove(20);
         d.MoveBaseByKeys(20, -1);
         d.MoveBaseByKeys(20, -1);
         d.RecordBaseMove(20);
     },
     1},
    {"delete trimmed bases", [](CTraceFile& d) { d.DeleteTrimmedBases(); }, 2},
    {"mixed",
     [](CTraceFile& d) {
         d.ReverseAndComplement();
         d.DeleteBases(0, 2);
         d.ReplaceBase(0, 'C');
         d.SetRightTrim(200);
         d.CopyOriginalToEdited();
     },
     5},
};

TEST_F(DocumentEditing, EveryOperationUndoesAndRedoesExactly)
{
    for (const EditCase& c : editCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        doc.ClearHistory(0);
        doc.SetModifiedFlag(false);
        const RecordSnapshot before = snapshot();
        c.edit(doc);
        const RecordSnapshot after = snapshot();
        ASSERT_FALSE(before == after);
        EXPECT_TRUE(doc.IsModified());

        EXPECT_EQ(undoSteps(), c.steps);
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(doc.IsModified());
        for (int i = 0; i < c.steps; ++i)
            doc.Redo();
        EXPECT_FALSE(doc.CanRedo());
        EXPECT_EQ(snapshot(), after);
        EXPECT_TRUE(doc.IsModified());
        // And back once more: the actions hold what reverses them again.
        EXPECT_EQ(undoSteps(), c.steps);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(DocumentEditing, OperationsOutsideTheirGuardsDoNothing)
{
    const int64_t huge = std::numeric_limits<int64_t>::max();
    const std::pair<const char*, std::function<void(CTraceFile&)>> cases[] = {
        {"insert before the start", [](CTraceFile& d) { d.InsertBase(-1, 'A', 5); }},
        {"insert after the end", [](CTraceFile& d) { d.InsertBase(41, 'A', 500); }},
        {"replace past the end", [](CTraceFile& d) { d.ReplaceBase(40, 'A'); }},
        {"replace before the start", [](CTraceFile& d) { d.ReplaceBase(-1, 'A'); }},
        {"delete from a negative index", [](CTraceFile& d) { d.DeleteBases(-1, 2); }},
        {"delete nothing", [](CTraceFile& d) { d.DeleteBases(3, 0); }},
        {"delete past the end", [](CTraceFile& d) { d.DeleteBases(39, 2); }},
        {"delete a count that would wrap", [huge](CTraceFile& d) { d.DeleteBases(1, huge); }},
        {"record a move that did not move", [](CTraceFile& d) { d.BeginBaseMove(4); d.RecordBaseMove(4); }},
        {"record a move past the end", [](CTraceFile& d) { d.RecordBaseMove(40); }},
        {"move past the end", [](CTraceFile& d) { d.MoveBase(40, 5); }},
        {"move the first peak before the trace", [](CTraceFile& d) { d.MoveBase(0, -5); }},
        {"move the last peak past the trace", [](CTraceFile& d) { d.MoveBase(39, 420); }},
        {"move by a step that would wrap", [huge](CTraceFile& d) { d.MoveBaseByKeys(39, huge); }},
        {"begin a move past the end",
         [](CTraceFile& d) {
             d.BeginBaseMove(4);
             d.BeginBaseMove(40); // leaves the start of the move at base 4's peak
             d.RecordBaseMove(4);
         }},
        {"copy original without an ABIF source",
         [](CTraceFile& d) {
             d.mutableRecord().abif.clear();
             d.CopyOriginalToEdited();
         }},
        {"delete trimmed bases without trims",
         [](CTraceFile& d) {
             d.mutableRecord().leftTrim = d.mutableRecord().rightTrim = -1;
             d.DeleteTrimmedBases();
         }},
        {"trim low quality without quality values",
         [](CTraceFile& d) {
             d.mutableRecord().hasQuality = false;
             d.TrimLowQuality();
         }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        SetUp();
        doc.ClearHistory(0);
        doc.SetModifiedFlag(false);
        view.updates.clear();
        const RecordSnapshot before = snapshot();
        call(doc);
        const RecordSnapshot now = snapshot();
        EXPECT_EQ(now.edited.bases, before.edited.bases);
        EXPECT_EQ(now.edited.positions, before.edited.positions);
        EXPECT_EQ(now.edited.quality, before.edited.quality);
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(view.updates.empty());
    }
}

TEST_F(DocumentEditing, EditsTellTheViewsWhatChanged)
{
    auto lastHint = [this] {
        EXPECT_FALSE(view.updates.empty());
        EXPECT_TRUE(view.updates.back().hasHint);
        const CRange r = view.updates.back().hint;
        return std::vector<int64_t>{r.kind, r.start, r.oldCount, r.newCount};
    };
    doc.InsertBase(4, 'G', 48);
    EXPECT_EQ(lastHint(), (std::vector<int64_t>{CRange::HintEdit, 4, 0, 1}));
    doc.ReplaceBase(4, 'T');
    EXPECT_EQ(lastHint(), (std::vector<int64_t>{CRange::HintEdit, 4, 1, 1}));
    doc.DeleteBases(2, 5);
    EXPECT_EQ(lastHint(), (std::vector<int64_t>{CRange::HintEdit, 2, 5, 0}));
    doc.Undo(); // the history's own hint: select the first base of the change
    EXPECT_EQ(lastHint(), (std::vector<int64_t>{CRange::HintSelect, 2, 0, 5}));
    doc.Redo();
    EXPECT_EQ(lastHint(), (std::vector<int64_t>{CRange::HintSelect, 2, 5, 0}));
    doc.ReverseAndComplement();
    EXPECT_EQ(lastHint(), (std::vector<int64_t>{CRange::HintReversed, 0, 36, 36}));

    // A move repaints the base and its neighbours: three bases counted from
    // index - 1, even for the first base.
    doc.MoveBase(0, 11);
    EXPECT_EQ(lastHint(), (std::vector<int64_t>{CRange::HintEdit, 0, 3, 3}));
    view.updates.clear();
    doc.MoveBase(35, 1000); // past the trace's end: nothing moves
    EXPECT_TRUE(view.updates.empty());
    doc.MoveBase(35, 419);  // the last sample; the hint stops at the last base
    EXPECT_EQ(calls().positions[35], 419);
    EXPECT_EQ(lastHint(), (std::vector<int64_t>{CRange::HintEdit, 34, 2, 2}));

    view.updates.clear();
    doc.SetLeftTrim(40);
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_FALSE(view.updates[0].hasHint);
    doc.Undo(); // the trim action repaints everything, then the history sends its hint
    ASSERT_EQ(view.updates.size(), 3u);
    EXPECT_FALSE(view.updates[1].hasHint);
    EXPECT_EQ(view.updates[2].hint.kind, CRange::HintEdit);
}

TEST_F(DocumentEditing, MovesStayBetweenTheNeighbours)
{
    doc.BeginBaseMove(5); // peaks 50, 60, 70
    EXPECT_EQ(doc.dragStart, 60);
    doc.MoveBase(5, 500);
    EXPECT_EQ(calls().positions[5], 69);
    doc.MoveBase(5, -500);
    EXPECT_EQ(calls().positions[5], 51);
    EXPECT_FALSE(doc.CanUndo()); // not until the move ends
    doc.RecordBaseMove(5);
    doc.Undo();
    EXPECT_EQ(calls().positions[5], 60);
    doc.Redo();
    EXPECT_EQ(calls().positions[5], 51);
}

TEST_F(DocumentEditing, ReplacedBaseHasNoQualityAndKeepsItsPeak)
{
    const int32_t position = calls().positions[9];
    const uint8_t quality = calls().quality[9];
    doc.ReplaceBase(9, 'c');
    doc.Undo();
    EXPECT_EQ(calls().quality[9], quality);
    doc.Redo();
    EXPECT_EQ(calls().bases[9], 'c');
    EXPECT_EQ(calls().quality[9], 0);
    EXPECT_EQ(calls().positions[9], position);
}

TEST_F(DocumentEditing, DeletingBothTrimmedEndsTakesTwoSteps)
{
    doc.DeleteTrimmedBases();
    // Peaks 10 ... 50 lie before the left trim at 55, peaks 360 ... 400 after 355.
    EXPECT_EQ(calls().size(), 30);
    EXPECT_EQ(calls().positions.front(), 60);
    EXPECT_EQ(calls().positions.back(), 350);
    EXPECT_EQ(doc.record().leftTrim, 55); // trims are positions: they stay
    EXPECT_EQ(doc.record().rightTrim, 355);
    doc.Undo();
    EXPECT_EQ(calls().size(), 35);
    EXPECT_EQ(calls().positions.front(), 60);
    EXPECT_EQ(calls().positions.back(), 400);
    doc.Undo();
    EXPECT_EQ(calls().size(), 40);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(DocumentEditing, ModifiedFlagFollowsTheSavePoint)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    doc.mutableRecord().saveType = 2;
    const QString path = folder.filePath(QStringLiteral("made-up.scf"));
    doc.SetPathName(path);
    doc.SetModifiedFlag(false);

    doc.InsertBase(0, 'A', 5);
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_FALSE(doc.IsModified());
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
    doc.Redo();
    EXPECT_FALSE(doc.IsModified());

    // Undo past the save point and edit: the save point is gone for good.
    doc.Undo();
    doc.ReplaceBase(3, 'T');
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnFileSave());
    EXPECT_FALSE(doc.IsModified());

    // A change the history does not hold outlasts undoing back to the save.
    doc.DeleteBases(0, 1);
    doc.MarkUnsavedChange();
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DocumentEditing, QualityTrimRecordsOneStepEvenWhenRunTwice)
{
    TraceRecord& r = doc.mutableRecord();
    r.leftTrim = r.rightTrim = -1;
    for (size_t i = 0; i < r.edited.quality.size(); ++i)
        r.edited.quality[i] = i < 12 || i >= 30 ? 3 : 40;
    settings::exportWindow = 4;
    settings::exportMinQ = 20;
    doc.TrimLowQuality();
    EXPECT_EQ(doc.record().edited.indexAtPosition(doc.record().leftTrim), 12);
    EXPECT_EQ(doc.record().edited.indexAtPosition(doc.record().rightTrim), 30);
    EXPECT_TRUE(doc.IsModified());
    doc.TrimLowQuality();
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(doc.record().leftTrim, -1);
    EXPECT_EQ(doc.record().rightTrim, -1);
}

TEST_F(DocumentEditing, UndoingAVectorTrimKeepsTheVectorMarks)
{
    static const char vector[] = "GATCCTCTAGAGTCGACCTGCAGGCATGCA";
    TraceRecord& r = doc.mutableRecord();
    r.leftTrim = r.rightTrim = -1;
    for (size_t i = 0; i < 30; ++i)
        r.edited.bases[i] = uint8_t(vector[i]);
    for (auto& q : r.edited.quality)
        q = 40;
    VectorEntry entry;
    entry.id = 77;
    entry.description = QStringLiteral("test vector");
    entry.sequence = QByteArray(vector);
    entry.location = kVectorAt5Prime;
    const CVectorSeqs library({entry});

    doc.TrimVectorSequences(library);
    EXPECT_EQ(doc.record().leftVector, 77);
    EXPECT_EQ(doc.record().edited.indexAtPosition(doc.record().leftTrim), 30);
    doc.TrimVectorSequences(library); // clears and sets again: a second step
    doc.Undo();
    doc.Undo();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.record().leftTrim, -1);
    EXPECT_EQ(doc.record().leftVector, 77);
    EXPECT_TRUE(ui.messages.empty());

    const CVectorSeqs unrelated({VectorEntry{1, QStringLiteral("other"), QByteArray("TTTTTTTTTTTTTTTTTTTTTTTT"),
                                             true, false, kVectorAt5Prime}});
    doc.ClearHistory(0);
    doc.TrimVectorSequences(unrelated);
    EXPECT_FALSE(doc.CanUndo());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("No vector sequences were found."));
}

TEST_F(DocumentEditing, LongestOrfOnTheOtherStrandReversesAsOneStep)
{
    static const char forward[] = "TCTCCTCGGGTAACTAATTAATCTCAGCCA"; // best frame: reverse, frame 1
    static const char reverse[] = "TGGCTGAGATTAATTAGTTACCCGAGGAGA"; // the same read reverse-complemented
    for (const char* read : {forward, reverse}) {
        SCOPED_TRACE(read);
        SetUp();
        TraceRecord& r = doc.mutableRecord();
        r.edited.resize(30);
        for (size_t i = 0; i < 30; ++i)
            r.edited.bases[i] = uint8_t(read[i]);
        doc.ClearHistory(0);
        view.updates.clear();

        EXPECT_EQ(doc.ShowLongestOrf(), 1);
        EXPECT_EQ(std::string(doc.record().edited.bases.begin(), doc.record().edited.bases.end()), reverse);
        EXPECT_EQ(doc.record().reversed, read == forward);
        EXPECT_EQ(doc.CanUndo(), read == forward);
        ASSERT_FALSE(view.updates.empty());
        EXPECT_EQ(view.updates.back().hint.kind, CRange::HintFrame);
        EXPECT_EQ(view.updates.back().hint.start, 1);
    }
}

} // namespace
