#include "tools/editor/freehandtool.h"

#include "foundation/scaleddc.h"
#include "graphics/crv.h"
#include "graphics/geocurve.h"
#include "graphics/path.h"
#include "tools/editor/curvetolerances.h"
#include "tools/editor/edittoolmanager.h"

#include <cstdlib>

namespace {

// The stroke buffer's first room and growth, in points.
constexpr int kStrokeRoom = 3001;
constexpr int kStrokeGrowth = 100;
// Shift erases back to a recorded point closer than this in x and in y.
constexpr int kEraseDistance = 2;

// Device points to world units in place through the host's scaled DC.
void deviceToWorld(WEditHost* pHost, POINT* pPoints, int nCount)
{
    ScaledDC* pDC = pHost->GetScaledDC();
    if (pDC) {
        SdcDPtoLP(pDC, pPoints, pPoints, nCount);
        pHost->ReleaseScaledDC(pDC);
        return;
    }
    for (int i = 0; i < nCount; ++i)
        pHost->DeviceToWorldPoint(&pPoints[i]);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// WFreehandTool

WFreehandTool::WFreehandTool()
{
    SetCursorId(IDC_FREEHAND_TOOL, nullptr);
}

WFreehandTool::~WFreehandTool() = default;

int WFreehandTool::Activate(WEditHost* pHost)
{
    // FIXME: strokes that start or end on an open end of the selected curve join it once the
    // paths can join their ends; until then every stroke makes a new curve.
    ShowFeedback(pHost, 1);
    return 1;
}

int WFreehandTool::Deactivate(WEditHost* pHost)
{
    ShowFeedback(pHost, 0);
    return 1;
}

int WFreehandTool::OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    WEditTool::OnButtonDown(pHost, nFlags, pPoint);
    m_pStroke = std::make_unique<WPath>(10);
    return PushTracker(pHost, new WFreehandTracker(m_pStroke.get()), &WFreehandTool::onStrokeDone,
                       nFlags, pPoint);
}

int WFreehandTool::OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    return OnButtonDown(pHost, nFlags, pPoint);
}

void WFreehandTool::onStrokeDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* /*pGoOn*/)
{
    auto* pThis = static_cast<WFreehandTool*>(pTool);
    if (nResult == 1) {
        pThis->finish(pHost);
        return;
    }
    if (nResult != 0)
        return;
    // A click starts a straight line that follows the pointer with the button up.
    pThis->m_pStroke = std::make_unique<WPath>(10);
    POINT press = pThis->m_downPoint;
    pThis->PushTracker(pHost, new WLineTracker(pThis->m_pStroke.get()), &WFreehandTool::onLineDone,
                       0, &press);
}

void WFreehandTool::onLineDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* /*pGoOn*/)
{
    if (nResult == 1)
        static_cast<WFreehandTool*>(pTool)->finish(pHost);
}

void WFreehandTool::finish(WEditHost* pHost)
{
    if (!m_pStroke || m_pStroke->GetCount() == 0)
        return;
    ShowFeedback(pHost, 0);
    auto pCurve = std::make_unique<WPath>(*m_pStroke);
    const int nLast = pCurve->GetCount() - 1;
    POINT first = pCurve->GetPoints()[0];
    POINT last = pCurve->GetPoints()[nLast];
    const POINT firstWorld = first;
    pHost->WorldToDevicePoint(&first);
    pHost->WorldToDevicePoint(&last);
    if (nLast > 0 && std::abs(first.x - last.x) < kCloseDistance
        && std::abs(first.y - last.y) < kCloseDistance) {
        pCurve->LineTo(firstWorld.x, firstWorld.y);
        pCurve->ClosePath();
    }
    if (WEditDocSite* pSite = pHost->GetDocSite())
        pSite->AddNewShape(new WGeoCurve(pCurve.release()));
    m_pStroke.reset();
    ShowFeedback(pHost, 1);
}

// ---------------------------------------------------------------------------------------------
// WFreehandTracker

WFreehandTracker::~WFreehandTracker()
{
    CrvFreePointList(m_pPoints);
}

int WFreehandTracker::OnDragStart(WEditHost* /*pHost*/, UINT /*nFlags*/, POINT* pPoint)
{
    m_pPoints = CrvCreatePointList(kStrokeRoom, kStrokeGrowth);
    if (!m_pPoints)
        return 0;
    CrvAddPoint(m_pPoints, pPoint->x, pPoint->y);
    return 1;
}

int WFreehandTracker::OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (!m_pPoints)
        return 0;
    if (nFlags & MK_SHIFT) {
        // Back along the stroke to the point passed; the first point stays.
        for (int i = m_pPoints->count - 1; i >= 1; --i) {
            const POINT& p = m_pPoints->points[i];
            if (std::abs(p.x - pPoint->x) < kEraseDistance
                && std::abs(p.y - pPoint->y) < kEraseDistance) {
                XorPolyline(pHost, &m_pPoints->points[i], m_pPoints->count - i);
                m_pPoints->count = i + 1;
                break;
            }
        }
        return 1;
    }
    POINT last{0, 0};
    CrvLastPoint(m_pPoints, &last);
    XorSegment(pHost, last.x, last.y, pPoint->x, pPoint->y);
    CrvAddPoint(m_pPoints, pPoint->x, pPoint->y);
    return 1;
}

void WFreehandTracker::EraseDrag(WEditHost* pHost)
{
    if (m_pPoints)
        XorPolyline(pHost, m_pPoints->points, m_pPoints->count);
}

int WFreehandTracker::OnDragEnd(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    int nResult = 0;
    if (m_pPoints) {
        EraseDrag(pHost);
        CrvAddPoint(m_pPoints, pPoint->x, pPoint->y);
        const CurveTolerances& fit = GetCurveTolerances();
        if (m_pStroke->FitFreehand(m_pPoints, fit.nC, static_cast<double>(fit.nA), fit.nB)) {
            deviceToWorld(pHost, m_pStroke->GetPoints(), m_pStroke->GetCount());
            m_pStroke->RecalcBounds();
        }
        CrvFreePointList(m_pPoints);
        m_pPoints = nullptr;
        nResult = 1;
    }
    if (WEditToolManager* pManager = m_pManager)
        pManager->Pop(pHost, nResult);
    return nResult;
}

// ---------------------------------------------------------------------------------------------
// WLineTracker

WLineTracker::WLineTracker(WPath* pStroke) : m_pStroke(pStroke)
{
    SetAngleStep(15000000);
}

int WLineTracker::OnDragStart(WEditHost* pHost, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    if (++m_nStarts != 1)
        return 1;
    POINT start = m_downPoint;
    POINT end = m_lastPoint;
    pHost->DeviceToWorldPoint(&start);
    pHost->DeviceToWorldPoint(&end);
    m_pStroke->Clear();
    m_pStroke->MoveTo(start.x, start.y);
    m_pStroke->LineTo(end.x, end.y);
    XorPathPolyline(pHost, m_pStroke);
    return 1;
}

int WLineTracker::OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (m_nStarts != 1)
        return 1;
    ScaledDC* pDC = pHost->GetScaledDC();
    POINT points[2] = {*pPoint, m_downPoint};
    if (pDC)
        SdcDPtoLP(pDC, points, points, 2);
    ConstrainAngle(nFlags, &points[0], points[1].x, points[1].y);
    if (pDC) {
        SdcLPtoDP(pDC, points, points, 1);
        pHost->ReleaseScaledDC(pDC);
    }
    POINT end = points[0];
    pHost->DeviceToWorldPoint(&end);
    XorPathPolyline(pHost, m_pStroke);
    m_pStroke->GetPoints()[1] = end;
    m_pStroke->RecalcBounds();
    XorPathPolyline(pHost, m_pStroke);
    return 1;
}

int WLineTracker::OnDragEnd(WEditHost* pHost, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    if (m_nStarts == 1) {
        // The line keeps following the pointer with the button up; the next press ends it.
        pHost->SetCapture();
        m_bEnding = 0;
        return 0;
    }
    XorPathPolyline(pHost, m_pStroke);
    if (WEditToolManager* pManager = m_pManager)
        pManager->Pop(pHost, 1);
    return 1;
}

void WLineTracker::EraseDrag(WEditHost* pHost)
{
    if (m_nStarts >= 1 && m_pStroke->GetCount() >= 2)
        XorPathPolyline(pHost, m_pStroke);
}
