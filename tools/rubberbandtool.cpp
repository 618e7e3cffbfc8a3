#include "tools/rubberbandtool.h"

#include "foundation/worldrect.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/window.h"
#include "tools/zoomtool.h"
#include "views/showview.h"

#include <algorithm>

int DrawFocusFeedback(RECT* pLast, CShowView* pView, const RECT* pWorld, int bErase)
{
    if (!pView)
        return 0;
    DcWindow dc(pView->GetSafeHwnd());
    if (bErase)
        ::DrawFocusRect(dc, pLast);
    if (pWorld) {
        POINT a{pWorld->left, pWorld->top};
        POINT b{pWorld->right, pWorld->bottom};
        pView->LPtoDP(&a);
        pView->LPtoDP(&b);
        *pLast = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                      std::max(a.y, b.y)};
        ::DrawFocusRect(dc, pLast);
    }
    return 1;
}

int CRubberBandTool::OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    return CShowTool::OnLButtonDown(pView, nFlags, pPoint);
}

int CRubberBandTool::OnMouseMove(CShowView* pView, UINT /*nFlags*/, POINT* pPoint)
{
    if (!pView)
        return 0;
    m_currentPoint = *pPoint;
    pView->DPtoLP(&m_currentPoint);
    const RECT band{m_pressPoint.x, m_pressPoint.y, m_currentPoint.x, m_currentPoint.y};
    DrawFocusFeedback(&m_lastBand, pView, &band, m_bDrawn);
    m_bDrawn = 1;
    return 1;
}

int CRubberBandTool::OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    m_bEnding = 1;
    if (m_bDrawn) {
        DrawFocusFeedback(&m_lastBand, pView, nullptr, 1);
        m_bDrawn = 0;
    }
    if (m_bSelects && pView) {
        const WorldRect band{std::min(m_pressPoint.x, m_currentPoint.x),
                             std::max(m_pressPoint.y, m_currentPoint.y),
                             std::max(m_pressPoint.x, m_currentPoint.x),
                             std::min(m_pressPoint.y, m_currentPoint.y)};
        pView->SelectFramesInRect(&band, TRUE);
    }
    // This tool is deleted by the base release: nothing of it is touched afterwards.
    return CShowTool::OnLButtonUp(pView, nFlags, pPoint);
}

int CRubberBandTool::OnSetCursor(CShowView* /*pView*/)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return 1;
}

void CRubberBandTool::cancel(CShowView* pView)
{
    if (m_bEnding)
        return;
    m_bEnding = 1;
    if (m_bDrawn)
        DrawFocusFeedback(&m_lastBand, pView, nullptr, 1);
    if (::GetCapture() == pView->GetSafeHwnd())
        ::ReleaseCapture();
    // The band goes, and with it a zoom that was waiting for its release; any other tool
    // below learns that its gesture ended without one.
    PopTool(pView);
    if (dynamic_cast<CZoomTool*>(pView->GetCurrentTool()))
        PopTool(pView);
    else if (CShowTool* pBelow = pView->GetCurrentTool())
        pBelow->OnCaptureLost(pView);
}

int CRubberBandTool::OnKeyDown(CShowView* pView, UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (nChar != VK_ESCAPE || !pView || m_bEnding)
        return 0;
    cancel(pView);
    return 1;
}

int CRubberBandTool::OnCaptureLost(CShowView* pView)
{
    if (!pView || m_bEnding)
        return 0;
    cancel(pView);
    return 1;
}
