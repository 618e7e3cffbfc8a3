// The page views' handle scaling tool.
#include "tools/scaletool.h"

#include "document/frameselection.h"
#include "document/geomtransactions.h"
#include "document/matrix.h"
#include "document/showdoc.h"
#include "graphics/affinematrix.h"
#include "platform/window/window.h"
#include "tools/rubberbandtool.h"
#include "views/showview.h"
#include "views/toolids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The undo step of a scale.
constexpr UINT kUndoSize = 203;

bool isCorner(int nHandle)
{
    return nHandle == 1 || nHandle == 3 || nHandle == 5 || nHandle == 7;
}

// The fixed point of the handle: the opposite corner or edge, or with the centre keys the
// centre on the axes the handle moves.
POINT scaleAnchor(const RECT& b, int nHandle, bool bCentre)
{
    POINT anchor{};
    switch (nHandle) {
    case 1:
    case 2: anchor = POINT{b.right, b.bottom}; break;
    case 3:
    case 4: anchor = POINT{b.left, b.bottom}; break;
    case 5:
    case 6: anchor = POINT{b.left, b.top}; break;
    default: anchor = POINT{b.right, b.top}; break;
    }
    if (bCentre) {
        const POINT centre{static_cast<LONG>((static_cast<long long>(b.left) + b.right) / 2),
                           static_cast<LONG>((static_cast<long long>(b.top) + b.bottom) / 2)};
        const bool bMovesX = nHandle != 2 && nHandle != 6;
        const bool bMovesY = nHandle != 4 && nHandle != 8;
        if (bMovesX)
            anchor.x = centre.x;
        if (bMovesY)
            anchor.y = centre.y;
    }
    return anchor;
}

double wholeFactor(double s)
{
    const double whole = s >= 0 ? std::trunc(s) : std::trunc(s - 1);
    return whole == 0 ? 1.0 : whole;
}

} // namespace

BOOL CScaleTool::ComputeScale(const RECT& bounds, int nHandle, POINT press, POINT point, UINT nFlags,
                              int bProportionalRule, double* pSx, double* pSy, POINT* pAnchor)
{
    *pSx = *pSy = 1.0;
    *pAnchor = POINT{0, 0};
    // A press on no handle has no anchor: nothing changes.
    if (nHandle < 1 || nHandle > 8)
        return FALSE;
    const ToolModifierMasks& masks = GetToolModifierMasks();
    const auto held = [&](int32_t mask) { return mask != 0 && (static_cast<int32_t>(nFlags) & mask) == mask; };
    const POINT anchor = scaleAnchor(bounds, nHandle, held(masks.centreScaleMask));
    // A press on the anchor's own line would divide by zero: the distance counts as 1.
    double dx = static_cast<double>(press.x) - anchor.x;
    double dy = static_cast<double>(press.y) - anchor.y;
    if (dx == 0)
        dx = 1;
    if (dy == 0)
        dy = 1;
    double sx = nHandle == 2 || nHandle == 6 ? 1.0 : (point.x - anchor.x) / dx;
    double sy = nHandle == 4 || nHandle == 8 ? 1.0 : (point.y - anchor.y) / dy;
    const bool bIntegral = held(masks.integerScaleMask);
    if (bIntegral) {
        sx = wholeFactor(sx);
        sy = wholeFactor(sy);
    }
    if ((bProportionalRule == 0 && isCorner(nHandle)) ||
        (bProportionalRule == 1 && held(masks.proportionalScaleMask))) {
        const double m = std::min(std::fabs(sx), std::fabs(sy));
        sx = std::signbit(sx) && sx != 0 ? -m : m;
        sy = std::signbit(sy) && sy != 0 ? -m : m;
    }
    if (!bIntegral && (sx == 0 || sy == 0 || (sx == 1.0 && sy == 1.0)))
        return FALSE;
    *pSx = sx;
    *pSy = sy;
    *pAnchor = anchor;
    return TRUE;
}

int CScaleTool::OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    CFrameSelection* pSelection = pView ? pView->GetSelection() : nullptr;
    if (!pView || !pView->GetDocument() || !pSelection)
        return 0;
    CShowTool::OnLButtonDown(pView, nFlags, pPoint);
    POINT p = *pPoint;
    pView->DPtoLP(&p);
    m_nHandle = HitHandle(&p, pView);
    WorldRect r{0, 0, 0, 0};
    pSelection->GetRectAtTime(&r, pView->GetCurrentTime());
    m_bounds = RECT{r.left, r.top, r.right, r.bottom};
    DrawFocusFeedback(&m_lastFrame, pView, &m_bounds, 0);
    m_bDrawn = 1;
    return 1;
}

int CScaleTool::OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (!pView || m_bEnding)
        return 0;
    POINT p = *pPoint;
    pView->DPtoLP(&p);
    double sx = 1, sy = 1;
    POINT anchor{};
    if (!ComputeScale(m_bounds, m_nHandle, m_pressPoint, p, nFlags, m_bProportionalRule, &sx, &sy, &anchor))
        return 1;
    WAffineMatrix matrix;
    matrix.ScaleAbout(static_cast<float>(sx), static_cast<float>(sy), anchor.x, anchor.y);
    POINT corners[2] = {{m_bounds.left, m_bounds.top}, {m_bounds.right, m_bounds.bottom}};
    matrix.TransformPoints(corners, 2);
    const RECT scaled{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    DrawFocusFeedback(&m_lastFrame, pView, &scaled, m_bDrawn);
    m_bDrawn = 1;
    return 1;
}

int CScaleTool::OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    m_bEnding = 1;
    if (m_bDrawn && pView) {
        DrawFocusFeedback(&m_lastFrame, pView, nullptr, 1);
        m_bDrawn = 0;
    }
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    CFrameSelection* pSelection = pView ? pView->GetSelection() : nullptr;
    POINT p = *pPoint;
    if (pView)
        pView->DPtoLP(&p);
    double sx = 1, sy = 1;
    POINT anchor{};
    if (pDoc && pSelection &&
        ComputeScale(m_bounds, m_nHandle, m_pressPoint, p, nFlags, m_bProportionalRule, &sx, &sy, &anchor)) {
        CMatrix matrix;
        matrix.GetMatrix().ScaleAbout(static_cast<float>(sx), static_cast<float>(sy), anchor.x, anchor.y);
        auto* pScale = new CTransformTransaction(pSelection, pDoc, &matrix, CTransformTransaction::TypeSize);
        // The step is open while the objects change, so that they record their members in it
        // and undo gives back those exact values rather than scaling back by the inverse.
        if (m_bRecordsUndo)
            pDoc->BeginUndoStep(kUndoSize);
        if (pScale->Do(pView) && m_bRecordsUndo) {
            pDoc->AddTransaction(pScale);
        } else {
            // Failed, or the creator records the step.
            delete pScale;
        }
    }
    // This tool is deleted by the base release: nothing of it is touched afterwards.
    return CShowTool::OnLButtonUp(pView, nFlags, pPoint);
}

int CScaleTool::OnSetCursor(CShowView* /*pView*/)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    return 1;
}

void CScaleTool::cancel(CShowView* pView)
{
    if (m_bEnding)
        return;
    m_bEnding = 1;
    if (m_bDrawn)
        DrawFocusFeedback(&m_lastFrame, pView, nullptr, 1);
    m_bDrawn = 0;
    if (::GetCapture() == pView->GetSafeHwnd())
        ::ReleaseCapture();
    PopTool(pView);
}

int CScaleTool::OnKeyDown(CShowView* pView, UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (nChar != VK_ESCAPE || !pView || m_bEnding)
        return 0;
    cancel(pView);
    return 1;
}

int CScaleTool::OnCaptureLost(CShowView* pView)
{
    if (!pView || m_bEnding)
        return 0;
    cancel(pView);
    return 1;
}
