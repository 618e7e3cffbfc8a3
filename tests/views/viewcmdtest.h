// What the tests of the views' commands ask of a view: the state an update handler gives a
// command, and the name of the document's newest undo step.
#pragma once

#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/showdoc.h"
#include "document/transactionmanager.h"
#include "graphics/transactionlist.h"
#include "platform/framework/archive.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/memfile.h"

#include <cstdlib>
#include <vector>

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

// The stored form of the group's frames, stored through the given selection: its own number
// is stored with them, so comparisons use the same selection each time.
inline std::vector<BYTE> StoredFrames(CShowDoc* pDoc, CGroupFrame* pGroup, CFrameSelection& through)
{
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        through.Select(pGroup->GetChildAt(i), 1, 0, 1);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 512);
        pDoc->SerializeFrames(ar, &through);
        ar.Close();
    }
    through.DeselectAll(0);
    const auto nLength = static_cast<UINT>(file.GetLength());
    BYTE* pBytes = file.Detach();
    std::vector<BYTE> bytes(pBytes, pBytes + nLength);
    std::free(pBytes);
    return bytes;
}

} // namespace viewtest
