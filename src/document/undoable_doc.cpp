#include "undoable_doc.h"

#include "range.h"

CUndoableDoc::CUndoableDoc() = default;

CUndoableDoc::~CUndoableDoc() = default;

void CUndoableDoc::discardRedoChain()
{
    // A save point among the discarded actions can never be reached again;
    // forgetting it also keeps a new action at a reused address from
    // passing for it.
    for (const CAction* action = current->next.get(); action; action = action->next.get()) {
        if (action == savedAt) {
            savedAt = nullptr;
            break;
        }
    }
    current->next.reset();
}

void CUndoableDoc::AddAction(std::unique_ptr<CAction> action)
{
    if (!action)
        return;
    discardRedoChain();
    action->prev = current;
    current->next = std::move(action);
    current = current->next.get();
}

void CUndoableDoc::settleModifiedFlag()
{
    SetModifiedFlag(current == savedAt ? savedModified != 0 : true);
}

void CUndoableDoc::Undo()
{
    if (!CanUndo())
        return;
    CRange hint;
    current->Apply(hint);
    current = current->prev;
    settleModifiedFlag();
    UpdateAllViews(nullptr, &hint);
}

void CUndoableDoc::Redo()
{
    if (!CanRedo())
        return;
    current = current->next.get();
    CRange hint;
    current->Apply(hint);
    settleModifiedFlag();
    UpdateAllViews(nullptr, &hint);
}

void CUndoableDoc::ClearHistory(int32_t savedModifiedValue)
{
    sentinel.next.reset();
    current = &sentinel;
    savedAt = &sentinel;
    savedModified = savedModifiedValue;
}

void CUndoableDoc::MarkSaved()
{
    savedAt = current;
    SetModifiedFlag(false);
    savedModified = 0;
}

void CUndoableDoc::MarkUnsavedChange()
{
    SetModifiedFlag(true);
    savedModified = 1;
}
