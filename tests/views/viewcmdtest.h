// What the tests of the views' commands ask of a view: the state an update handler gives a
// command, and the name of the document's newest undo step.
#pragma once

#include "document/showdoc.h"
#include "document/transactionmanager.h"
#include "graphics/transactionlist.h"
#include "platform/framework/cmdtarget.h"

namespace viewtest {

// Records what an update handler sets.
class StateCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    BOOL m_bEnabled = -1;
    int m_nCheck = -1;
};

// The state the target's update handlers give the command.
inline StateCmdUI CommandState(CCmdTarget* pTarget, UINT nId)
{
    StateCmdUI state;
    state.m_nID = nId;
    state.DoUpdate(pTarget, FALSE);
    return state;
}

// The string id naming the newest undo step, 0 when there is none.
inline LONG CurrentUndoName(CShowDoc* pDoc)
{
    WTransaction* pStep = pDoc->GetTransactionManager()->GetGraphicsList()->GetCurrent();
    return pStep ? pStep->GetNameId() : 0;
}

} // namespace viewtest
