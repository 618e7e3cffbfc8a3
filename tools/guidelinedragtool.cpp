#include "tools/guidelinedragtool.h"

#include "document/geomtransactions.h"
#include "document/guideline.h"
#include "foundation/scaleddc.h"
#include "objects/rendercontext.h"
#include "platform/framework/gdiobjects.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/window.h"
#include "views/pageview.h"
#include "views/toolids.h"

namespace {

// The pen the view draws its guidelines with.
constexpr COLORREF kGuidelineColour = RGB(1, 1, 255);

} // namespace

BOOL CGuidelineDragTool::FindGuidelineAt(CShowView* pView, POINT world, BOOL* pHorizontal,
                                         LONG* pPosition)
{
    auto* pPageView = dynamic_cast<CPageView*>(pView);
    CGuidelineArray* pGuidelines = pPageView ? pPageView->GetGuidelines() : nullptr;
    if (!pGuidelines)
        return FALSE;
    POINT p = world;
    if (pPageView->SnapToGuides(pGuidelines, 1, &p)) {
        *pHorizontal = TRUE;
        *pPosition = p.y;
        return TRUE;
    }
    p = world;
    if (pPageView->SnapToGuides(pGuidelines, 0, &p)) {
        *pHorizontal = FALSE;
        *pPosition = p.x;
        return TRUE;
    }
    return FALSE;
}

POINT CGuidelineDragTool::lastWorld(CShowView* pView) const
{
    POINT p = m_lastPoint;
    pView->DPtoLP(&p);
    return p;
}

void CGuidelineDragTool::DrawFeedback(CShowView* pView, POINT a, POINT b)
{
    CRenderContext context;
    context.InitForView(pView, nullptr);
    ScaledDC* pDC = context.GetScaledDC();
    if (!pDC)
        return;
    RECT client{0, 0, 0, 0};
    pView->GetClientRect(&client);
    context.DPtoLPRect(&client);
    CPen pen(PS_DOT, 1, kGuidelineColour);
    DcSelect selectPen(pDC->hdc, pen.GetSafeHandle());
    DcRop2 rop(pDC->hdc, R2_XORPEN);
    for (const POINT& at : {a, b}) {
        if (m_bHorizontal) {
            SdcMoveTo(pDC, client.left, at.y, nullptr);
            SdcLineTo(pDC, client.right, at.y);
        } else {
            SdcMoveTo(pDC, at.x, client.top, nullptr);
            SdcLineTo(pDC, at.x, client.bottom);
        }
    }
}

int CGuidelineDragTool::OnLButtonDown(CShowView* pView, UINT /*nFlags*/, POINT* pPoint)
{
    if (!pView || !pView->GetDocument())
        return 0;
    POINT world = *pPoint;
    pView->DPtoLP(&world);
    BOOL bHorizontal = TRUE;
    LONG nPosition = 0;
    if (!FindGuidelineAt(pView, world, &bHorizontal, &nPosition))
        return 0;
    m_bHorizontal = bHorizontal;
    m_nStartPosition = nPosition;
    // The feedback starts on the guideline itself, not at the press beside it, so that its
    // first move takes the guideline's own line off the screen.
    m_origin = world;
    (bHorizontal ? m_origin.y : m_origin.x) = nPosition;
    m_lastPoint = m_origin;
    pView->LPtoDP(&m_lastPoint);
    m_bActive = 1;
    return 1;
}

int CGuidelineDragTool::OnMouseMove(CShowView* pView, UINT /*nFlags*/, POINT* pPoint)
{
    if (!m_bActive || !pView)
        return 1;
    POINT now = *pPoint;
    pView->DPtoLP(&now);
    DrawFeedback(pView, lastWorld(pView), now);
    m_lastPoint = *pPoint;
    return 1;
}

int CGuidelineDragTool::OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    auto* pPageView = dynamic_cast<CPageView*>(pView);
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (m_bActive && pPageView && pDoc) {
        m_bActive = 0;
        const POINT c = lastWorld(pView);
        const LONG nPosition = m_bHorizontal ? c.y : c.x;
        const LONG nOrientation = m_bHorizontal ? 1 : 0;
        RECT client{0, 0, 0, 0};
        pView->GetClientRect(&client);
        CGuidelineTransaction* pChange = nullptr;
        LONG nName = IDS_UNDO_GUIDELINE_MOVE;
        // Dropped off the view (on a ruler or beyond), the guideline goes.
        if (!::PtInRect(&client, *pPoint)) {
            pChange = new CGuidelineTransaction(CGuidelineTransaction::TypeRemove, nOrientation,
                                                m_nStartPosition, 0,
                                                pPageView->GetGuidelines(), 1, pDoc);
            nName = IDS_UNDO_GUIDELINE_REMOVE;
        } else {
            pChange = new CGuidelineTransaction(CGuidelineTransaction::TypeMove, nOrientation,
                                                nPosition, m_nStartPosition - nPosition,
                                                pPageView->GetGuidelines(), 1, pDoc);
        }
        // The screen goes back to how it was before the drag; the change then updates the
        // views, which take the guideline off its old place and draw it at its new one.
        DrawFeedback(pView, c, m_origin);
        if (pChange->Do(pView)) {
            pDoc->BeginUndoStep(nName);
            pDoc->AddTransaction(pChange);
        } else {
            delete pChange;
        }
    }
    // This tool is deleted by the base release: nothing of it is touched afterwards.
    return CShowTool::OnLButtonUp(pView, nFlags, pPoint);
}

void CGuidelineDragTool::cancel(CShowView* pView)
{
    if (!m_bActive)
        return;
    m_bActive = 0;
    DrawFeedback(pView, lastWorld(pView), m_origin);
    if (::GetCapture() == pView->GetSafeHwnd())
        ::ReleaseCapture();
    PopTool(pView);
}

int CGuidelineDragTool::OnKeyDown(CShowView* pView, UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (nChar != VK_ESCAPE || !m_bActive || !pView)
        return 0;
    cancel(pView);
    return 1;
}

int CGuidelineDragTool::OnCaptureLost(CShowView* pView)
{
    if (!m_bActive || !pView)
        return 0;
    cancel(pView);
    return 1;
}

int CGuidelineDragTool::OnSetCursor(CShowView* /*pView*/)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return 1;
}
