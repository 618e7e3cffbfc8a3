#include "tools/thumbnailtool.h"

#include "document/frameselection.h"
#include "document/groupframe.h"
#include "platform/framework/app.h"
#include "platform/window/winuser.h"
#include "views/sorterview.h"
#include "views/viewids.h"

#include <algorithm>
#include <cstdlib>

int CThumbnailTool::OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (!CShowTool::OnLButtonDown(pView, nFlags, pPoint))
        return 0;
    auto* pThumbs = dynamic_cast<CThumbnailView*>(pView);
    CFrameSelection* pSelection = pView->GetSelection();
    if (!pThumbs || !pSelection)
        return 0;
    const ToolModifierMasks& masks = GetToolModifierMasks();
    const bool bCtrl = (static_cast<int>(nFlags) & masks.toggleSelectMask) == masks.toggleSelectMask;
    const bool bShift = (static_cast<int>(nFlags) & masks.rangeSelectMask) == masks.rangeSelectMask;
    SIZE tolerance;
    pView->GetHitTolerance(&tolerance);
    CFrame* pPage = pView->FrameAtPoint(m_pressPoint, tolerance);
    if (pPage) {
        if (bShift)
            selectRange(pView, pPage);
        else if (!pSelection->HasMember(pPage))
            pSelection->Select(pPage, bCtrl ? 1 : 0, 1, 0);
        // Pages are always pressed through the drag source, which pops itself on the release.
        if (CShowTool* pSource = pView->CreateTool2(0))
            pSource->OnLButtonDown(pView, nFlags, pPoint);
    } else {
        pSelection->DeselectAll(1);
        if (CFrame* pFirst = pThumbs->PageAt(0))
            pSelection->Select(pFirst, 0, 1, 0);
        ::ReleaseCapture();
    }
    m_pAnchor = nullptr;
    return 1;
}

int CThumbnailTool::OnKeyDown(CShowView* pView, UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    auto* pThumbs = dynamic_cast<CThumbnailView*>(pView);
    CFrameSelection* pSelection = pView ? pView->GetSelection() : nullptr;
    if (!pThumbs || !pSelection || nChar < VK_PRIOR || nChar > VK_DOWN)
        return 0;
    const int nLast = pThumbs->GetPageCount() - 1;
    if (nLast < 0)
        return 0;
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const int nMembers = pSelection->GetChildCount();
    CFrame* pCurrent = nMembers > 0 ? pSelection->GetChildAt(nMembers - 1) : nullptr;
    const int c = pThumbs->IndexOfPage(pCurrent);
    if (!bShift) {
        pSelection->DeselectAll(1);
        m_pAnchor = nullptr;
    } else if (!m_pAnchor || pThumbs->IndexOfPage(m_pAnchor) < 0) {
        pSelection->DeselectAll(1);
        if (pCurrent)
            pSelection->Select(pCurrent, 0, 1, 0);
        m_pAnchor = pCurrent;
    }
    const int a = m_pAnchor ? pThumbs->IndexOfPage(m_pAnchor) : -1;
    const int nColumns = pThumbs->GetColumnCount();
    const int nPage = pThumbs->GetRowCount() * nColumns;
    int nTarget = -1;
    UINT nScroll = SB_LINEDOWN;
    switch (nChar) {
    case VK_PRIOR: nTarget = std::max(c - nPage, 0); nScroll = SB_PAGEUP; break;
    case VK_NEXT: nTarget = std::min(c + nPage, nLast); nScroll = SB_PAGEDOWN; break;
    case VK_END: nTarget = nLast; nScroll = SB_BOTTOM; break;
    case VK_HOME: nTarget = 0; nScroll = SB_TOP; break;
    case VK_UP: nTarget = std::max(c - nColumns, 0); nScroll = SB_LINEUP; break;
    case VK_DOWN: nTarget = std::min(c + nColumns, nLast); break;
    case VK_LEFT:
        nScroll = SB_LINEUP;
        if (a < 0 || a >= c)
            nTarget = std::max(std::min(nLast, c - 1), 0);
        break;
    default: // VK_RIGHT
        if (a < 0 || a <= c)
            nTarget = std::min(c + 1, nLast);
        break;
    }
    CFrame* pShown = nullptr;
    if (nTarget >= 0) {
        pShown = pThumbs->PageAt(nTarget);
        pSelection->Select(pShown, 1, 1, 0);
    } else {
        // The range shrinks back towards its anchor.
        pSelection->Deselect(pCurrent, 1);
        const int nLeft = pSelection->GetChildCount();
        pShown = nLeft > 0 ? pSelection->GetChildAt(nLeft - 1) : nullptr;
    }
    const int nShown = pThumbs->IndexOfPage(pShown);
    if (pThumbs->IsItemHidden(nShown))
        pView->SendMessage(pThumbs->GetRowFlow() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(nScroll, 0), 0);
    return 0;
}

int CThumbnailTool::OnLButtonUp(CShowView* /*pView*/, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    ::ReleaseCapture();
    return 1;
}

int CThumbnailTool::OnLButtonDblClk(CShowView* pView, UINT /*nFlags*/, POINT* pPoint)
{
    POINT at = *pPoint;
    pView->DPtoLP(&at);
    SIZE tolerance;
    pView->GetHitTolerance(&tolerance);
    CFrame* pPage = pView->FrameAtPoint(at, tolerance);
    CShowDoc* pDoc = pView->GetDocument();
    CGroupFrame* pParent = pPage ? pPage->GetParent() : nullptr;
    if (!pParent || !pDoc)
        return 0;
    int nIndex = 0;
    for (int i = 0; i < pParent->GetChildCount(); ++i)
        if (pParent->GetChildAt(i) == pPage)
            nIndex = i;
    pDoc->SelectSlide(nIndex);
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain)
        return 0;
    pMain->SendMessage(WM_COMMAND, ID_VIEW_SLIDE, 0);
    return 1;
}

void CThumbnailTool::selectRange(CShowView* pView, CFrame* pPage)
{
    auto* pThumbs = dynamic_cast<CThumbnailView*>(pView);
    CFrameSelection* pSelection = pView->GetSelection();
    if (!pThumbs || !pSelection || !pThumbs->GetPageGroup())
        return;
    const int n = pThumbs->IndexOfPage(pPage);
    const int m = pSelection->GetChildCount() > 0
                      ? pThumbs->IndexOfPage(pSelection->GetChildAt(0))
                      : n;
    if (n < 0 || m < 0)
        return;
    pThumbs->DrawVisibleItems(nullptr, FALSE);
    for (int i = pSelection->GetChildCount() - 1; i >= 0; --i) {
        const int k = pThumbs->IndexOfPage(pSelection->GetChildAt(i));
        if (k < std::min(m, n) || k > std::max(m, n))
            pSelection->Deselect(pSelection->GetChildAt(i), 0);
    }
    const int nStep = n >= m ? 1 : -1;
    for (int i = m; i != n + nStep; i += nStep)
        pSelection->Select(pThumbs->PageAt(i), 1, 0, 1);
    pThumbs->DrawVisibleItems(nullptr, TRUE);
}
