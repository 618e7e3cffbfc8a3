// The view's side of drag and drop: the registered drop target hands each drag message to the
// current tool, which decides the effect and performs the drop.
#include "views/showview.h"

#include "views/desktopsite.h"
#include "views/rulermanager.h"
#include "views/showtool.h"

DWORD CShowView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CShowTool* pTool = GetCurrentTool();
    return pTool ? pTool->OnDragEnter(this, pDataObject, dwKeyState, point.x, point.y)
                 : DROPEFFECT_NONE;
}

DWORD CShowView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CShowTool* pTool = GetCurrentTool();
    const DWORD dwEffect =
        pTool ? pTool->OnDragOver(this, pDataObject, dwKeyState, point.x, point.y) : DROPEFFECT_NONE;
    // The desktop's rulers mark the pointer of a drag as they do the mouse's.
    if (auto* pSite = dynamic_cast<WDesktopSite*>(GetParent())) {
        if (WDesktopRulers* pRulers = pSite->GetRulerManager())
            pRulers->TrackCursor(POINT{point.x, point.y});
    }
    return dwEffect;
}

void CShowView::OnDragLeave()
{
    if (CShowTool* pTool = GetCurrentTool())
        pTool->OnDragLeave(this);
}

BOOL CShowView::OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point)
{
    CShowTool* pTool = GetCurrentTool();
    return pTool ? (pTool->OnDrop(this, pDataObject, dropEffect, point.x, point.y) ? TRUE : FALSE)
                 : FALSE;
}
