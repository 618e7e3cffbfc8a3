#include "tools/wpageselecttool.h"

#include "tools/guidelinedragtool.h"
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
