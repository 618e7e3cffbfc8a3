#include "tools/zoomtool.h"

#include "platform/framework/app.h"
#include "platform/window/window.h"
#include "views/showview.h"

#include <algorithm>

int CZoomTool::OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (!CShowTool::OnLButtonDown(pView, nFlags, pPoint))
        return 0;
    if (CShowTool* pBand = CreateTool(pView, ToolTrackingBand, 0))
        pBand->OnLButtonDown(pView, nFlags, pPoint);
    return 1;
}

int CZoomTool::OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (pView) {
        POINT press = m_pressPoint;
        pView->LPtoDP(&press);
        const RECT device{std::min(press.x, pPoint->x), std::min(press.y, pPoint->y),
                          std::max(press.x, pPoint->x), std::max(press.y, pPoint->y)};
        pView->ZoomToRect(&device);
    }
    // This tool is deleted by the base release: nothing of it is touched afterwards.
    return CShowTool::OnLButtonUp(pView, nFlags, pPoint);
}

int CZoomTool::OnSetCursor(CShowView* /*pView*/)
{
    if (HCURSOR hCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_ZOOM)))
        ::SetCursor(hCursor);
    return 1;
}
