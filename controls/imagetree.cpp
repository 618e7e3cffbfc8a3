#include "controls/imagetree.h"

#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(WImageTree, CTreeCtrl)

BEGIN_MESSAGE_MAP(WImageTree, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
END_MESSAGE_MAP()

namespace {

// Pressed pictures follow the three plain ones.
constexpr int kPressedOffset = 3;

UINT stateImageOf(int nCheck, BOOL bPressed)
{
    return static_cast<UINT>(nCheck + 1 + (bPressed ? kPressedOffset : 0));
}

} // namespace

BOOL WImageTree::LoadStateImages()
{
    m_stateImages.DeleteImageList();
    if (!m_stateImages.Create(IDB_CHECK_BOXES, kBoxWidth, 7, RGB(0, 0, 255)))
        return FALSE;
    m_stateImages.SetBkColor(::GetSysColor(COLOR_WINDOW));
    SetImageList(&m_stateImages, TVSIL_STATE);
    return TRUE;
}

HTREEITEM WImageTree::InsertCheckItem(TVINSERTSTRUCT* pInsert, int nCheck)
{
    TVITEM& item = pInsert->item;
    if (item.mask & TVIF_STATE) {
        item.stateMask |= TVIS_STATEIMAGEMASK;
    } else {
        item.stateMask = TVIS_STATEIMAGEMASK;
        item.mask |= TVIF_STATE;
    }
    item.state &= ~TVIS_STATEIMAGEMASK;
    if (nCheck == CHECK_OFF || nCheck == CHECK_ON)
        item.state |= INDEXTOSTATEIMAGEMASK(stateImageOf(nCheck, FALSE));
    HTREEITEM hNew = InsertItem(pInsert);
    if (!hNew)
        return nullptr;
    for (HTREEITEM hUp = GetParentItem(hNew); hUp; hUp = GetParentItem(hUp))
        UpdateFromChildren(hUp);
    return hNew;
}

int WImageTree::GetCheck(HTREEITEM hItem) const
{
    switch (GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) {
    case 1:
    case 4:
        return CHECK_OFF;
    case 2:
    case 5:
        return CHECK_ON;
    default:
        return CHECK_MIXED;
    }
}

void WImageTree::showCheck(HTREEITEM hItem, int nCheck, BOOL bPressed)
{
    SetItemState(hItem, INDEXTOSTATEIMAGEMASK(stateImageOf(nCheck, bPressed)), TVIS_STATEIMAGEMASK);
    RECT rc;
    if (GetItemRect(hItem, &rc, FALSE))
        InvalidateRect(&rc, FALSE);
}

void WImageTree::UpdateFromChildren(HTREEITEM hItem)
{
    HTREEITEM hChild = GetChildItem(hItem);
    if (!hChild)
        return;
    bool someOff = false;
    bool someOn = false;
    for (; hChild; hChild = GetNextSiblingItem(hChild)) {
        const int nCheck = GetCheck(hChild);
        someOff = someOff || nCheck != CHECK_ON;
        someOn = someOn || nCheck != CHECK_OFF;
    }
    showCheck(hItem, someOn && someOff ? CHECK_MIXED : someOn ? CHECK_ON : CHECK_OFF, FALSE);
}

void WImageTree::SetCheck(HTREEITEM hItem, int nCheck)
{
    // Depth first through the subtree without recursion: down to the first child, else on to
    // the next sibling of the nearest item below hItem that has one.
    HTREEITEM hAt = hItem;
    while (hAt) {
        showCheck(hAt, nCheck, FALSE);
        if (HTREEITEM hChild = GetChildItem(hAt)) {
            hAt = hChild;
            continue;
        }
        while (hAt && hAt != hItem && !GetNextSiblingItem(hAt))
            hAt = GetParentItem(hAt);
        hAt = (hAt && hAt != hItem) ? GetNextSiblingItem(hAt) : nullptr;
    }
    for (HTREEITEM hUp = GetParentItem(hItem); hUp; hUp = GetParentItem(hUp))
        UpdateFromChildren(hUp);
}

void WImageTree::Toggle(HTREEITEM hItem)
{
    SetCheck(hItem, GetCheck(hItem) == CHECK_ON ? CHECK_OFF : CHECK_ON);
}

BOOL WImageTree::hitCheckBox(CPoint point, BOOL bSame)
{
    UINT flags = 0;
    HTREEITEM hHit = HitTest(point, &flags);
    if (!hHit || !(flags & TVHT_ONITEMSTATEICON))
        return FALSE;
    if (bSame)
        return m_hActive == nullptr || m_hActive == hHit;
    m_hActive = hHit;
    return TRUE;
}

void WImageTree::OnUserToggled(HTREEITEM, int) {}

void WImageTree::toggleByUser()
{
    HTREEITEM hItem = m_hActive;
    Toggle(hItem);
    OnUserToggled(hItem, GetCheck(hItem));
    // Sent, so the parent has acted on the new tick before the next input reaches the tree.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), NOTIFY_TOGGLED), reinterpret_cast<LPARAM>(m_hWnd));
}

// The box looks pressed; the tree neither selects nor expands the item.
void WImageTree::pressBox(CPoint)
{
    m_bMousePressed = TRUE;
    m_bShownPressed = TRUE;
    SetCapture();
    showCheck(m_hActive, GetCheck(m_hActive), TRUE);
}

void WImageTree::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bKeyPressed && hitCheckBox(point, FALSE))
        pressBox(point);
    else
        Default();
}

void WImageTree::OnLButtonDblClk(UINT, CPoint point)
{
    if (!m_bKeyPressed && hitCheckBox(point, FALSE))
        pressBox(point);
    else
        Default();
}

void WImageTree::OnMouseMove(UINT, CPoint point)
{
    if (m_bMousePressed) {
        const BOOL bOver = hitCheckBox(point, TRUE);
        if (bOver != m_bShownPressed) {
            m_bShownPressed = bOver;
            showCheck(m_hActive, GetCheck(m_hActive), bOver);
        }
    }
    Default();
}

void WImageTree::OnLButtonUp(UINT, CPoint point)
{
    if (m_bMousePressed) {
        m_bMousePressed = FALSE;
        ::ReleaseCapture();
        // A press shown pressed and then moved off the box goes back to its plain picture
        // whether or not it toggles.
        if (hitCheckBox(point, TRUE)) {
            toggleByUser();
            if (!::IsWindow(m_hWnd))
                return;
        } else {
            showCheck(m_hActive, GetCheck(m_hActive), FALSE);
        }
        m_bShownPressed = FALSE;
    }
    Default();
}

void WImageTree::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_SPACE && !m_bKeyPressed && !m_bMousePressed) {
        m_hActive = GetSelectedItem();
        if (!m_hActive)
            return;
        m_bKeyPressed = TRUE;
        showCheck(m_hActive, GetCheck(m_hActive), TRUE);
    }
    Default();
}

void WImageTree::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar == VK_SPACE && m_bKeyPressed) {
        m_bKeyPressed = FALSE;
        toggleByUser();
        if (!::IsWindow(m_hWnd))
            return;
    }
    Default();
}

void WImageTree::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

namespace {

HWND treeWindow(HWND hWnd, int nItemId)
{
    return nItemId == -1 ? hWnd : ::GetDlgItem(hWnd, nItemId);
}

WImageTree* attachedTree(HWND hWnd, int nItemId)
{
    HWND hTree = treeWindow(hWnd, nItemId);
    return hTree ? dynamic_cast<WImageTree*>(CWnd::FromHandlePermanent(hTree)) : nullptr;
}

} // namespace

int ImageTreeAttach(HWND hWnd, int nItemId)
{
    HWND hTree = treeWindow(hWnd, nItemId);
    if (!hTree || !::IsWindow(hTree) || CWnd::FromHandlePermanent(hTree))
        return 0;
    auto* pTree = new WImageTree;
    if (!pTree->SubclassWindow(hTree)) {
        delete pTree;
        return 0;
    }
    pTree->SetAutoDelete(TRUE);
    if (!pTree->LoadStateImages()) {
        pTree->UnsubclassWindow();
        delete pTree;
        return 0;
    }
    return 1;
}

int ImageTreeGetCheck(HWND hWnd, int nItemId, HTREEITEM hItem)
{
    WImageTree* pTree = attachedTree(hWnd, nItemId);
    return pTree ? pTree->GetCheck(hItem) : 0;
}

HTREEITEM ImageTreeInsertItem(HWND hWnd, int nItemId, TVINSERTSTRUCT* pInsert, int nCheck)
{
    WImageTree* pTree = attachedTree(hWnd, nItemId);
    return pTree && pInsert ? pTree->InsertCheckItem(pInsert, nCheck) : nullptr;
}
