#include "tools/editor/recttrackers.h"

#include "document/matrix.h"
#include "platform/framework/app.h"
#include "platform/framework/wnd.h"
#include "tools/editor/edittoolmanager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

LONG midpoint(LONG a, LONG b)
{
    return static_cast<LONG>((static_cast<int64_t>(a) + b) / 2);
}

// A factor's magnitude replaced by another's, keeping its own sign.
float withMagnitude(float factor, float magnitude)
{
    return factor < 0 ? -magnitude : magnitude;
}

} // namespace

POINT HandlePoint(const RECT& bounds, int nHandle, int bOpposite)
{
    // Handles 1..8 around the rectangle; the opposite of k is k + 4.
    if (bOpposite)
        nHandle = (nHandle + 3) % 8 + 1;
    const LONG cx = midpoint(bounds.left, bounds.right);
    const LONG cy = midpoint(bounds.top, bounds.bottom);
    switch (nHandle) {
    case 1: return POINT{bounds.left, bounds.top};
    case 2: return POINT{cx, bounds.top};
    case 3: return POINT{bounds.right, bounds.top};
    case 4: return POINT{bounds.right, cy};
    case 5: return POINT{bounds.right, bounds.bottom};
    case 6: return POINT{cx, bounds.bottom};
    case 7: return POINT{bounds.left, bounds.bottom};
    case 8: return POINT{bounds.left, cy};
    default: return POINT{cx, cy};
    }
}

// ---------------------------------------------------------------------------------------------
// WCreateRectTracker

WCreateRectTracker::WCreateRectTracker(RECT* pOutput) : WRectTracker(pOutput)
{
    SetCursorId(IDC_EDIT_CREATE, nullptr);
}

RECT WCreateRectTracker::StartRect(WEditHost* pHost, POINT* pPoint)
{
    POINT p = *pPoint;
    pHost->SnapDevicePoint(&p);
    return RECT{p.x, p.y, p.x, p.y};
}

RECT WCreateRectTracker::TrackRect(WEditHost* pHost, const RECT* /*pTracked*/, UINT nFlags,
                                   POINT* pPoint)
{
    const LONG bx = m_downPoint.x;
    const LONG by = m_downPoint.y;
    const LONG px = pPoint->x;
    const LONG py = pPoint->y;
    LONG w = std::abs(px - bx);
    LONG h = std::abs(py - by);
    RECT r{bx, by, px, py};
    const bool bShift = (nFlags & MK_SHIFT) != 0;
    const bool bCtrl = (nFlags & MK_CONTROL) != 0;
    if (bShift) {
        if (bCtrl)
            w = h = std::min(w, h);
        r = RECT{bx - w, by - h, bx + w, by + h};
    } else if (bCtrl) {
        if (w < h)
            r.bottom = py - by <= 0 ? by - w : by + w;
        else
            r.right = px - bx <= 0 ? bx - h : bx + h;
    }
    NormaliseRect(&r);
    pHost->SnapDeviceRect(&r);
    return r;
}

void WCreateRectTracker::OnRectChanged(WEditHost* pHost, RECT* pDevice)
{
    RECT world = *pDevice;
    pHost->DeviceToWorldRect(&world);
    ShowPrompt(pHost, IDS_EDIT_PROMPT_SIZE,
               std::abs(world.right - world.left) * kInchesPerWorldUnit,
               std::abs(world.bottom - world.top) * kInchesPerWorldUnit);
}

// ---------------------------------------------------------------------------------------------
// WMoveTracker

WMoveTracker::WMoveTracker(RECT* pBounds) : WRectTracker(pBounds)
{
    SetCursorId(IDC_EDIT_MOVE, nullptr);
}

int WMoveTracker::OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (m_bDragging && pHost->CanDragOut()) {
        POINT screen = *pPoint;
        pHost->ClientToScreenPoint(&screen);
        RECT client{0, 0, 0, 0};
        pHost->GetClientRect(&client);
        pHost->ClientToScreenRect(&client);
        bool bOutside = !::PtInRect(&client, screen);
        if (CWnd* pMain = AfxGetMainWnd()) {
            RECT main{0, 0, 0, 0};
            pMain->GetClientRect(&main);
            pMain->ClientToScreen(&main);
            bOutside = bOutside || !::PtInRect(&main, screen);
        }
        if (bOutside) {
            EraseDrag(pHost);
            m_bEnding = 1;
            RECT selection = m_tracked;
            pHost->ClientToScreenRect(&selection);
            pHost->DragOut(&selection, screen.x - selection.left, screen.y - selection.top, 0);
            if (WEditToolManager* pManager = m_pManager)
                pManager->Pop(pHost, TrackerCancelled);
            return 1;
        }
    }
    return WRectTracker::OnDrag(pHost, nFlags, pPoint);
}

RECT WMoveTracker::StartRect(WEditHost* pHost, POINT* /*pPoint*/)
{
    RECT device = *m_pOutput;
    pHost->WorldToDeviceRect(&device);
    return device;
}

RECT WMoveTracker::TrackRect(WEditHost* pHost, const RECT* /*pTracked*/, UINT nFlags,
                             POINT* pPoint)
{
    LONG dx = pPoint->x - m_downPoint.x;
    LONG dy = pPoint->y - m_downPoint.y;
    if (nFlags & MK_CONTROL) {
        if (std::abs(dy) > std::abs(dx))
            dx = 0;
        else
            dy = 0;
    }
    RECT r = m_start;
    ::OffsetRect(&r, dx, dy);
    POINT corner{r.left, r.top};
    pHost->SnapDevicePoint(&corner);
    ::OffsetRect(&r, corner.x - r.left, corner.y - r.top);
    return r;
}

void WMoveTracker::OnRectChanged(WEditHost* pHost, RECT* pDevice)
{
    RECT world = *pDevice;
    pHost->DeviceToWorldRect(&world);
    ShowPrompt(pHost, IDS_EDIT_PROMPT_MOVE, (world.left - m_pOutput->left) * kInchesPerWorldUnit,
               (world.top - m_pOutput->top) * kInchesPerWorldUnit);
}

// ---------------------------------------------------------------------------------------------
// WScaleTracker

WScaleTracker::WScaleTracker(CMatrix* pMatrix, RECT* pBounds, int nHandle)
    : WRectTracker(pBounds), m_pMatrix(pMatrix), m_nHandle(nHandle),
      m_bScaleVertically(nHandle != 4 && nHandle != 8),
      m_bScaleHorizontally(nHandle != 2 && nHandle != 6)
{
    m_pMatrix->GetMatrix().SetIdentity();
    const UINT nCursor = (nHandle == 2 || nHandle == 6)   ? IDC_EDIT_SCALE_VERTICAL
                         : (nHandle == 4 || nHandle == 8) ? IDC_EDIT_SCALE_HORIZONTAL
                                                          : IDC_EDIT_SCALE_CORNER;
    SetCursorId(nCursor, nullptr);
}

RECT WScaleTracker::StartRect(WEditHost* pHost, POINT* /*pPoint*/)
{
    RECT device = *m_pOutput;
    pHost->WorldToDeviceRect(&device);
    return device;
}

void WScaleTracker::ComputeFactors(POINT p, UINT nFlags, POINT* pAnchor)
{
    const RECT& bounds = *m_pOutput;
    const POINT a = (nFlags & MK_SHIFT) ? HandlePoint(bounds, 0, 0)
                                        : HandlePoint(bounds, m_nHandle, 1);
    const POINT h = HandlePoint(bounds, m_nHandle, 0);
    m_fVertical = 1.0f;
    m_fHorizontal = 1.0f;
    // A bounds of no extent on an axis cannot be scaled on it: its factor stays 1.
    if (m_bScaleVertically && h.y != a.y)
        m_fVertical = static_cast<float>(p.y - a.y) / static_cast<float>(h.y - a.y);
    if (m_bScaleHorizontally && h.x != a.x)
        m_fHorizontal = static_cast<float>(p.x - a.x) / static_cast<float>(h.x - a.x);
    if (m_bScaleVertically && m_bScaleHorizontally) {
        const float m = std::min(std::fabs(m_fVertical), std::fabs(m_fHorizontal));
        m_fVertical = withMagnitude(m_fVertical, m);
        m_fHorizontal = withMagnitude(m_fHorizontal, m);
    }
    *pAnchor = a;
}

RECT WScaleTracker::TrackRect(WEditHost* pHost, const RECT* /*pTracked*/, UINT nFlags,
                              POINT* pPoint)
{
    POINT p = *pPoint;
    pHost->DeviceToWorldPoint(&p);
    pHost->SnapWorldPoint(&p);
    POINT a{0, 0};
    ComputeFactors(p, nFlags, &a);
    WAffineMatrix& matrix = m_pMatrix->GetMatrix();
    matrix.SetIdentity();
    matrix.ScaleAbout(m_fHorizontal, m_fVertical, a.x, a.y);
    POINT corners[2] = {{m_pOutput->left, m_pOutput->top}, {m_pOutput->right, m_pOutput->bottom}};
    matrix.TransformPoints(corners, 2);
    RECT r{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    pHost->WorldToDeviceRect(&r);
    NormaliseRect(&r);
    return r;
}

void WScaleTracker::OnRectChanged(WEditHost* pHost, RECT* /*pDevice*/)
{
    if (m_nHandle == 4 || m_nHandle == 8)
        ShowPrompt(pHost, IDS_EDIT_PROMPT_SCALE_HORIZONTAL, m_fHorizontal * 100.0);
    else
        ShowPrompt(pHost, m_nHandle == 2 || m_nHandle == 6 ? IDS_EDIT_PROMPT_SCALE_VERTICAL
                                                           : IDS_EDIT_PROMPT_SCALE,
                   m_fVertical * 100.0);
}
