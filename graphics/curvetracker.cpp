// The curve tracker.
#include "graphics/curvetracker.h"

#include "foundation/crv.h"
#include "graphics/geocurve.h"
#include "graphics/path.h"
#include "graphics/trackmarks.h"
#include "platform/framework/app.h"
#include "platform/framework/cmdtarget.h"
#include "platform/window/window.h"

namespace {

// The module's state, shared by every curve tracker for the rest of the run.
struct CurveTrackerState {
    int bElastic = 0;
};

CurveTrackerState& trackerState()
{
    static CurveTrackerState state;
    return state;
}

enum : UINT { kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyTab = 9, kKeyEnd = 35, kKeyHome = 36, kKeyEscape = 27 };

bool isArrow(UINT nKey)
{
    return nKey >= kKeyLeft && nKey <= kKeyDown;
}

} // namespace

int WCurveTracker::IsElastic()
{
    return trackerState().bElastic;
}

WCurveTracker::WCurveTracker(WGeoCurve* pCurve) : WTracker(pCurve), m_pCurve(pCurve)
{
    CrvDeselectAll(Path().GetTypes(), Path().GetCount());
    Refresh();
}

WCurveTracker::~WCurveTracker()
{
    EndDrag();
    CrvDeselectAll(Path().GetTypes(), Path().GetCount());
}

WPath& WCurveTracker::Path() const
{
    return *m_pCurve->GetPath();
}

void WCurveTracker::EndDrag()
{
    CrvEndDrag(m_pDrag);
    m_pDrag = nullptr;
}

void WCurveTracker::PathChanged()
{
    Path().RecalcBounds();
    m_pCurve->SetBounds(Path().GetBounds());
}

void WCurveTracker::DrawAll(ScaledDC* pDC, bool bSegments)
{
    if (!pDC)
        return;
    if (bSegments)
        DrawPathFeedback(pDC, Path());
    DrawFeedback(pDC);
}

void WCurveTracker::DrawFeedback(ScaledDC* pDC)
{
    if (!pDC)
        return;
    const WPath& path = Path();
    for (int i = 0; i < path.GetCount(); ++i)
        if (path.GetTypes()[i] & NodeVisible)
            DrawNodeMark(pDC, path.GetPoints(), path.GetTypes(), path.GetCount(), i, MarkNodeSize);
    if (m_bPending)
        DrawInsertionMark(pDC, path.GetPoints(), path.GetTypes(), path.GetCount(), m_nPendingSegment, m_dPendingT,
                          MarkNodeSize);
}

void WCurveTracker::Refresh()
{
    CrvSelectionSummary(Path().GetTypes(), Path().GetCount(), m_bPending ? m_nPendingSegment : -1, &m_nSummary,
                        nullptr, nullptr);
}

int WCurveTracker::MouseDown(ScaledDC* pDC, UINT nFlags, LONG x, LONG y)
{
    WPath& path = Path();
    WorldRect nodeRect, segmentRect;
    MarkRectAt(pDC, x, y, &nodeRect, MarkNodeSize);
    MarkRectAt(pDC, x, y, &segmentRect, MarkSegmentPickSize);
    DrawAll(pDC, false);
    m_bPending = 0;
    int bDraggable = 0;
    const int nNode = CrvHitNodeAtPress(&nodeRect, path.GetPoints(), path.GetTypes(), path.GetCount(),
                                        (nFlags & TrackShift) != 0, (nFlags & TrackCtrl) != 0);
    if (nNode >= 0) {
        CrvClickNode(path.GetTypes(), path.GetCount(), nNode, (nFlags & TrackShift) != 0, (nFlags & TrackCtrl) != 0);
        m_nCurrent = nNode;
        bDraggable = (path.GetTypes()[nNode] & NodeSelected) != 0 || CrvNodeKind(path.GetTypes()[nNode]) == NodeControl;
        m_nPendingSegment = -1;
    } else {
        double t = 0;
        m_nPendingSegment = CrvHitSegment(&segmentRect, &t, path.GetPoints(), path.GetTypes(), path.GetCount(), POINT{x, y});
        m_dPendingT = t;
        if (m_nPendingSegment >= 0)
            bDraggable = 1;
        else if (!(nFlags & TrackShift))
            CrvDeselectAll(path.GetTypes(), path.GetCount());
    }
    DrawAll(pDC, false);
    if (bDraggable) {
        EndDrag();
        m_pDrag = CrvBeginDrag(path.GetPoints(), path.GetTypes(), path.GetCount(), m_nCurrent, m_nPendingSegment,
                              m_dPendingT, IsElastic());
    }
    Refresh();
    return bDraggable;
}

int WCurveTracker::DoubleClick(ScaledDC* pDC, UINT nFlags, LONG x, LONG y)
{
    const int bHit = MouseDown(pDC, nFlags, x, y);
    // The tools send no release after a double click (they hold no capture for it), so the
    // drag the press began would outlive the gesture and steer a later nudge.
    EndDrag();
    if (bHit) {
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->SendMessage(WM_COMMAND, IdNodeEditRollup, 0);
    }
    return bHit;
}

int WCurveTracker::Drag(ScaledDC* pDC, LONG x0, LONG y0, LONG x1, LONG y1)
{
    if (!m_pDrag)
        return 0;
    WPath& path = Path();
    // The moving outline is shown from the first step of the drag until it ends.
    DrawAll(pDC, m_bMoved != 0);
    CrvDragTo(m_pDrag, path.GetPoints(), path.GetTypes(), path.GetCount(), x1 - x0, y1 - y0);
    DrawAll(pDC, true);
    m_bMoved = 1;
    return m_bMoved;
}

void WCurveTracker::FinishDrag(ScaledDC* pDC)
{
    EndDrag();
    if (m_bMoved) {
        if (pDC)
            DrawPathFeedback(pDC, Path());
        PathChanged();
    }
}

int WCurveTracker::MouseUp(ScaledDC* pDC)
{
    const int bMoved = m_pDrag ? m_bMoved : 0;
    if (m_pDrag)
        FinishDrag(pDC);
    // A segment clicked without moving it (a straight one cannot be dragged) becomes the
    // pending insertion point.
    if (m_nPendingSegment >= 0 && !bMoved && !m_bPending) {
        DrawAll(pDC, false);
        CrvDeselectAll(Path().GetTypes(), Path().GetCount());
        m_bPending = 1;
        DrawAll(pDC, false);
    } else if (bMoved) {
        m_nPendingSegment = -1;
    }
    m_bMoved = 0;
    Refresh();
    return bMoved;
}

int WCurveTracker::KeyDown(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT /*nFlags*/)
{
    if (!isArrow(nKey))
        return 0;
    WPath& path = Path();
    if (!m_pDrag) {
        m_pDrag = CrvBeginDrag(path.GetPoints(), path.GetTypes(), path.GetCount(), m_nCurrent, -1, 0, IsElastic());
        m_nudge = POINT{0, 0};
    }
    if (!m_pDrag)
        return 0;
    const LONG step = static_cast<LONG>(nRepeat) * kNudgeStep;
    if (nKey == kKeyLeft)
        m_nudge.x -= step;
    else if (nKey == kKeyRight)
        m_nudge.x += step;
    else if (nKey == kKeyUp)
        m_nudge.y += step;
    else
        m_nudge.y -= step;
    return Drag(pDC, 0, 0, m_nudge.x, m_nudge.y);
}

int WCurveTracker::KeyUp(ScaledDC* pDC, UINT nKey, UINT /*nRepeat*/, UINT /*nFlags*/)
{
    const int code = nKey == kKeyHome ? 0 : nKey == kKeyEnd ? 1 : nKey == kKeyTab ? 2 : nKey == kKeyEscape ? 3 : -1;
    if (code >= 0) {
        DrawAll(pDC, false);
        CrvSelectByKey(Path().GetTypes(), Path().GetCount(), code, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
        DrawAll(pDC, false);
        Refresh();
        return 0;
    }
    if (isArrow(nKey) && m_pDrag) {
        FinishDrag(pDC);
        m_nudge = POINT{0, 0};
        m_bMoved = 0;
        return 1;
    }
    return 0;
}

int WCurveTracker::SelectInRect(ScaledDC* pDC, LONG x1, LONG y1, LONG x2, LONG y2)
{
    WPath& path = Path();
    const WorldRect rect = {std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
    DrawAll(pDC, false);
    m_nCurrent = CrvMarqueeSelect(&rect, path.GetPoints(), path.GetTypes(), path.GetCount());
    DrawAll(pDC, false);
    Refresh();
    return m_nCurrent >= 0;
}

int WCurveTracker::UpdateCommand(CCmdUI* pCmdUI)
{
    struct Enabling {
        UINT id;
        int bit;
    };
    static const Enabling kCommands[] = {
        {IdNodeAdd, CrvSummaryAnyButOpenStart}, {IdNodeDelete, CrvSummaryAny}, {IdNodeJoin, CrvSummaryJoin},
        {IdNodeBreak, CrvSummaryBreak}, {IdNodeAutoReduce, CrvSummarySeveral}, {IdNodeToLine, CrvSummaryCurve},
        {IdNodeToCurve, CrvSummaryLine}, {IdNodeCusp, CrvSummaryNotCusp}, {IdNodeSmooth, CrvSummarySmooth},
        {IdNodeSymmetrical, CrvSummarySymmetrical}, {IdNodeSeveralFirst, CrvSummarySeveralToo},
        {IdNodeSeveralSecond, CrvSummarySeveralToo}, {IdNodePair, CrvSummaryTwo}, {IdNodeElastic, CrvSummaryAlways},
    };
    for (const Enabling& e : kCommands) {
        if (e.id != pCmdUI->m_nID)
            continue;
        pCmdUI->Enable((m_nSummary & e.bit) != 0);
        if (e.id == IdNodeElastic)
            pCmdUI->SetCheck(trackerState().bElastic);
        return 1;
    }
    return 0;
}

int WCurveTracker::DoCommand(UINT nID)
{
    WPath& path = Path();
    if (nID < IdNodeAdd || nID > IdNodeElastic)
        return -1;
    if (m_bPending) {
        // A command on the clicked segment: break splits it there, the others select its end.
        if (nID == IdNodeBreak && path.SplitSegment(m_nPendingSegment, m_dPendingT) >= 0)
            CrvSelectOnly(path.GetTypes(), path.GetCount(), m_nPendingSegment);
        else if (nID == IdNodeToLine || nID == IdNodeToCurve || (nID >= IdNodeCusp && nID <= IdNodeSymmetrical))
            CrvSelectOnly(path.GetTypes(), path.GetCount(), m_nPendingSegment);
        if (nID != IdNodeAdd)
            m_bPending = 0;
    }
    int nResult = path.GetCount();
    switch (nID) {
    case IdNodeAdd:
        nResult = m_bPending ? path.SplitSegment(m_nPendingSegment, m_dPendingT) : path.SplitSelectedSegments();
        m_bPending = 0;
        break;
    case IdNodeDelete:
        nResult = path.DeleteSelectedNodes();
        break;
    case IdNodeJoin:
        nResult = path.JoinSelectedEnds();
        break;
    case IdNodeBreak:
        nResult = path.BreakAtSelectedNodes();
        break;
    case IdNodeAutoReduce:
        nResult = path.ReduceNodes(kReduceTolerance);
        break;
    case IdNodeToLine:
        nResult = path.SelectedToLines();
        break;
    case IdNodeToCurve:
        nResult = path.SelectedToCurves();
        break;
    case IdNodeCusp:
    case IdNodeSmooth:
    case IdNodeSymmetrical:
        nResult = path.SetSelectedContinuity(static_cast<int>(nID - IdNodeCusp));
        break;
    case IdNodeElastic:
        // A switch of the way nodes are dragged: the path stays as it is, nothing to commit.
        trackerState().bElastic = !trackerState().bElastic;
        return -1;
    case IdNodeSeveralFirst:
    case IdNodeSeveralSecond:
    case IdNodePair:
        break;
    }
    if (nResult >= 2) {
        CrvRefreshHandles(path.GetTypes(), path.GetCount());
        PathChanged();
    }
    return nResult;
}
