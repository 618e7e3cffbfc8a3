#include "tools/editor/rotatetracker.h"

#include "document/matrix.h"
#include "platform/framework/devicecontext.h"
#include "platform/gdi/dcscope.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/recttrackers.h"

#include <cmath>

namespace {

// Tenths of a degree per radian.
constexpr double kTenthsPerRadian = 572.9577951308232;
constexpr int kAngleSnap = 150;
constexpr int kMarkerSize = 15;
// Destination exclusive-or (pattern and source): the brush's colour where the marker is white.
constexpr DWORD kRopXorColourWhereSource = 0x006A01E9;

bool isHorizontalSkew(int nHandle)
{
    return nHandle == 2 || nHandle == 6;
}

bool isVerticalSkew(int nHandle)
{
    return nHandle == 4 || nHandle == 8;
}

// The turn or skew of a handle by an angle about a point.
void turnAbout(WAffineMatrix* pMatrix, int nHandle, int nAngle, POINT pivot)
{
    pMatrix->SetIdentity();
    if (isHorizontalSkew(nHandle))
        pMatrix->SkewAbout(nAngle, 0, pivot.x, pivot.y);
    else if (isVerticalSkew(nHandle))
        pMatrix->SkewAbout(0, nAngle, pivot.x, pivot.y);
    else
        pMatrix->RotateAbout(nAngle, pivot.x, pivot.y);
}

} // namespace

void XorHandleMarker(HDC hdc, HBITMAP hMarker, int x, int y)
{
    const int half = kMarkerSize / 2;
    HBRUSH hColour = ::CreateSolidBrush(kHandleXorColour);
    {
        DcSelect brush(hdc, hColour);
        HDC memory = hMarker ? ::CreateCompatibleDC(hdc) : nullptr;
        if (memory) {
            {
                DcSelect bitmap(memory, hMarker);
                ::BitBlt(hdc, x - half, y - half, kMarkerSize, kMarkerSize, memory, 0, 0, kRopXorColourWhereSource);
            }
            ::DeleteDC(memory);
        } else {
            // FIXME: the handle bitmaps are not in the resource library yet; a square stands in.
            ::PatBlt(hdc, x - 4, y - 4, 9, 9, PATINVERT);
        }
    }
    ::DeleteObject(hColour);
}

// ---------------------------------------------------------------------------------------------
// WRotateTracker

WRotateTracker::WRotateTracker(CMatrix* pMatrix, RECT* pBounds, int nHandle, POINT centre)
    : m_pBounds(pBounds), m_pMatrix(pMatrix), m_nHandle(nHandle)
{
    // Skews keep the edge across from the handle in place.
    const RECT& b = *pBounds;
    switch (nHandle) {
    case 2: m_pivot = HandlePoint(b, 6, 0); break;
    case 4: m_pivot = HandlePoint(b, 8, 0); break;
    case 6: m_pivot = HandlePoint(b, 2, 0); break;
    case 8: m_pivot = HandlePoint(b, 4, 0); break;
    default: m_pivot = centre; break;
    }
    const UINT nCursor = isHorizontalSkew(nHandle) ? IDC_EDIT_SKEW_HORIZONTAL
                         : isVerticalSkew(nHandle) ? IDC_EDIT_SKEW_VERTICAL
                                                   : IDC_EDIT_ROTATE_CORNER;
    SetCursorId(nCursor, nullptr);
}

int WRotateTracker::AngleTo(POINT point) const
{
    if (point.x == m_devicePivot.x && point.y == m_devicePivot.y)
        return 0;
    return static_cast<int>(std::atan2(static_cast<double>(point.y - m_devicePivot.y),
                                       static_cast<double>(point.x - m_devicePivot.x))
                            * kTenthsPerRadian);
}

int WRotateTracker::ConstrainDifference(int nDifference, UINT nFlags)
{
    if (nFlags & MK_CONTROL)
        return ((kAngleSnap / 2 + nDifference) / kAngleSnap) * kAngleSnap;
    return nDifference;
}

double WRotateTracker::ShownAngle(int nDifference)
{
    return (nDifference > 1800 ? nDifference - 3600 : nDifference) * 0.1;
}

void WRotateTracker::drawOutline(WEditHost* pHost)
{
    WAffineMatrix matrix;
    turnAbout(&matrix, m_nHandle, m_nDifference, m_devicePivot);
    POINT corners[5] = {{m_outline.left, m_outline.top},
                        {m_outline.right, m_outline.top},
                        {m_outline.right, m_outline.bottom},
                        {m_outline.left, m_outline.bottom},
                        {m_outline.left, m_outline.top}};
    matrix.TransformPoints(corners, 5);
    XorDottedOutline(pHost, corners, 5);
}

int WRotateTracker::OnDragStart(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    m_bDragging = 1;
    m_outline = *m_pBounds;
    pHost->WorldToDeviceRect(&m_outline);
    NormaliseRect(&m_outline);
    m_devicePivot = m_pivot;
    pHost->WorldToDevicePoint(&m_devicePivot);
    m_nStartAngle = AngleTo(*pPoint);
    m_nCurrentAngle = m_nStartAngle;
    m_nDifference = 0;
    drawOutline(pHost);
    return 1;
}

int WRotateTracker::OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    if (m_bDragging) {
        drawOutline(pHost);
        m_nCurrentAngle = AngleTo(*pPoint);
        m_nDifference = ConstrainDifference(m_nCurrentAngle - m_nStartAngle, nFlags);
        drawOutline(pHost);
        ShowPrompt(pHost, IDS_EDIT_PROMPT_ANGLE, ShownAngle(m_nDifference));
    }
    return m_bDragging;
}

int WRotateTracker::OnDragEnd(WEditHost* pHost, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    int nResult = 0;
    if (m_bDragging) {
        drawOutline(pHost);
        // World coordinates have y up, so the turn changes its sign.
        turnAbout(&m_pMatrix->GetMatrix(), m_nHandle, -m_nDifference, m_pivot);
        nResult = 1;
    }
    if (WEditToolManager* pManager = m_pManager)
        pManager->Pop(pHost, nResult);
    return nResult;
}

void WRotateTracker::EraseDrag(WEditHost* pHost)
{
    if (m_bDragging)
        drawOutline(pHost);
}

// ---------------------------------------------------------------------------------------------
// WCenterTracker

WCenterTracker::WCenterTracker(HBITMAP hMarker, POINT* pCentre, POINT /*press*/)
    : m_hMarker(hMarker), m_pCentre(pCentre)
{
    SetCursorId(IDC_EDIT_CENTRE, nullptr);
}

namespace {

void invertCentreMarker(WEditHost* pHost, HBITMAP hMarker, POINT at)
{
    CDC* pDC = pHost->GetDeviceDC();
    if (!pDC)
        return;
    pDC->SetMapMode(MM_TEXT);
    XorHandleMarker(*pDC, hMarker, at.x, at.y);
    delete pDC;
}

} // namespace

int WCenterTracker::OnDragStart(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    m_bDragging = 1;
    // The centre jumps to the pointer whatever the grab point was.
    m_grab = POINT{0, 0};
    *m_pCentre = *pPoint;
    invertCentreMarker(pHost, m_hMarker, *m_pCentre);
    return 1;
}

int WCenterTracker::OnDrag(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    if (m_bDragging) {
        invertCentreMarker(pHost, m_hMarker, *m_pCentre);
        *m_pCentre = POINT{pPoint->x - m_grab.x, pPoint->y - m_grab.y};
        invertCentreMarker(pHost, m_hMarker, *m_pCentre);
    }
    return m_bDragging;
}

int WCenterTracker::OnDragEnd(WEditHost* pHost, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    const int nWasDragging = m_bDragging;
    if (m_bDragging)
        invertCentreMarker(pHost, m_hMarker, *m_pCentre);
    m_bDragging = 0;
    if (WEditToolManager* pManager = m_pManager)
        pManager->Pop(pHost, nWasDragging);
    return nWasDragging;
}

void WCenterTracker::EraseDrag(WEditHost* pHost)
{
    if (m_bDragging)
        invertCentreMarker(pHost, m_hMarker, *m_pCentre);
}
