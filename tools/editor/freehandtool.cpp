#include "tools/editor/freehandtool.h"

#include "foundation/crv.h"
#include "foundation/crvendpoints.h"
#include "foundation/scaleddc.h"
#include "graphics/geocurve.h"
#include "graphics/path.h"
#include "graphics/trackmarks.h"
#include "tools/editor/curvetolerances.h"
#include "tools/editor/edittoolmanager.h"

#include <algorithm>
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
    HostScaledDC dc(pHost);
    if (dc.get()) {
        SdcDPtoLP(dc.get(), pPoints, pPoints, nCount);
        return;
    }
    for (int i = 0; i < nCount; ++i)
        pHost->DeviceToWorldPoint(&pPoints[i]);
}

// Records the open end within the pick size of the device point as the start or finish end.
void pickEnd(WEditHost* pHost, CrvEndPointList* pEnds, POINT device, int nKind)
{
    if (CrvEndPointListIsEmpty(pEnds))
        return;
    constexpr int kPick = WFreehandTool::kPickSize;
    WorldRect pick{0, 0, 0, 0};
    HostScaledDC dc(pHost);
    if (dc.get()) {
        POINT world = device;
        SdcDPtoLP(dc.get(), &world, &world, 1);
        MarkRectAt(dc.get(), world.x, world.y, &pick, kPick);
    } else {
        RECT r{device.x - kPick, device.y - kPick, device.x + kPick, device.y + kPick};
        pHost->DeviceToWorldRect(&r);
        pick = WorldRect{r.left, r.top, r.right, r.bottom};
    }
    CrvHitEndPoint(pEnds, &pick, nKind);
}

// Moves the node onto the recorded end, when there is one.
void moveOntoEnd(WPath* pPath, int nNode, const CrvEndPointList* pEnds, int nKind)
{
    POINT end{0, 0};
    if (nNode < 0 || nNode >= pPath->GetCount() || !CrvEndPointAt(pEnds, nKind, &end))
        return;
    pPath->GetPoints()[nNode] = end;
    pPath->RecalcBounds();
}

bool samePath(const WPath& a, const WPath& b)
{
    const int n = a.GetCount();
    return n == b.GetCount() && std::equal(a.GetPoints(), a.GetPoints() + n, b.GetPoints(),
                                           [](const POINT& p, const POINT& q) { return p.x == q.x && p.y == q.y; })
           && std::equal(a.GetTypes(), a.GetTypes() + n, b.GetTypes());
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
    m_pJoin.reset();
    m_pEnds.reset();
    // A selected curve is the outline that strokes may join.
    if (WEditSelectionSite* pSite = pHost->GetSelectionSite()) {
        std::unique_ptr<WGeoShape> pSelected(pSite->CloneSelectedGeometry());
        if (auto* pCurve = dynamic_cast<WGeoCurve*>(pSelected.get()))
            m_pJoin.reset(pCurve->CreatePath());
    }
    ShowFeedback(pHost, 1);
    return 1;
}

int WFreehandTool::Deactivate(WEditHost* pHost)
{
    ShowFeedback(pHost, 0);
    m_pJoin.reset();
    m_pEnds.reset();
    return 1;
}

void WFreehandTool::DrawFeedback(WEditHost* /*pHost*/, ScaledDC* pDC)
{
    if (!pDC || !m_pJoin)
        return;
    CrvEndPointList ends;
    CrvBuildEndPointList(&ends, m_pJoin->GetPoints(), m_pJoin->GetTypes(), m_pJoin->GetCount());
    for (int nNode : ends.nodes)
        DrawNodeMark(pDC, m_pJoin->GetPoints(), m_pJoin->GetTypes(), m_pJoin->GetCount(), nNode, kPickSize);
}

int WFreehandTool::OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    WEditTool::OnButtonDown(pHost, nFlags, pPoint);
    m_pEnds = std::make_unique<CrvEndPointList>();
    if (m_pJoin) {
        CrvBuildEndPointList(m_pEnds.get(), m_pJoin->GetPoints(), m_pJoin->GetTypes(), m_pJoin->GetCount());
        pickEnd(pHost, m_pEnds.get(), *pPoint, CrvEndStart);
    }
    m_pStroke = std::make_unique<WPath>(10);
    return PushTracker(pHost, new WFreehandTracker(m_pStroke.get(), m_pEnds.get()), &WFreehandTool::onStrokeDone,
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
    pThis->PushTracker(pHost, new WLineTracker(pThis->m_pStroke.get(), pThis->m_pEnds.get()),
                       &WFreehandTool::onLineDone, 0, &press);
}

void WFreehandTool::onLineDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* /*pGoOn*/)
{
    if (nResult == 1)
        static_cast<WFreehandTool*>(pTool)->finish(pHost);
}

bool WFreehandTool::joinPathIsSelected(WEditHost* pHost) const
{
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (!pSite || !m_pJoin)
        return false;
    std::unique_ptr<WGeoShape> pSelected(pSite->CloneSelectedGeometry());
    auto* pCurve = dynamic_cast<WGeoCurve*>(pSelected.get());
    std::unique_ptr<WPath> pPath(pCurve ? pCurve->CreatePath() : nullptr);
    return pPath && samePath(*pPath, *m_pJoin);
}

void WFreehandTool::finish(WEditHost* pHost)
{
    if (!m_pStroke || m_pStroke->GetCount() == 0) {
        m_pEnds.reset();
        return;
    }
    ShowFeedback(pHost, 0);
    const int nStartEnd = CrvEndPointNode(m_pEnds.get(), CrvEndStart);
    const int nFinishEnd = CrvEndPointNode(m_pEnds.get(), CrvEndFinish);
    // Only a stroke on one of its ends joins the outline, and only while the selected object
    // still has it: after an undo or a change of the selection it would land on another object.
    if (m_pJoin && ((nStartEnd < 0 && nFinishEnd < 0) || !joinPathIsSelected(pHost)))
        m_pJoin.reset();
    const bool bJoin = m_pJoin != nullptr;
    bool bClosed = false;
    if (bJoin) {
        const int nFirst = m_pJoin->GetCount();
        m_pJoin->AppendFrom(*m_pStroke, 0);
        // A failed join keeps the stroke as a subpath of its own.
        m_pJoin->JoinEnds(nStartEnd, nFinishEnd, nFirst, m_pJoin->GetCount() - 1);
    } else {
        m_pJoin = std::make_unique<WPath>(*m_pStroke);
        const int nLast = m_pJoin->GetCount() - 1;
        POINT first = m_pJoin->GetPoints()[0];
        POINT last = m_pJoin->GetPoints()[nLast];
        const POINT firstWorld = first;
        pHost->WorldToDevicePoint(&first);
        pHost->WorldToDevicePoint(&last);
        if (nLast > 0 && std::abs(first.x - last.x) < kCloseDistance
            && std::abs(first.y - last.y) < kCloseDistance) {
            m_pJoin->LineTo(firstWorld.x, firstWorld.y);
            m_pJoin->ClosePath();
            bClosed = true;
        }
    }
    m_pEnds.reset();
    StoreDrawnCurve(pHost, new WGeoCurve(new WPath(*m_pJoin)), bJoin);
    // An open curve stays, so that the next stroke can go on from its ends.
    if (bClosed)
        m_pJoin.reset();
    m_pStroke.reset();
    ShowFeedback(pHost, 1);
}

// ---------------------------------------------------------------------------------------------
// WFreehandTracker

WFreehandTracker::~WFreehandTracker()
{
    CrvFreePointList(m_pPoints);
}

int WFreehandTracker::OnDragStart(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    m_pPoints = CrvCreatePointList(kStrokeRoom, kStrokeGrowth);
    if (!m_pPoints)
        return 0;
    // A stroke pressed on an open end starts exactly there.
    POINT first = *pPoint;
    if (CrvEndPointAt(m_pEnds, CrvEndStart, &first)) {
        HostScaledDC dc(pHost);
        if (dc.get())
            SdcLPtoDP(dc.get(), &first, &first, 1);
        else
            pHost->WorldToDevicePoint(&first);
    }
    CrvAddPoint(m_pPoints, first.x, first.y);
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
        pickEnd(pHost, m_pEnds, *pPoint, CrvEndFinish);
        CrvAddPoint(m_pPoints, pPoint->x, pPoint->y);
        const CurveTolerances& fit = GetCurveTolerances();
        if (m_pStroke->FitFreehand(m_pPoints, fit.nC, static_cast<double>(fit.nA), fit.nB)) {
            deviceToWorld(pHost, m_pStroke->GetPoints(), m_pStroke->GetCount());
            m_pStroke->RecalcBounds();
            moveOntoEnd(m_pStroke, 0, m_pEnds, CrvEndStart);
            moveOntoEnd(m_pStroke, m_pStroke->GetCount() - 1, m_pEnds, CrvEndFinish);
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

WLineTracker::WLineTracker(WPath* pStroke, CrvEndPointList* pEnds) : m_pStroke(pStroke), m_pEnds(pEnds)
{
    SetAngleStep(15000000);
}

int WLineTracker::OnDragStart(WEditHost* pHost, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    if (++m_nStarts != 1)
        return 1;
    POINT start = m_downPoint;
    POINT end = m_lastPoint;
    if (!CrvEndPointAt(m_pEnds, CrvEndStart, &start))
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

int WLineTracker::OnDragEnd(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    if (m_nStarts == 1) {
        // The line keeps following the pointer with the button up; the next press ends it.
        pHost->SetCapture();
        m_bEnding = 0;
        return 0;
    }
    XorPathPolyline(pHost, m_pStroke);
    pickEnd(pHost, m_pEnds, *pPoint, CrvEndFinish);
    moveOntoEnd(m_pStroke, 1, m_pEnds, CrvEndFinish);
    if (WEditToolManager* pManager = m_pManager)
        pManager->Pop(pHost, 1);
    return 1;
}

void WLineTracker::EraseDrag(WEditHost* pHost)
{
    if (m_nStarts >= 1 && m_pStroke->GetCount() >= 2)
        XorPathPolyline(pHost, m_pStroke);
}
