#include "dialogs/checktreectrl.h"

#include "document/frame.h"
#include "document/groupframe.h"
#include "document/showdoc.h"
#include "objects/objectkind.h"

IMPLEMENT_DYNAMIC(CCheckTreeCtrl, WImageTree)

namespace {

// The undo name of showing or hiding a frame from the frames dialog (the dialog's command).
constexpr LONG kUndoShowFrame = 33146;

// TRUE when the frame is one of the group's descendants; only the group's own frames are
// touched, never the one looked for.
bool holds(CGroupFrame* pGroup, const CFrame* pFrame)
{
    for (int i = 0; i < pGroup->GetChildCount(); ++i) {
        CFrame* pChild = pGroup->GetChildAt(i);
        if (pChild == pFrame)
            return true;
        auto* pSub = pChild && pChild->IsKind(KindGroupFrame) ? dynamic_cast<CGroupFrame*>(pChild) : nullptr;
        if (pSub && holds(pSub, pFrame))
            return true;
    }
    return false;
}

} // namespace

HTREEITEM CCheckTreeCtrl::InsertItem(TVINSERTSTRUCT* pInsert, int nCheck, CFrame* pFrame)
{
    HTREEITEM hItem = InsertCheckItem(pInsert, nCheck);
    if (hItem)
        m_items.emplace_back(pFrame, hItem);
    return hItem;
}

BOOL CCheckTreeCtrl::Empty()
{
    if (!DeleteAllItems())
        return FALSE;
    m_items.clear();
    return TRUE;
}

CFrame* CCheckTreeCtrl::FrameOf(HTREEITEM hItem) const
{
    for (const auto& item : m_items)
        if (item.second == hItem)
            return item.first;
    return nullptr;
}

HTREEITEM CCheckTreeCtrl::ItemOf(const CFrame* pFrame) const
{
    for (const auto& item : m_items)
        if (item.first == pFrame)
            return item.second;
    return nullptr;
}

void CCheckTreeCtrl::OnUserToggled(HTREEITEM hItem, int nCheck)
{
    CFrame* pFrame = FrameOf(hItem);
    if (!pFrame || !m_pRoot || !holds(m_pRoot, pFrame))
        return;
    // Each toggle is a change of its own that the user can undo.
    if (auto* pDoc = dynamic_cast<CShowDoc*>(pFrame->GetDocument()))
        pDoc->BeginUndoStep(kUndoShowFrame);
    pFrame->SetVisible(nCheck == CHECK_ON ? 1 : 0);
}
