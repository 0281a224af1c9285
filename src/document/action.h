#pragma once
// One recorded change of a document, a link in its undo history.

#include <memory>

class CRange;

class CAction {
public:
    CAction() = default;
    // Destroys the actions after this one too (iteratively: a history of
    // any length goes without deep recursion).
    virtual ~CAction();
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    // Exchanges the state kept in the action with the document's and
    // describes the change in hint. The same call undoes and redoes: after
    // it, the action holds what is needed to reverse it again. The base
    // action changes nothing (it heads the history).
    virtual void Apply(CRange& hint);

    CAction* prev = nullptr;        // not owned
    std::unique_ptr<CAction> next;  // owned
};
