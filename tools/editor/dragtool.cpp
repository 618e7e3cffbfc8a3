#include "tools/editor/dragtool.h"

#include "foundation/crv.h"
#include "foundation/scaleddc.h"
#include "graphics/affinematrix.h"
#include "graphics/path.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/window.h"
#include "tools/editor/edittoolmanager.h"

#include <cstdlib>

namespace {

// A press becomes a drag once the pointer has moved this far in x or y.
constexpr int kDragThreshold = 5;

// The pieces each curve of a prototype is drawn in.
constexpr int kPrototypePieces = 16;

} // namespace

// ---------------------------------------------------------------------------------------------
// WDragTool

int WDragTool::OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    WEditTool::OnButtonDown(pHost, nFlags, pPoint);
    if (!m_bWaiting)
        return OnDragStart(pHost, nFlags, &m_downPoint);
    return 1;
}

int WDragTool::OnMouseMove(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    WEditTool::OnMouseMove(pHost, nFlags, pPoint);
    if (m_bWaiting) {
        if (std::abs(m_lastPoint.x - m_downPoint.x) < kDragThreshold
            && std::abs(m_lastPoint.y - m_downPoint.y) < kDragThreshold)
            return 1;
        m_bWaiting = 0;
        POINT down = m_downPoint;
        OnDragStart(pHost, nFlags, &down);
    }
    return OnDrag(pHost, nFlags, pPoint);
}

int WDragTool::OnButtonUp(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    // Releasing the capture tells the window it lost it; that must not cancel this release.
    m_bEnding = 1;
    ::ReleaseCapture();
    if (!m_bWaiting)
        return OnDragEnd(pHost, nFlags, pPoint);
    if (WEditToolManager* pManager = m_pManager)
        pManager->Pop(pHost, 0);
    return 0;
}

int WDragTool::OnKeyDown(WEditHost* pHost, UINT nKey, UINT /*nRepeat*/, UINT /*nFlags*/)
{
    if (nKey != VK_ESCAPE)
        return 0;
    Cancel(pHost);
    return 1;
}

int WDragTool::Cancel(WEditHost* pHost)
{
    if (m_bEnding)
        return 0;
    m_bEnding = 1;
    if (!m_bWaiting)
        EraseDrag(pHost);
    if (pHost->HasCapture())
        ::ReleaseCapture();
    if (WEditToolManager* pManager = m_pManager)
        pManager->Pop(pHost, TrackerCancelled);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// WRectTracker

WRectTracker::~WRectTracker() = default;

void WRectTracker::SetPrototype(WPath* pPath, const RECT& reference)
{
    m_pPrototype.reset(pPath);
    m_reference = reference;
}

void WRectTracker::drawNormalised(WEditHost* pHost, const RECT& rect)
{
    RECT copy = rect;
    NormaliseRect(&copy);
    DrawRect(pHost, &copy);
}

int WRectTracker::OnDragStart(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    m_bDragging = 1;
    m_start = StartRect(pHost, pPoint);
    m_tracked = m_start;
    drawNormalised(pHost, m_tracked);
    return 1;
}

int WRectTracker::OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (m_bDragging) {
        drawNormalised(pHost, m_tracked);
        m_tracked = TrackRect(pHost, &m_tracked, nFlags, pPoint);
        drawNormalised(pHost, m_tracked);
        OnRectChanged(pHost, &m_tracked);
    }
    return m_bDragging;
}

int WRectTracker::OnDragEnd(WEditHost* pHost, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    int nResult = 0;
    if (m_bDragging) {
        drawNormalised(pHost, m_tracked);
        FinishRect(pHost, &m_tracked);
        nResult = 1;
    }
    if (WEditToolManager* pManager = m_pManager)
        pManager->Pop(pHost, nResult);
    return nResult;
}

void WRectTracker::EraseDrag(WEditHost* pHost)
{
    if (m_bDragging)
        drawNormalised(pHost, m_tracked);
}

void WRectTracker::FinishRect(WEditHost* pHost, RECT* pDevice)
{
    RECT world = *pDevice;
    pHost->DeviceToWorldRect(&world);
    *m_pOutput = world;
}

void WRectTracker::DrawRect(WEditHost* pHost, RECT* pDevice)
{
    if (!m_pPrototype) {
        const RECT& r = *pDevice;
        const POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                                  {r.left, r.bottom}};
        XorDottedOutline(pHost, corners, 4);
        return;
    }
    ScaledDC* pDC = pHost->GetScaledDC();
    if (!pDC)
        return;
    RECT world{0, 0, 0, 0};
    SdcDeviceToWorldRect(pDC, pDevice, &world);
    WPath copy(*m_pPrototype);
    WAffineMatrix matrix;
    matrix.Translate(world.left - m_reference.left, world.bottom - m_reference.bottom);
    const float sx = static_cast<float>(world.right - world.left)
                     / static_cast<float>(m_reference.right - m_reference.left);
    const float sy = static_cast<float>(world.bottom - world.top)
                     / static_cast<float>(m_reference.bottom - m_reference.top);
    matrix.ScaleAbout(sx, sy, world.left, world.bottom);
    copy.Transform(matrix);
    if (CrvPolygonSet* pSet = CrvMakePolygonSet(copy.GetPoints(), copy.GetTypes(),
                                                copy.GetCount(), kPrototypePieces)) {
        DcSelect brush(pDC->hdc, ::GetStockObject(HOLLOW_BRUSH));
        DcSelect pen(pDC->hdc, ::GetStockObject(BLACK_PEN));
        DcRop2 rop(pDC->hdc, R2_NOT);
        for (int i = 0; i < pSet->count; ++i)
            SdcPolyline(pDC, pSet->polygons[i], pSet->pointCounts[i]);
        CrvFreePolygonSet(pSet);
    }
    pHost->ReleaseScaledDC(pDC);
}
