#pragma once
// A document with an unlimited undo history and a save point.
//
// The history is a chain of actions behind a sentinel; current is the last
// applied action. The document counts as not modified after an undo or redo
// exactly when it stands at the save point and no change that the history
// cannot undo was made since that point was set.

#include "action.h"
#include "platform/document.h"

#include <cstdint>
#include <memory>

class CUndoableDoc : public CDocument {
public:
    CUndoableDoc();
    ~CUndoableDoc() override;

    // Records a change the caller is about to make or has made; the actions
    // that could be redone are discarded. The caller sets the modified flag.
    void AddAction(std::unique_ptr<CAction> action);
    void Undo();
    void Redo();
    bool CanUndo() const { return current != &sentinel; }
    bool CanRedo() const { return current->next != nullptr; }

    // Forgets every action. savedModifiedValue is the modified state to
    // report when back at this point: 1 when the data was replaced in a way
    // the history cannot undo. The modified flag itself is left as it is.
    void ClearHistory(int32_t savedModifiedValue);
    // The document was written: this is now the save point.
    void MarkSaved();
    // A change the history does not record: modified from now on, also when
    // undoing back to the save point.
    void MarkUnsavedChange();

protected:
    CAction sentinel;
    CAction* current = &sentinel;
    // Null once the action that was the save point has been discarded: no
    // later position is the save point until the next save or clear.
    CAction* savedAt = &sentinel;
    int32_t savedModified = 0;

private:
    void settleModifiedFlag();
    void discardRedoChain();
};
