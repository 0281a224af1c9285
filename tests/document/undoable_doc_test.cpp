#include "document/range.h"
#include "document/undoable_doc.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A document whose data is a text; the actions exchange one character.
class TextDoc : public CUndoableDoc {
public:
    QString text;

    // As an editing operation does: record, change, mark modified.
    void type(QChar letter);
    void replace(qsizetype index, QChar letter);
};

// Exchanges the character at index with the one it holds, or, for an
// insertion, swaps between "present" and "absent".
class CharAction : public CAction {
public:
    CharAction(TextDoc& doc, qsizetype index, bool insertion, QChar letter, int* destroyed)
        : m_doc(doc), m_index(index), m_insertion(insertion), m_letter(letter), m_destroyed(destroyed)
    {
    }
    ~CharAction() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }

    void Apply(CRange& hint) override
    {
        const qsizetype before = m_doc.text.size();
        if (m_insertion) {
            if (m_present) {
                m_letter = m_doc.text[m_index];
                m_doc.text.remove(m_index, 1);
            } else {
                m_doc.text.insert(m_index, m_letter);
            }
            m_present = !m_present;
        } else {
            std::swap(m_letter, m_doc.text[m_index]);
        }
        hint = CRange(CRange::HintSelect, m_index, before, m_doc.text.size());
    }

private:
    TextDoc& m_doc;
    qsizetype m_index;
    bool m_insertion;
    bool m_present = true; // an insertion is recorded after it was made
    QChar m_letter;
    int* m_destroyed;
};

int destroyedActions = 0;

void TextDoc::type(QChar letter)
{
    AddAction(std::make_unique<CharAction>(*this, text.size(), true, letter, &destroyedActions));
    text.append(letter);
    SetModifiedFlag(true);
}

void TextDoc::replace(qsizetype index, QChar letter)
{
    AddAction(std::make_unique<CharAction>(*this, index, false, text[index], &destroyedActions));
    text[index] = letter;
    SetModifiedFlag(true);
}

class HintView : public CView {
public:
    void OnUpdate(CView*, const CObject* hint) override
    {
        const auto* range = dynamic_cast<const CRange*>(hint);
        ASSERT_NE(range, nullptr);
        hints.push_back(*range);
    }
    std::vector<CRange> hints;
};

// A fresh document with three typed letters, saved.
struct SavedAbc {
    SavedAbc()
    {
        doc.AddView(&view);
        for (QChar c : QStringLiteral("abc"))
            doc.type(c);
        doc.MarkSaved();
    }
    TextDoc doc;
    HintView view;
};

} // namespace

TEST(UndoHistory, NothingToUndoOrRedoChangesNothing)
{
    TextDoc doc;
    HintView view;
    doc.AddView(&view);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    for (bool modified : {false, true}) {
        doc.SetModifiedFlag(modified);
        doc.Undo();
        doc.Redo();
        EXPECT_EQ(doc.IsModified(), modified);
    }
    doc.type('x');
    doc.Redo();
    EXPECT_EQ(doc.text, QStringLiteral("x"));
    EXPECT_TRUE(view.hints.empty());
}

TEST(UndoHistory, UndoAndRedoReplayActionsInOrderWithTheirHints)
{
    SavedAbc s;
    s.doc.replace(1, 'X');
    EXPECT_EQ(s.doc.text, QStringLiteral("aXc"));
    for (int i = 0; i < 4; ++i)
        s.doc.Undo();
    EXPECT_EQ(s.doc.text, QString());
    EXPECT_FALSE(s.doc.CanUndo());
    ASSERT_EQ(s.view.hints.size(), 4u);
    EXPECT_EQ(s.view.hints[0].kind, CRange::HintSelect);
    const std::vector<int64_t> undoneStarts = {1, 2, 1, 0};
    for (size_t i = 0; i < undoneStarts.size(); ++i)
        EXPECT_EQ(s.view.hints[i].start, undoneStarts[i]) << i;
    EXPECT_EQ(s.view.hints[1].oldCount, 3);
    EXPECT_EQ(s.view.hints[1].newCount, 2);

    s.doc.Redo();
    s.doc.Redo();
    EXPECT_EQ(s.doc.text, QStringLiteral("ab"));
    s.doc.Redo();
    s.doc.Redo();
    EXPECT_EQ(s.doc.text, QStringLiteral("aXc"));
    EXPECT_FALSE(s.doc.CanRedo());
}

TEST(UndoHistory, SaveUndoRedoIsNotModifiedAgain)
{
    SavedAbc s;
    EXPECT_FALSE(s.doc.IsModified());
    s.doc.Undo();
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.Redo();
    EXPECT_FALSE(s.doc.IsModified());
    // Back to the start and forward again: only the save point is unmodified.
    s.doc.Undo();
    s.doc.Undo();
    s.doc.Undo();
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.Redo();
    s.doc.Redo();
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.Redo();
    EXPECT_FALSE(s.doc.IsModified());
}

TEST(UndoHistory, EditAfterUndoingPastTheSavePointStaysModifiedUntilSaved)
{
    SavedAbc s;
    s.doc.Undo();
    s.doc.type('z');
    EXPECT_EQ(s.doc.text, QStringLiteral("abz"));
    s.doc.Undo();
    EXPECT_EQ(s.doc.text, QStringLiteral("ab"));
    EXPECT_TRUE(s.doc.IsModified()) << "the saved \"abc\" cannot be reached again";
    s.doc.Redo();
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.MarkSaved();
    EXPECT_FALSE(s.doc.IsModified());
    s.doc.Undo();
    s.doc.Redo();
    EXPECT_FALSE(s.doc.IsModified());
}

TEST(UndoHistory, ANewActionWhereTheDiscardedSavePointWasIsNotTheSavePoint)
{
    // The freed save point's memory is likely to be handed to the next
    // action of the same size; that action must not count as saved.
    SavedAbc s;
    s.doc.Undo();
    s.doc.type('y'); // discards the saved action
    s.doc.type('z');
    s.doc.Undo();
    s.doc.Redo();
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.Undo();
    s.doc.Undo();
    EXPECT_TRUE(s.doc.IsModified());
}

TEST(UndoHistory, ChangeOutsideTheHistoryKeepsTheDocumentModified)
{
    SavedAbc s;
    s.doc.type('d');
    s.doc.MarkUnsavedChange(); // e.g. the sample name was edited
    s.doc.Undo();
    EXPECT_EQ(s.doc.text, QStringLiteral("abc"));
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.MarkSaved();
    s.doc.type('d');
    s.doc.Undo();
    EXPECT_FALSE(s.doc.IsModified()) << "a save ends the effect";
}

TEST(UndoHistory, ClearHistoryOneKeepsAModifiedDocumentWithNothingToUndo)
{
    SavedAbc s;
    s.doc.text = QStringLiteral("replaced");
    s.doc.SetModifiedFlag(true);
    s.doc.ClearHistory(1);
    EXPECT_FALSE(s.doc.CanUndo());
    EXPECT_FALSE(s.doc.CanRedo());
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.type('!');
    s.doc.Undo();
    EXPECT_EQ(s.doc.text, QStringLiteral("replaced"));
    EXPECT_TRUE(s.doc.IsModified());

    s.doc.ClearHistory(0);
    s.doc.type('!');
    s.doc.Undo();
    EXPECT_FALSE(s.doc.IsModified()) << "a cleared history is the save point";
}

TEST(UndoHistory, NewActionDiscardsTheRedoChain)
{
    SavedAbc s;
    s.doc.Undo();
    s.doc.Undo();
    const int before = destroyedActions;
    s.doc.type('q');
    EXPECT_EQ(destroyedActions - before, 2);
    EXPECT_FALSE(s.doc.CanRedo());
    EXPECT_EQ(s.doc.text, QStringLiteral("aq"));
    s.doc.Undo();
    s.doc.Undo();
    s.doc.Redo();
    s.doc.Redo();
    EXPECT_EQ(s.doc.text, QStringLiteral("aq"));
}

TEST(UndoHistory, AVeryLongHistoryIsDestroyedWithoutDeepRecursion)
{
    const int before = destroyedActions;
    {
        TextDoc doc;
        for (int i = 0; i < 1000000; ++i)
            doc.type('a');
        for (int i = 0; i < 10; ++i)
            doc.Undo();
        doc.type('b'); // discards a short redo chain
        EXPECT_EQ(destroyedActions - before, 10);
    }
    EXPECT_EQ(destroyedActions - before, 1000001);
}
