#include "tools/editor/selecttool.h"

#include "foundation/scaleddc.h"
#include "platform/framework/app.h"
#include "platform/gdi/dcscope.h"
#include "platform/framework/devicecontext.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/recttrackers.h"
#include "tools/editor/rotatetracker.h"

#include <cstdlib>

namespace {

constexpr int kHandleCount = 9;
// Handles sit this far outside the selection's device bounds.
constexpr int kHandleMargin = 5;
// A handle's box reaches this far from its centre; presses are taken 5 pixels further out.
constexpr int kHandleHalf = 4;
constexpr int kHandleGrab = kHandleHalf + 5;

// The handle bitmaps, shared by every select tool while one exists.
struct HandleBitmaps {
    int nUsers = 0;
    HBITMAP bitmaps[kHandleCount] = {};
};

HandleBitmaps& handleBitmaps()
{
    static HandleBitmaps s_bitmaps;
    return s_bitmaps;
}

// The bitmap of each handle, as offsets from the first handle bitmap id.
constexpr UINT kHandleBitmapOffset[kHandleCount] = {2, 5, 3, 6, 1, 5, 0, 6, 4};

// Cursors of the handles (corners, top and bottom, sides, centre) in each mode.
constexpr UINT kRotateCursors[4] = {25602, 25604, 25603, 25611};
constexpr UINT kScaleCursors[4] = {25606, 25608, 25607, 0};

int cursorGroup(int nHandle)
{
    switch (nHandle) {
    case 1: case 3: case 5: case 7: return 0;
    case 2: case 6: return 1;
    case 4: case 8: return 2;
    default: return 3;
    }
}

} // namespace

WSelectTool::WSelectTool()
{
    SetContextMenuId(IDM_EDITTOOL_SELECT);
    HandleBitmaps& shared = handleBitmaps();
    if (shared.nUsers++ == 0) {
        for (int i = 0; i < kHandleCount; ++i)
            shared.bitmaps[i] = ::LoadBitmap(
                AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_HANDLE_FIRST + kHandleBitmapOffset[i]));
    }
}

WSelectTool::~WSelectTool()
{
    HandleBitmaps& shared = handleBitmaps();
    if (--shared.nUsers == 0) {
        for (HBITMAP& hBitmap : shared.bitmaps) {
            if (hBitmap)
                ::DeleteObject(hBitmap);
            hBitmap = nullptr;
        }
    }
}

void WSelectTool::Refresh(WEditHost* pHost)
{
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (!pSite || pSite->GetCount() == 0)
        return;
    // Rotate handles belong to selections that can turn: a selection that changed to a picture
    // or a text while they were shown gets the scale handles, and no centre to turn about.
    if (m_nHandleMode == HandlesRotate && !pSite->CanToggleRotateMode())
        m_nHandleMode = HandlesScale;
    pSite->GetBounds(&m_bounds);
    m_boundsOnScreen = m_bounds;
    pHost->WorldToDeviceRect(&m_boundsOnScreen);
    pSite->GetCenter(&m_centre);
    m_centreOnScreen = m_centre;
    pHost->WorldToDevicePoint(&m_centreOnScreen);
    m_markers.clear();
    if (pSite->GetMarkerPoints(&m_markers))
        for (POINT& p : m_markers)
            pHost->WorldToDevicePoint(&p);
}

POINT WSelectTool::HandlePosition(int nHandle) const
{
    if (nHandle == 9)
        return m_centreOnScreen;
    RECT r = m_boundsOnScreen;
    ::InflateRect(&r, kHandleMargin, kHandleMargin);
    const LONG c = r.left + (r.right - r.left) / 2;
    const LONG m = r.top + (r.bottom - r.top) / 2;
    switch (nHandle) {
    case 1: return POINT{r.left, r.top};
    case 2: return POINT{c, r.top};
    case 3: return POINT{r.right, r.top};
    case 4: return POINT{r.right, m};
    case 5: return POINT{r.right, r.bottom};
    case 6: return POINT{c, r.bottom};
    case 7: return POINT{r.left, r.bottom};
    default: return POINT{r.left, m};
    }
}

int WSelectTool::HandleAt(POINT point) const
{
    for (int h = 1; h <= handleCount(); ++h) {
        const POINT p = HandlePosition(h);
        const RECT box{p.x - kHandleGrab, p.y - kHandleGrab, p.x + kHandleGrab,
                       p.y + kHandleGrab};
        if (::PtInRect(&box, point))
            return h;
    }
    return 0;
}

int WSelectTool::Activate(WEditHost* pHost)
{
    m_nHandleMode = HandlesScale;
    ShowFeedback(pHost, 1);
    return 1;
}

int WSelectTool::Deactivate(WEditHost* pHost)
{
    ShowFeedback(pHost, 0);
    return 1;
}

void WSelectTool::DrawFeedback(WEditHost* pHost, ScaledDC* pDC)
{
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (pSite && pSite->GetCount() != 0) {
        Refresh(pHost);
        if (pDC) {
            SdcDeviceUnits deviceUnits(pDC);
            if (m_nHandleMode == HandlesScale) {
                // Exclusive-or with the handle colour rather than inversion, as the rotate
                // handles are drawn.
                HBRUSH hHandle = ::CreateSolidBrush(kHandleXorColour);
                {
                    DcSelect brush(pDC->hdc, hHandle);
                    DcSelect pen(pDC->hdc, ::GetStockObject(NULL_PEN));
                    DcRop2 rop(pDC->hdc, R2_XORPEN);
                    for (int h = 1; h <= 8; ++h) {
                        const POINT p = HandlePosition(h);
                        SdcRectangle(pDC, p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf,
                                     p.y + kHandleHalf);
                    }
                }
                ::DeleteObject(hHandle);
            } else {
                for (int h = 1; h <= kHandleCount; ++h) {
                    const POINT p = HandlePosition(h);
                    XorHandleMarker(pDC->hdc, handleBitmaps().bitmaps[h - 1], p.x, p.y);
                }
            }
            XorMarkerSquares(pDC, m_markers);
        }
        m_nPromptId = IDS_SELECT_PROMPT;
    } else {
        m_nPromptId = IDS_SELECT_PROMPT_EMPTY;
    }
    m_bFeedbackShown = 1;
}

void WSelectTool::drawCentreHandle(WEditHost* pHost)
{
    CDC* pDC = pHost->GetDeviceDC();
    if (!pDC)
        return;
    XorHandleMarker(pDC->GetSafeHdc(), handleBitmaps().bitmaps[8], m_centreOnScreen.x,
                       m_centreOnScreen.y);
    delete pDC;
}

int WSelectTool::OnMouseMove(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    WEditTool::OnMouseMove(pHost, nFlags, pPoint);
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (pSite && pSite->GetCount() != 0) {
        const int h = HandleAt(*pPoint);
        if (h != 0) {
            const UINT nCursor = (m_nHandleMode == HandlesRotate ? kRotateCursors
                                                                 : kScaleCursors)[cursorGroup(h)];
            if (HCURSOR hCursor = nCursor ? ::LoadCursor(AfxGetResourceHandle(),
                                                         MAKEINTRESOURCE(nCursor))
                                          : nullptr)
                ::SetCursor(hCursor);
        }
    }
    return 1;
}

void WSelectTool::prepare(WEditHost* pHost, int bCentreOnly)
{
    Refresh(pHost);
    if (bCentreOnly)
        drawCentreHandle(pHost);
    else
        ShowFeedback(pHost, 0);
    m_nModeAfterDrag = m_nHandleMode;
}

void WSelectTool::finish(WEditHost* pHost, int bCentreOnly, int nResult)
{
    if (nResult != WDragTool::TrackerCancelled)
        m_nHandleMode = m_nModeAfterDrag;
    Refresh(pHost);
    if (bCentreOnly)
        drawCentreHandle(pHost);
    else
        ShowFeedback(pHost, 1);
}

void WSelectTool::StartMove(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    prepare(pHost, 0);
    m_working = m_bounds;
    PushTracker(pHost, new WMoveTracker(&m_working), &WSelectTool::onMoveDone, nFlags, pPoint);
}

int WSelectTool::OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    WEditTool::OnButtonDown(pHost, nFlags, pPoint);
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (!pSite)
        return 0;
    POINT w = *pPoint;
    pHost->DeviceToWorldPoint(&w);
    const SIZE tolerance = WorldTolerance(pHost);
    int h = -1;
    if (pSite->GetCount() != 0) {
        Refresh(pHost);
        h = HandleAt(*pPoint);
    }
    if (h == 9) {
        prepare(pHost, 1);
        m_centreMoving = m_centreOnScreen;
        PushTracker(pHost, new WCenterTracker(handleBitmaps().bitmaps[8], &m_centreMoving, *pPoint),
                  &WSelectTool::onCentreDone, nFlags, pPoint);
        return 1;
    }
    if (h >= 1 && h <= 8) {
        prepare(pHost, 0);
        m_working = m_bounds;
        WEditTool* pTracker = nullptr;
        if (m_nHandleMode == HandlesScale)
            pTracker = new WScaleTracker(&m_transform, &m_working, h);
        else
            pTracker = new WRotateTracker(&m_transform, &m_working, h, m_centre);
        PushTracker(pHost, pTracker, &WSelectTool::onTransformDone, nFlags, pPoint);
        return 1;
    }
    if (!(nFlags & (MK_SHIFT | MK_CONTROL))
        && pSite->HitTestSelection(w.x, w.y, tolerance.cx, tolerance.cy)) {
        const int nMode = m_nHandleMode;
        StartMove(pHost, nFlags, pPoint);
        // A click that does not drag switches the handles, where the selection allows it.
        if (pSite->CanToggleRotateMode())
            m_nModeAfterDrag = nMode == HandlesScale ? HandlesRotate : HandlesScale;
        else
            m_nModeAfterDrag = HandlesScale;
        return 1;
    }
    ShowFeedback(pHost, 0);
    if (pSite->SelectAt(w.x, w.y, tolerance.cx, tolerance.cy, (nFlags & MK_SHIFT) != 0,
                        (nFlags & MK_CONTROL) != 0)) {
        Refresh(pHost);
        StartMove(pHost, nFlags, pPoint);
    } else {
        prepare(pHost, 0);
        PushTracker(pHost, new WCreateRectTracker(&m_working), &WSelectTool::onMarqueeDone, nFlags,
                  pPoint);
    }
    m_nModeAfterDrag = HandlesScale;
    return 1;
}

int WSelectTool::OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    return OnButtonDown(pHost, nFlags, pPoint);
}

int WSelectTool::OnKeyDown(WEditHost* pHost, UINT nKey, UINT /*nRepeat*/, UINT /*nFlags*/)
{
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (!pSite)
        return 0;
    if (nKey == VK_TAB) {
        ShowFeedback(pHost, 0);
        if (::GetKeyState(VK_SHIFT) < 0)
            pSite->SelectPrevious();
        else
            pSite->SelectNext();
        Refresh(pHost);
        ShowFeedback(pHost, 1);
        return 1;
    }
    POINT nudge{0, 0};
    switch (nKey) {
    case VK_LEFT: nudge.x = -m_nNudgeStep; break;
    case VK_UP: nudge.y = -m_nNudgeStep; break;
    case VK_RIGHT: nudge.x = m_nNudgeStep; break;
    case VK_DOWN: nudge.y = m_nNudgeStep; break;
    default: return 0;
    }
    POINT origin{0, 0};
    pHost->DeviceToWorldPoint(&origin);
    pHost->DeviceToWorldPoint(&nudge);
    ShowFeedback(pHost, 0);
    pSite->OffsetSelection(nudge.x - origin.x, nudge.y - origin.y);
    Refresh(pHost);
    ShowFeedback(pHost, 1);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Completion of the drags; each tells the tool below how its tracker ended.

void WSelectTool::onMoveDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* /*pGoOn*/)
{
    auto* pThis = static_cast<WSelectTool*>(pTool);
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (nResult == 1 && pSite) {
        pSite->OffsetSelection(pThis->m_working.left - pThis->m_bounds.left,
                               pThis->m_working.top - pThis->m_bounds.top);
        pThis->m_nModeAfterDrag = HandlesScale;
    }
    pThis->finish(pHost, 0, nResult);
}

void WSelectTool::onTransformDone(WEditHost* pHost, WEditTool* pTool, int nResult,
                                  int* /*pGoOn*/)
{
    auto* pThis = static_cast<WSelectTool*>(pTool);
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (nResult == 1 && pSite)
        pSite->TransformSelection(&pThis->m_transform);
    pThis->finish(pHost, 0, nResult);
}

void WSelectTool::onCentreDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* /*pGoOn*/)
{
    auto* pThis = static_cast<WSelectTool*>(pTool);
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (nResult == 1 && pSite) {
        POINT centre = pThis->m_centreMoving;
        pHost->DeviceToWorldPoint(&centre);
        pSite->SetCenter(centre.x, centre.y);
    }
    pThis->finish(pHost, 1, nResult);
}

void WSelectTool::onMarqueeDone(WEditHost* pHost, WEditTool* pTool, int nResult,
                                int* /*pGoOn*/)
{
    auto* pThis = static_cast<WSelectTool*>(pTool);
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (nResult == 1 && pSite)
        pSite->SelectInRect(&pThis->m_working, 0);
    pThis->finish(pHost, 0, nResult);
}
