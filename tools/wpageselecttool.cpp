#include "tools/wpageselecttool.h"

#include "tools/editor/dragtool.h"
#include "tools/guidelinedragtool.h"
#include "tools/pageeditorhost.h"
#include "views/pageview.h"

int WPageSelectTool::OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    auto* pView = dynamic_cast<CPageView*>(pHost->GetWindow());
    if (pView) {
        POINT world = *pPoint;
        pView->DPtoLP(&world);
        BOOL bHorizontal = TRUE;
        LONG nPosition = 0;
        if (CGuidelineDragTool::FindGuidelineAt(pView, world, &bHorizontal, &nPosition)) {
            CShowTool* pDrag = CreateTool(pView, ToolGuidelineDrag, 0);
            return pDrag && pDrag->OnLButtonDown(pView, nFlags, pPoint) ? 1 : 0;
        }
    }
    return WSelectTool::OnButtonDown(pHost, nFlags, pPoint);
}

void WPageSelectTool::StartMove(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (!HandToViewTool(pHost, nFlags, pPoint))
        WSelectTool::StartMove(pHost, nFlags, pPoint);
}

int WPageSelectTool::HandToViewTool(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    auto* pPageHost = dynamic_cast<CPageEditorHost*>(pHost);
    if (!pPageHost)
        return 0;
    prepare(pHost, 0);
    if (pPageHost->HandPressToViewTool(pPoint, this))
        return 1;
    finish(pHost, 0, WDragTool::TrackerCancelled);
    return 0;
}

int WPageSelectTool::ResumeFromViewTool(WEditHost* pHost, int bDropped)
{
    finish(pHost, 0, bDropped ? WDragTool::TrackerCancelled : 0);
    return 1;
}
