#include "action.h"

CAction::~CAction()
{
    // Each step takes the following link out before the action it
    // belongs to is destroyed, so no destructor sees a chain behind it.
    std::unique_ptr<CAction> chain = std::move(next);
    while (chain)
        chain = std::move(chain->next);
}

void CAction::Apply(CRange&) {}
