#include "tools/contextmenutool.h"

#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/notemgr.h"
#include "document/showdoc.h"
#include "objects/objectkind.h"
#include "platform/framework/app.h"
#include "platform/window/menu.h"
#include "views/backgroundview.h"
#include "views/handoutview.h"
#include "views/masterview.h"
#include "views/outlinetext.h"
#include "views/outlineview.h"
#include "views/slideview.h"
#include "views/sorterview.h"
#include "views/speakerview.h"

namespace {

bool isView(CShowView* pView, CRuntimeClass* pClass)
{
    return pView && pView->IsKindOf(pClass);
}

// Positions by view, first match: background, slide, handout, speaker notes (or -1).
int byView(CShowView* pView, int nBackground, int nSlide, int nHandout, int nSpeaker)
{
    if (isView(pView, RUNTIME_CLASS(CBackgroundView)))
        return nBackground;
    if (isView(pView, RUNTIME_CLASS(CSlideView)))
        return nSlide;
    if (isView(pView, RUNTIME_CLASS(CHandoutView)))
        return nHandout;
    if (isView(pView, RUNTIME_CLASS(CSpeakerView)))
        return nSpeaker;
    return -1;
}

} // namespace

CFrame* CContextMenuTool::PickContextFrame(CShowView* pView, UINT /*nFlags*/, POINT* pWorld)
{
    SIZE tolerance{0, 0};
    pView->GetHitTolerance(&tolerance);
    CFrame* pHit = pView->FrameAtPoint(*pWorld, tolerance);
    if (auto* pGroup = dynamic_cast<CGroupFrame*>(pHit))
        if (CFrame* pMember = PickSelectedInGroup(pView, pWorld, pGroup))
            pHit = pMember;
    return pHit;
}

CFrame* CContextMenuTool::PickSelectedInGroup(CShowView* pView, POINT* pWorld, CGroupFrame* pGroup)
{
    SIZE tolerance{0, 0};
    pView->GetHitTolerance(&tolerance);
    CFrameSelection* pSelection = pView->GetSelection();
    while (pGroup) {
        CFrame* pChild = pGroup->FindChildAt(*pWorld, tolerance, nullptr);
        if (!pChild || pChild == pGroup)
            return nullptr;
        if (pSelection && pSelection->HasMember(pChild))
            return pChild;
        pGroup = dynamic_cast<CGroupFrame*>(pChild);
    }
    return nullptr;
}

BOOL CContextMenuTool::IsMixedSelection(CShowView* pView)
{
    CFrameSelection* pSelection = pView ? pView->GetSelection() : nullptr;
    if (!pSelection)
        return FALSE;
    for (int i = 1; i < pSelection->GetChildCount(); ++i)
        if (pSelection->GetChildAt(i)->GetKind() != pSelection->GetChildAt(0)->GetKind())
            return TRUE;
    return FALSE;
}

BOOL CContextMenuTool::PicksOutlineText(CShowView* pView, POINT client)
{
    auto* pOutline = dynamic_cast<COutlineView*>(pView);
    return pOutline && pOutline->GetOutlineText() && !pOutline->InMargin(client);
}

int CContextMenuTool::ChooseMenu(CShowView* pView, CFrame* pPicked, UINT* pMenuId, BOOL bOutlineText)
{
    *pMenuId = IDM_CONTEXT;
    if (!pPicked && !bOutlineText) {
        if (isView(pView, RUNTIME_CLASS(CBackgroundView)))
            return 1;
        if (isView(pView, RUNTIME_CLASS(CSlideView)))
            return 0;
        if (isView(pView, RUNTIME_CLASS(CHandoutView)))
            return 13;
        if (isView(pView, RUNTIME_CLASS(CSpeakerView)))
            return 2;
        if (isView(pView, RUNTIME_CLASS(CSorterView)))
            return 17;
        if (isView(pView, RUNTIME_CLASS(CMasterView)))
            return 11;
        return -1;
    }
    if (IsMixedSelection(pView))
        return 12;
    if (bOutlineText)
        return kOutlineTextPosition;
    if (pPicked->IsKind(KindMiniTextObject))
        return byView(pView, 22, 16, 20, 20);
    if (pPicked->IsKind(KindMiniDrawObject) || pPicked->IsKind(KindBitmapObject) ||
        pPicked->GetKind() == KindGroupFrame)
        return byView(pView, 21, 5, 18, 18);
    if (pPicked->IsKind(KindTextObject)) {
        if (isView(pView, RUNTIME_CLASS(CMasterView)))
            return 15;
        return byView(pView, 23, 6, 19, 19);
    }
    if (pPicked->IsKind(KindSlideFrame))
        return isView(pView, RUNTIME_CLASS(COutlineView)) ? 11 : 9;
    if (pPicked->IsKind(KindBackgroundPageFrame))
        return 10;
    if (pPicked->IsKind(KindSoundObjectFrame)) {
        *pMenuId = IDM_SOUND_CONTEXT;
        return 0;
    }
    if (pPicked->IsKind(KindMCIFrame))
        return 24;
    if (pPicked->IsKind(KindTemplateObject))
        return 27;
    if (pPicked->IsKind(KindActorGroupFrame))
        return isView(pView, RUNTIME_CLASS(CSlideView)) ? 28 : -1;
    // Embedded objects: the note objects have a popup of their own.
    if (pPicked->IsKind(KindOleObject))
        return CNoteMgr::IsNoteFrame(pPicked) ? 25 : 26;
    return -1;
}

void CContextMenuTool::GreyItems(CShowView* pView, CFrame* pPicked, HMENU hPopup, BOOL bOutlineText)
{
    if (auto* pOutline = bOutlineText ? dynamic_cast<COutlineView*>(pView) : nullptr) {
        const COutlineText* pStory = pOutline->GetStory();
        if (!pStory || !pStory->HasSelection())
            for (UINT nId : {IdCut, IdCopy, IdDelete})
                ::EnableMenuItem(hPopup, nId, MF_BYCOMMAND | MF_GRAYED);
        if (!pOutline->CanPasteOutline())
            ::EnableMenuItem(hPopup, IdPaste, MF_BYCOMMAND | MF_GRAYED);
    }
    CShowDoc* pDoc = pView->GetDocument();
    if (!pPicked && isView(pView, RUNTIME_CLASS(CSlideView)) && pDoc && pDoc->GetSlideCount() < 2)
        ::EnableMenuItem(hPopup, IdDeleteSlide, MF_BYCOMMAND | MF_GRAYED);
    if (pPicked && pPicked->IsKind(KindBitmapObject))
        ::EnableMenuItem(hPopup, IdObjectProperties, MF_BYCOMMAND | MF_GRAYED);
    CFrameSelection* pSelection = pView->GetSelection();
    if (!pSelection || pSelection->GetChildCount() != 1)
        ::EnableMenuItem(hPopup, IdObjectSheet, MF_BYCOMMAND | MF_GRAYED);
}

int CContextMenuTool::OnContextMenu(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (!CShowTool::OnContextMenu(pView, nFlags, pPoint))
        return 0;
    POINT world = *pPoint;
    pView->DPtoLP(&world);
    CFrame* pPicked = PickContextFrame(pView, nFlags, &world);
    const BOOL bOutlineText = !pPicked && PicksOutlineText(pView, *pPoint);
    if (CFrameSelection* pSelection = pView->GetSelection()) {
        if (!pPicked && !bOutlineText)
            pSelection->DeselectAll(1);
        else if (!pSelection->HasMember(pPicked))
            pSelection->Select(pPicked, 0, 1, 0);
    }
    UINT nMenuId = IDM_CONTEXT;
    int nPosition = ChooseMenu(pView, pPicked, &nMenuId, bOutlineText);
    if (nPosition < 0) {
        nMenuId = IDM_CONTEXT;
        nPosition = kFallbackPosition;
    }
    HMENU hMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(nMenuId));
    HMENU hPopup = hMenu ? ::GetSubMenu(hMenu, nPosition) : nullptr;
    if (::GetCapture() == pView->GetSafeHwnd())
        ::ReleaseCapture();
    if (!hPopup) {
        if (hMenu)
            ::DestroyMenu(hMenu);
        return 1;
    }
    GreyItems(pView, pPicked, hPopup, bOutlineText);
    POINT screen = *pPoint;
    pView->ClientToScreen(&screen);
    CWnd* pOwner = AfxGetMainWnd();
    ::TrackPopupMenu(hPopup, TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                     pOwner ? pOwner->GetSafeHwnd() : pView->GetSafeHwnd(), nullptr);
    ::DestroyMenu(hMenu);
    return 1;
}
