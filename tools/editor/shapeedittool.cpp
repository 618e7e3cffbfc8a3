#include "tools/editor/shapeedittool.h"

#include "foundation/scaleddc.h"
#include "graphics/geoshape.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/winuser.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/recttrackers.h"

namespace {

constexpr UINT kKeypadPlus = VK_ADD;
constexpr UINT kKeypadMinus = VK_SUBTRACT;
// 90 degrees in millionths of a degree.
constexpr int kRightAngleStep = 90000000;

bool isNodeCommand(UINT nId)
{
    return nId >= ID_NODE_COMMAND_FIRST && nId <= ID_NODE_COMMAND_LAST;
}

bool isClipboardCommand(UINT nId)
{
    return nId == ID_EDIT_COPY || nId == ID_EDIT_CUT || nId == ID_EDIT_PASTE;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// WShapeEditTool

WShapeEditTool::WShapeEditTool()
{
    SetCursorId(IDC_SHAPE_EDIT, nullptr);
}

WShapeEditTool::~WShapeEditTool()
{
    if (m_pGeometry)
        m_pGeometry->DestroyTracker();
    delete m_pGeometry;
}

void WShapeEditTool::dropGeometry(WEditHost* pHost)
{
    // The feedback comes off before the geometry changes, also when there is none: a repaint
    // may have marked it shown while nothing was selected, and the first handles drawn for a
    // new selection would then count as already on the screen.
    ShowFeedback(pHost, 0);
    if (!m_pGeometry)
        return;
    m_pGeometry->DestroyTracker();
    delete m_pGeometry;
    m_pGeometry = nullptr;
}

int WShapeEditTool::Activate(WEditHost* pHost)
{
    dropGeometry(pHost);
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    m_pGeometry = pSite ? pSite->CloneSelectedGeometry() : nullptr;
    if (m_pGeometry) {
        m_pGeometry->CreateTracker();
        ShowFeedback(pHost, 1);
    }
    return 1;
}

int WShapeEditTool::Deactivate(WEditHost* pHost)
{
    dropGeometry(pHost);
    return 1;
}

void WShapeEditTool::DrawFeedback(WEditHost* /*pHost*/, ScaledDC* pDC)
{
    if (m_pGeometry && pDC)
        m_pGeometry->TrackDrawFeedback(pDC);
    m_bFeedbackShown = 1;
}

int WShapeEditTool::OnSelectionChanged(WEditHost* pHost)
{
    if (m_bCommitting)
        return 0;
    Deactivate(pHost);
    Activate(pHost);
    return 1;
}

void WShapeEditTool::commit(WEditHost* pHost)
{
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (!m_pGeometry || !pSite)
        return;
    m_bCommitting = 1;
    pSite->SetSelectedGeometry(m_pGeometry);
    m_bCommitting = 0;
}

int WShapeEditTool::OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    m_pressPoint = *pPoint;
    pHost->DeviceToWorldPoint(&m_pressPoint);
    if (m_pGeometry) {
        int bGrabbed = 0;
        {
            HostScaledDC dc(pHost);
            bGrabbed = m_pGeometry->TrackMouseDown(dc.get(), nFlags, m_pressPoint.x,
                                                    m_pressPoint.y);
        }
        // A geometry with a tracker can select its handles with a rectangle.
        if (bGrabbed)
            PushTracker(pHost, new WNodeDragTracker(m_pGeometry), &WShapeEditTool::onNodeDragDone,
                      nFlags, pPoint);
        else if (m_pGeometry->GetTracker())
            PushTracker(pHost, new WCreateRectTracker(&m_marquee), &WShapeEditTool::onMarqueeDone,
                      nFlags, pPoint);
        else
            SelectOtherAt(pHost, m_pressPoint);
    } else {
        SelectOtherAt(pHost, m_pressPoint);
    }
    return WEditTool::OnButtonDown(pHost, nFlags, pPoint);
}

void WShapeEditTool::onNodeDragDone(WEditHost* pHost, WEditTool* pTool, int nResult,
                                    int* /*pGoOn*/)
{
    auto* pThis = static_cast<WShapeEditTool*>(pTool);
    if (!pThis->m_pGeometry)
        return;
    if (nResult == 0) {
        HostScaledDC dc(pHost);
        pThis->m_pGeometry->TrackMouseUp(dc.get());
    } else if (nResult == WDragTool::TrackerCancelled) {
        // The handles moved so far are dropped with the copy; the object never changed.
        pThis->Activate(pHost);
    }
}

void WShapeEditTool::onMarqueeDone(WEditHost* pHost, WEditTool* pTool, int nResult,
                                   int* /*pGoOn*/)
{
    auto* pThis = static_cast<WShapeEditTool*>(pTool);
    if (nResult == 1 && pThis->m_pGeometry) {
        const RECT& r = pThis->m_marquee;
        HostScaledDC dc(pHost);
        pThis->m_pGeometry->TrackSelectInRect(dc.get(), r.left, r.top, r.right, r.bottom);
    } else if (nResult == 0) {
        pThis->SelectOtherAt(pHost, pThis->m_pressPoint);
    }
}

int WShapeEditTool::SelectOtherAt(WEditHost* pHost, POINT world)
{
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    WEditDocSite* pDocSite = pHost->GetDocSite();
    if (!pSite || !pDocSite)
        return m_pGeometry != nullptr;
    const SIZE tolerance = WorldTolerance(pHost);
    if (pSite->HitTestSelection(world.x, world.y, tolerance.cx, tolerance.cy))
        return m_pGeometry != nullptr;
    if (pDocSite->FindObjectAt(world.x, world.y, tolerance.cx, tolerance.cy)) {
        pSite->SelectAt(world.x, world.y, tolerance.cx, tolerance.cy, 0, 0);
        Activate(pHost);
    }
    return m_pGeometry != nullptr;
}

int WShapeEditTool::OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (!m_pGeometry)
        return 0;
    POINT world = *pPoint;
    pHost->DeviceToWorldPoint(&world);
    HostScaledDC dc(pHost);
    return m_pGeometry->TrackDoubleClick(dc.get(), nFlags, world.x, world.y);
}

int WShapeEditTool::OnButtonUp(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (pHost->HasCapture() && m_pGeometry) {
        int bChanged = 0;
        {
            HostScaledDC dc(pHost);
            bChanged = m_pGeometry->TrackMouseUp(dc.get());
        }
        if (bChanged)
            commit(pHost);
    }
    return WEditTool::OnButtonUp(pHost, nFlags, pPoint);
}

int WShapeEditTool::OnKeyDown(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags)
{
    if (!m_pGeometry)
        return 0;
    HostScaledDC dc(pHost);
    return m_pGeometry->TrackKeyDown(dc.get(), nKey, nRepeat, nFlags);
}

int WShapeEditTool::OnKeyUp(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags)
{
    if (!m_pGeometry)
        return 0;
    if (nKey == kKeypadPlus)
        return OnCommand(pHost, ID_NODE_ADD);
    if (nKey == kKeypadMinus)
        return OnCommand(pHost, ID_NODE_DELETE);
    int nAnswer = 0;
    {
        HostScaledDC dc(pHost);
        nAnswer = m_pGeometry->TrackKeyUp(dc.get(), nKey, nRepeat, nFlags);
    }
    if (nAnswer)
        commit(pHost);
    return nAnswer;
}

int WShapeEditTool::OnUpdateCommand(CCmdUI* pCmdUI)
{
    UINT nId = pCmdUI->m_nID;
    if (nId == ID_EDIT_CLEAR)
        nId = ID_NODE_DELETE;
    if (isClipboardCommand(nId)) {
        pCmdUI->Enable(FALSE);
        return 1;
    }
    if (!isNodeCommand(nId))
        return 0;
    if (!m_pGeometry || !m_pGeometry->TrackUpdateCommand(pCmdUI))
        pCmdUI->Enable(m_pGeometry != nullptr && m_pGeometry->GetTracker() != nullptr);
    return 1;
}

int WShapeEditTool::OnCommand(WEditHost* pHost, UINT nId)
{
    if (nId == ID_EDIT_CLEAR)
        nId = ID_NODE_DELETE;
    if (isClipboardCommand(nId))
        return 1;
    if (!isNodeCommand(nId) || !m_pGeometry)
        return 0;
    if (m_pGeometry->TrackCommand(nId) >= 0)
        commit(pHost);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// WNodeDragTracker

WNodeDragTracker::WNodeDragTracker(WGeoShape* pGeometry) : m_pGeometry(pGeometry)
{
    // Ctrl holds the handles of a curve to right angles about the press; other geometries
    // take no angle constraint.
    SetAngleStep(pGeometry && pGeometry->AllowsRightAngleConstraint() ? kRightAngleStep : 0);
}

int WNodeDragTracker::OnDragStart(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    m_bDragging = 1;
    m_start = *pPoint;
    pHost->DeviceToWorldPoint(&m_start);
    return 1;
}

int WNodeDragTracker::OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (!m_bDragging)
        return 0;
    HostScaledDC dc(pHost);
    POINT points[2] = {*pPoint, m_downPoint};
    if (dc.get())
        SdcDPtoLP(dc.get(), points, points, 2);
    else {
        pHost->DeviceToWorldPoint(&points[0]);
        pHost->DeviceToWorldPoint(&points[1]);
    }
    ConstrainAngle(nFlags, &points[0], points[1].x, points[1].y);
    m_pGeometry->TrackDrag(dc.get(), m_start.x, m_start.y, points[0].x, points[0].y);
    return 1;
}

int WNodeDragTracker::OnDragEnd(WEditHost* pHost, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    int nResult = 0;
    if (m_bDragging) {
        int bChanged = 0;
        {
            HostScaledDC dc(pHost);
            bChanged = m_pGeometry->TrackMouseUp(dc.get());
        }
        if (bChanged)
            if (WEditSelectionSite* pSite = pHost->GetSelectionSite())
                pSite->SetSelectedGeometry(m_pGeometry);
        nResult = 1;
    }
    if (WEditToolManager* pManager = m_pManager)
        pManager->Pop(pHost, nResult);
    return nResult;
}
