#include "tools/patheditool.h"

#include "document/anim/animobject.h"
#include "document/anim/animtransactions.h"
#include "document/frame.h"
#include "document/frameselection.h"
#include "document/matrix.h"
#include "document/showdoc.h"
#include "document/transaction.h"
#include "foundation/worldrect.h"
#include "objects/drawenv.h"
#include "platform/framework/app.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "tools/rubberbandtool.h"
#include "views/showview.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CPathEditTool, CShowTool)

namespace {

bool keyDown(int vk)
{
    return (::GetKeyState(vk) & 0x8000) != 0;
}

// The corner the path's nodes are placed from.
POINT pathOrigin(CFrame* pFrame)
{
    WorldRect r{0, 0, 0, 0};
    pFrame->GetRect(&r, nullptr);
    return POINT{r.left, r.top};
}

std::vector<CFrame*> selectedFrames(CShowView* pView)
{
    std::vector<CFrame*> out;
    CFrameSelection* pSelection = pView ? pView->GetSelection() : nullptr;
    if (!pSelection)
        return out;
    for (int i = 0; i < pSelection->GetChildCount(); ++i)
        if (CFrame* pFrame = pSelection->GetChildAt(i))
            out.push_back(pFrame);
    return out;
}

std::vector<LONG> selectedNodes(const WAnimObject* pAnimation)
{
    std::vector<LONG> out;
    const LONG n = pAnimation->Orientation().GetKeyCount(WOrientation::TrackOffset);
    for (LONG i = 0; i < n; ++i)
        if (pAnimation->IsKeySelected(i))
            out.push_back(i);
    return out;
}

// The absolute time of an offset key.
WTime keyTimeOf(CFrame* pFrame, const WAnimObject* pAnimation, LONG nIndex)
{
    const WTime* pKey = pAnimation->Orientation().GetKeyTime(nIndex, WOrientation::TrackOffset);
    const WTime* pStart = pFrame->GetStartTime();
    const WTime key = pKey ? *pKey : WTime();
    return pStart ? WTimeAdd(key, *pStart) : key;
}

// A world rectangle of a single point (y up).
WorldRect pointRect(POINT p)
{
    return WorldRect{p.x, p.y, p.x, p.y};
}

CString stepName(LONG nName)
{
    CString strName;
    AfxLoadString(UINT(nName), strName);
    return strName;
}

// Records the performed transactions as one named step; nothing for an empty list.
void recordStep(CShowView* pView, CTransactionList& list, LONG nName)
{
    if (list.GetCount() == 0)
        return;
    CShowDoc* pDoc = pView->GetDocument();
    auto* pComposite = new CCompositeTransaction(pView->GetSelection(), pDoc, list);
    pComposite->SetDone();
    pComposite->SetName(stepName(nName));
    pDoc->BeginUndoStep(nName);
    pDoc->AddTransaction(pComposite);
}

void showCursor(UINT nId, LPCTSTR fallback)
{
    HCURSOR hCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nId));
    ::SetCursor(hCursor ? hCursor : ::LoadCursor(nullptr, fallback));
}

} // namespace

CPathEditTool::~CPathEditTool()
{
    clearEditedFrames();
}

void CPathEditTool::clearEditedFrames()
{
    for (CFrame* pFrame : m_edited)
        if (WAnimObject* pAnimation = pFrame->GetAnimObject())
            pAnimation->ClearKeySelection();
    m_edited.clear();
}

std::vector<CFrame*> CPathEditTool::liveEditedFrames(CShowView* pView) const
{
    const std::vector<CFrame*> selection = selectedFrames(pView);
    std::vector<CFrame*> out;
    for (CFrame* pFrame : m_edited)
        if (std::find(selection.begin(), selection.end(), pFrame) != selection.end() &&
            pFrame->GetAnimObject())
            out.push_back(pFrame);
    return out;
}

void CPathEditTool::invalidatePath(CShowView* pView, CFrame* pFrame)
{
    WAnimObject* pAnimation = pFrame->GetAnimObject();
    if (!pAnimation || !pView->GetSafeHwnd())
        return;
    CDrawEnv env(pView);
    pAnimation->InvalidateAt(&env, 1, pathOrigin(pFrame), pView->GetCurrentTime());
}

void CPathEditTool::Activate(CShowView* pView)
{
    CShowTool::Activate(pView);
    const std::vector<CFrame*> selection = selectedFrames(pView);
    if (selection.size() == 1 && !selection.front()->GetAnimObject()) {
        m_nMode = DrawPath;
        showCursor(CursorDraw, IDC_CROSS);
    }
}

int CPathEditTool::OnSetCursor(CShowView* /*pView*/)
{
    if (m_nMode == DrawPath)
        showCursor(CursorDraw, IDC_CROSS);
    else
        showCursor(CursorEdit, IDC_ARROW);
    return 1;
}

int CPathEditTool::OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (!CShowTool::OnLButtonDown(pView, nFlags, pPoint))
        return 0;
    if (m_nMode == DrawPath) {
        pressStroke(pView, m_pressPoint);
        return 1;
    }
    return pressNodes(pView);
}

int CPathEditTool::OnMouseMove(CShowView* pView, UINT /*nFlags*/, POINT* pPoint)
{
    if (!pView || !m_bButtonDown)
        return 1;
    POINT world = *pPoint;
    pView->DPtoLP(&world);
    if (m_nMode == PickNodes) {
        m_secondPoint = world;
        const RECT band{m_pressPoint.x, m_pressPoint.y, world.x, world.y};
        DrawFocusFeedback(&m_band, pView, &band, m_bBandShown);
        m_bBandShown = 1;
    } else if (m_nMode == DragNodes && !liveEditedFrames(pView).empty()) {
        const POINT wanted = dragOffset(world);
        moveSelectedNodes(pView, POINT{wanted.x - m_secondPoint.x, wanted.y - m_secondPoint.y});
        m_secondPoint = wanted;
    } else {
        m_nMode = DrawPath;
        if (!m_bStroke)
            pressStroke(pView, m_pressPoint);
        addStrokePoint(pView, world);
    }
    return 1;
}

int CPathEditTool::OnLButtonUp(CShowView* pView, UINT /*nFlags*/, POINT* pPoint)
{
    if (!pView)
        return 0;
    const int bWasDown = m_bButtonDown;
    m_bButtonDown = 0;
    int nResult = 0;
    if (bWasDown) {
        POINT world = *pPoint;
        pView->DPtoLP(&world);
        nResult = m_nMode == DrawPath ? finishStroke(pView, world) : releaseNodes(pView, world);
    }
    if (pView->GetSafeHwnd())
        ::InvalidateRect(pView->GetSafeHwnd(), nullptr, TRUE);
    ::ReleaseCapture();
    return nResult;
}

int CPathEditTool::OnKeyDown(CShowView* pView, UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (nChar == VK_ESCAPE)
        abandon(pView);
    else if ((nChar == VK_BACK || nChar == VK_DELETE) && !m_bButtonDown)
        removeSelectedNodes(pView);
    return 1;
}

int CPathEditTool::OnCaptureLost(CShowView* pView)
{
    if (!m_bButtonDown)
        return 0;
    abandon(pView);
    return 1;
}

void CPathEditTool::abandon(CShowView* pView)
{
    if (!m_bButtonDown || !pView)
        return;
    m_bButtonDown = 0;
    if (m_nMode == DragNodes)
        restoreOrientations(pView);
    m_secondPoint = POINT{0, 0};
    if (m_bBandShown)
        DrawFocusFeedback(&m_band, pView, nullptr, 1);
    m_bBandShown = 0;
    m_stroke.clear();
    m_bStroke = 0;
    if (pView->GetSafeHwnd())
        ::InvalidateRect(pView->GetSafeHwnd(), nullptr, TRUE);
    ::ReleaseCapture();
}

// ---------------------------------------------------------------------------------------------
// Nodes

BOOL CPathEditTool::hitNodes(CShowView* pView, CFrame** ppFrame, BOOL* pNew)
{
    const bool bCtrl = keyDown(VK_CONTROL), bShift = keyDown(VK_SHIFT);
    const WorldRect at = pointRect(m_pressPoint);
    const std::vector<CFrame*> frames = selectedFrames(pView);
    for (CFrame* pFrame : frames) {
        WAnimObject* pAnimation = pFrame->GetAnimObject();
        if (pAnimation && pAnimation->HitSelectedKey(pathOrigin(pFrame), at, 0, bCtrl)) {
            *ppFrame = pFrame;
            *pNew = FALSE;
            return TRUE;
        }
    }
    for (CFrame* pFrame : frames) {
        WAnimObject* pAnimation = pFrame->GetAnimObject();
        if (!pAnimation)
            continue;
        CDrawEnv env(pView); // sets the hit tolerance for the view's scale
        WorldRect r = at;
        if (!pAnimation->HitTestKeys(pathOrigin(pFrame), &r, CDrawEnv::GetHitTolerance(), 1,
                                     bCtrl || bShift))
            continue;
        if (bShift) {
            // Every node between two selected ones joins: a Shift-click selects a run.
            const std::vector<LONG> nodes = selectedNodes(pAnimation);
            const POINT origin = pathOrigin(pFrame);
            for (LONG i = nodes.front() + 1; i < nodes.back(); ++i) {
                if (pAnimation->IsKeySelected(i))
                    continue;
                const AnimPair v =
                    pAnimation->Orientation().GetKeyValue(i, WOrientation::TrackOffset);
                WorldRect node = pointRect(POINT{origin.x + v.x, origin.y + v.y});
                pAnimation->HitTestKeys(origin, &node, 1, 1, 1);
            }
        }
        *ppFrame = pFrame;
        *pNew = TRUE;
        return TRUE;
    }
    return FALSE;
}

int CPathEditTool::pressNodes(CShowView* pView)
{
    m_bButtonDown = 1;
    CFrame* pHit = nullptr;
    BOOL bNew = FALSE;
    if (hitNodes(pView, &pHit, &bNew)) {
        if (bNew && (m_edited.size() != 1 || m_edited.front() != pHit)) {
            for (CFrame* pFrame : m_edited)
                if (pFrame != pHit && pFrame->GetAnimObject())
                    pFrame->GetAnimObject()->ClearKeySelection();
            m_edited.assign(1, pHit);
        }
        m_nMode = DragNodes;
        m_secondPoint = POINT{0, 0};
        keepOrientations(pView);
    } else {
        clearEditedFrames();
        m_nMode = PickNodes;
        m_secondPoint = m_pressPoint;
        m_bBandShown = 0;
    }
    return 1;
}

POINT CPathEditTool::dragOffset(POINT world) const
{
    return POINT{world.x - m_pressPoint.x, world.y - m_pressPoint.y};
}

void CPathEditTool::keepOrientations(CShowView* pView)
{
    m_pressed.clear();
    for (CFrame* pFrame : liveEditedFrames(pView))
        m_pressed.emplace_back(pFrame->GetAnimObject()->Orientation());
}

void CPathEditTool::restoreOrientations(CShowView* pView)
{
    const std::vector<CFrame*> frames = liveEditedFrames(pView);
    if (frames.size() == m_pressed.size()) {
        for (size_t i = 0; i < frames.size(); ++i) {
            invalidatePath(pView, frames[i]);
            frames[i]->GetAnimObject()->SetOrientation(m_pressed[i]);
            frames[i]->NotifyChanged();
            invalidatePath(pView, frames[i]);
        }
    }
    m_pressed.clear();
}

void CPathEditTool::moveSelectedNodes(CShowView* pView, POINT delta)
{
    if (delta.x == 0 && delta.y == 0)
        return;
    for (CFrame* pFrame : liveEditedFrames(pView)) {
        WAnimObject* pAnimation = pFrame->GetAnimObject();
        const std::vector<LONG> nodes = selectedNodes(pAnimation);
        if (nodes.empty())
            continue;
        invalidatePath(pView, pFrame);
        for (LONG i : nodes) {
            AnimPair v = pAnimation->Orientation().GetKeyValue(i, WOrientation::TrackOffset);
            v.x += delta.x;
            v.y += delta.y;
            pAnimation->SetOffsetKey(v, keyTimeOf(pFrame, pAnimation, i));
        }
        pFrame->NotifyChanged();
        invalidatePath(pView, pFrame);
    }
}

int CPathEditTool::releaseNodes(CShowView* pView, POINT world)
{
    if (m_nMode == PickNodes) {
        m_secondPoint = world;
        if (m_bBandShown)
            DrawFocusFeedback(&m_band, pView, nullptr, 1);
        m_bBandShown = 0;
        WorldRect band{std::min(m_pressPoint.x, m_secondPoint.x),
                       std::max(m_pressPoint.y, m_secondPoint.y),
                       std::max(m_pressPoint.x, m_secondPoint.x),
                       std::min(m_pressPoint.y, m_secondPoint.y)};
        clearEditedFrames();
        for (CFrame* pFrame : selectedFrames(pView)) {
            WAnimObject* pAnimation = pFrame->GetAnimObject();
            if (!pAnimation)
                continue;
            CDrawEnv env(pView);
            WorldRect r = band;
            if (pAnimation->HitTestKeys(pathOrigin(pFrame), &r, CDrawEnv::GetHitTolerance(), 1,
                                        0))
                m_edited.push_back(pFrame);
        }
        return 1;
    }
    const std::vector<CFrame*> frames = liveEditedFrames(pView);
    if (m_nMode != DragNodes || frames.empty())
        return 1;
    // The direct moves are taken back and made again as key transactions, so that undo
    // knows them.
    restoreOrientations(pView);
    m_secondPoint = POINT{0, 0};
    const POINT offset = dragOffset(world);
    if (offset.x == 0 && offset.y == 0)
        return 1; // a click picks nodes and moves nothing
    CMatrix matrix;
    matrix.GetMatrix().Translate(offset.x, offset.y);
    CShowDoc* pDoc = pView->GetDocument();
    CTransactionList list;
    for (CFrame* pFrame : frames) {
        WAnimObject* pAnimation = pFrame->GetAnimObject();
        std::vector<WTime> times;
        for (LONG i : selectedNodes(pAnimation))
            times.push_back(keyTimeOf(pFrame, pAnimation, i));
        for (const WTime& time : times) {
            auto* pKey = new CTransformActorFrameTransaction(matrix, time, pFrame, pDoc);
            if (pKey->Do(pView))
                list.Append(pKey);
            else
                delete pKey;
        }
        invalidatePath(pView, pFrame);
    }
    recordStep(pView, list, UndoMotionPath);
    m_secondPoint = offset;
    return 1;
}

int CPathEditTool::removeSelectedNodes(CShowView* pView)
{
    if (!pView || !pView->GetDocument())
        return 0;
    CShowDoc* pDoc = pView->GetDocument();
    CTransactionList list;
    for (CFrame* pFrame : liveEditedFrames(pView))
        RemoveSelectedPathKeys(pFrame, pDoc, pView, list);
    const bool bRemoved = list.GetCount() != 0;
    recordStep(pView, list, UndoRemoveNodes);
    if (pView->GetSafeHwnd())
        ::InvalidateRect(pView->GetSafeHwnd(), nullptr, TRUE);
    return bRemoved ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing a path

void CPathEditTool::pressStroke(CShowView* /*pView*/, POINT world)
{
    m_bButtonDown = 1;
    m_pressPoint = world;
    showCursor(CursorDraw, IDC_CROSS);
    m_stroke.assign(1, world);
    m_bStroke = 1;
}

void CPathEditTool::addStrokePoint(CShowView* pView, POINT world)
{
    if (!m_bStroke)
        return;
    const POINT previous = m_stroke.back();
    m_stroke.push_back(world);
    if (!pView->GetSafeHwnd())
        return;
    POINT a = previous, b = world;
    pView->LPtoDP(&a);
    pView->LPtoDP(&b);
    DcWindow dc(pView->GetSafeHwnd());
    HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    {
        DcSelect pen(dc, hPen);
        ::MoveToEx(dc, a.x, a.y, nullptr);
        ::LineTo(dc, b.x, b.y);
    }
    ::DeleteObject(hPen);
}

int CPathEditTool::finishStroke(CShowView* pView, POINT world)
{
    showCursor(CursorEdit, IDC_ARROW);
    addStrokePoint(pView, world);
    const int nResult = createPathFromStroke(pView);
    m_stroke.clear();
    m_bStroke = 0;
    return nResult;
}

int CPathEditTool::createPathFromStroke(CShowView* pView)
{
    const std::vector<CFrame*> selection = selectedFrames(pView);
    if (m_stroke.size() < 2 || selection.empty())
        return 0;
    CFrame* pActor = selection.front();
    std::vector<POINT> points;
    for (POINT p : m_stroke)
        if (points.empty() || p.x != points.back().x || p.y != points.back().y)
            points.push_back(p);
    if (points.size() < 2)
        return 0;
    const WTime start = pActor->GetStartTime() ? *pActor->GetStartTime() : WTime();
    const WTime end = pActor->GetEndTime() ? *pActor->GetEndTime() : start;
    const LONG nStart = start.GetTotalFrames();
    const LONG nDuration = WTimeSubtract(end, start).GetTotalFrames();
    const POINT origin = pathOrigin(pActor);
    auto distance = [](POINT a, POINT b) {
        return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    };
    double total = 0;
    for (size_t i = 1; i < points.size(); ++i)
        total += distance(points[i - 1], points[i]);

    WOrientation orientation;
    auto setKeys = [&](const WTime& time, POINT p) {
        orientation.SetOffsetKey(time, AnimPair{p.x - origin.x, p.y - origin.y});
        if (AnimJointKeys)
        {
            WTime at = time;
            orientation.SetScaleKey(time, orientation.GetScaleAtTime(&at));
        }
    };
    setKeys(WTime(), points.front());
    // The running length divided at each node, so that the last node falls on the end exactly.
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        length += distance(points[i - 1], points[i]);
        const LONG nFrame = nStart + LONG(nDuration * (length / total));
        WTime keyTime;
        keyTime.SetFrames(nFrame - nStart);
        setKeys(keyTime, points[i]);
    }
    CShowDoc* pDoc = pView->GetDocument();
    auto* pSet = new COrientationTransaction(pActor, orientation, pDoc);
    if (!pSet->Do(pView)) {
        delete pSet;
        return 0;
    }
    pSet->SetName(stepName(CPathEditTool::UndoMotionPath));
    pDoc->BeginUndoStep(UndoMotionPath);
    pDoc->AddTransaction(pSet);
    return 1;
}
