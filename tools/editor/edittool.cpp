#include "tools/editor/edittool.h"
#include "tools/editor/edittoolmanager.h"

#include "foundation/geom.h"
#include "foundation/scaleddc.h"
#include "graphics/geoshape.h"
#include "graphics/path.h"
#include "platform/framework/app.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/cstring.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/wnd.h"
#include "platform/gdi/dcscope.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The dotted outlines of the trackers are blue.
constexpr COLORREF kTrackerBlue = 0xFF0000;

struct EditToolState {
    int nAngleStep = 15000000;
};

EditToolState& editToolState()
{
    static EditToolState s_state;
    return s_state;
}

// Inverts a polyline of device points on a new device DC of the host.
int invertDevicePolyline(WEditHost* pHost, const POINT* pPoints, int nCount)
{
    CDC* pDC = pHost->GetDeviceDC();
    if (!pDC)
        return 0;
    {
        DcSelect brush(*pDC, ::GetStockObject(HOLLOW_BRUSH));
        DcSelect pen(*pDC, ::GetStockObject(BLACK_PEN));
        DcRop2 rop(*pDC, R2_NOT);
        pDC->Polyline(pPoints, nCount);
    }
    delete pDC;
    return 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// WEditTool

int WEditTool::Activate(WEditHost* /*pHost*/)
{
    return 1;
}

int WEditTool::Deactivate(WEditHost* /*pHost*/)
{
    return 1;
}

void WEditTool::DrawFeedback(WEditHost* /*pHost*/, ScaledDC* /*pDC*/)
{
    m_bFeedbackShown = 1;
}

void WEditTool::ShowFeedback(WEditHost* pHost, int bOn)
{
    bOn = bOn ? 1 : 0;
    if (bOn == m_bFeedbackShown || !pHost)
        return;
    ScaledDC* pDC = pHost->GetScaledDC();
    DrawFeedback(pHost, pDC);
    pHost->ReleaseScaledDC(pDC);
    m_bFeedbackShown = bOn;
}

int WEditTool::OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    pHost->EndInPlaceActivation();
    pHost->SetCapture();
    m_nDownFlags = nFlags;
    m_downPoint = *pPoint;
    m_lastPoint = *pPoint;
    return 1;
}

int WEditTool::OnDoubleClick(WEditHost* /*pHost*/, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    return 1;
}

int WEditTool::OnButtonUp(WEditHost* /*pHost*/, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    ::ReleaseCapture();
    return 1;
}

int WEditTool::OnMouseMove(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    m_lastPoint = *pPoint;
    HCURSOR hCursor = nullptr;
    if (m_nCursorId == 0)
        hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    else
        hCursor = ::LoadCursor(m_hCursorModule ? m_hCursorModule : AfxGetResourceHandle(),
                               MAKEINTRESOURCE(m_nCursorId));
    // A cursor missing from the library leaves the one of the moment.
    if (hCursor)
        ::SetCursor(hCursor);
    if (m_nPromptId != 0) {
        CString prompt;
        if (AfxLoadString(m_nPromptId, prompt))
            pHost->SetPrompt(prompt);
    }
    return 1;
}

int WEditTool::OnPointerExtra(WEditHost* /*pHost*/, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    return 1;
}

int WEditTool::OnContextMenu(WEditHost* pHost, UINT /*nFlags*/, POINT* pPoint)
{
    CMenu* pMenu = LoadContextMenu();
    if (!pMenu)
        return 1;
    if (CMenu* pPopup = pMenu->GetSubMenu(0)) {
        POINT screen = *pPoint;
        pHost->ClientToScreenPoint(&screen);
        pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, pHost->GetFrameWindow());
    }
    pMenu->DestroyMenu();
    delete pMenu;
    return 1;
}

int WEditTool::IsGestureActive()
{
    return 1;
}

int WEditTool::OnSelectionChanged(WEditHost* /*pHost*/)
{
    return 1;
}

int WEditTool::OnKeyDown(WEditHost* /*pHost*/, UINT, UINT, UINT)
{
    return 0;
}

int WEditTool::OnKeyUp(WEditHost* /*pHost*/, UINT, UINT, UINT)
{
    return 0;
}

int WEditTool::OnChar(WEditHost* /*pHost*/, UINT, UINT, UINT)
{
    return 0;
}

int WEditTool::OnUpdateCommand(CCmdUI* /*pCmdUI*/)
{
    return 0;
}

int WEditTool::OnCommand(WEditHost* /*pHost*/, UINT /*nId*/)
{
    return 0;
}

int WEditTool::GetUndoText(CString* /*pText*/)
{
    return 0;
}

int WEditTool::GetRedoText(CString* /*pText*/)
{
    return 0;
}

int WEditTool::PushTracker(WEditHost* pHost, WEditTool* pTracker, EditCompletionProc pfnDone,
                           UINT nFlags, POINT* pPoint)
{
    WEditToolManager* pManager = m_pManager;
    if (!pManager) {
        delete pTracker;
        return 0;
    }
    pManager->Push(pHost, pTracker, pfnDone);
    return pManager->OnButtonDown(pHost, nFlags, pPoint);
}

CMenu* WEditTool::LoadContextMenu()
{
    auto* pMenu = new CMenu;
    if (!pMenu->LoadMenu(m_nContextMenuId)) {
        delete pMenu;
        return nullptr;
    }
    return pMenu;
}

// ---------------------------------------------------------------------------------------------
// Defaults of the sites

void WEditDocSite::AddNewText(WGeoShape* /*pGeometry*/) {}

void WEditDocSite::AddNewShape(WGeoShape* /*pGeometry*/) {}

void WEditDocSite::InsertAtCursor(RECT* /*pRect*/) {}

void WEditDocSite::InsertInRect(RECT* /*pRect*/) {}

WGraphicObject* WEditDocSite::FindObjectAt(LONG x, LONG y, LONG /*dx*/, LONG /*dy*/)
{
    return FindObjectAtPoint(x, y);
}

WGraphicObject* WEditDocSite::FindObjectAtPoint(LONG /*x*/, LONG /*y*/)
{
    return nullptr;
}

int WEditSelectionSite::HitTestSelection(LONG x, LONG y, LONG /*dx*/, LONG /*dy*/)
{
    return HitTestSelectionAtPoint(x, y, 0);
}

int WEditSelectionSite::SelectAt(LONG x, LONG y, LONG /*dx*/, LONG /*dy*/, int bExtend,
                                 int bToggle)
{
    return SelectAtPoint(x, y, bExtend, bToggle, 0);
}

// ---------------------------------------------------------------------------------------------
// Helpers

void StoreDrawnCurve(WEditHost* pHost, WGeoShape* pCurve, bool bReplace)
{
    if (!bReplace) {
        // The document site takes the geometry into its new object.
        if (WEditDocSite* pSite = pHost->GetDocSite())
            pSite->AddNewShape(pCurve);
        else
            delete pCurve;
        return;
    }
    // The selection site stores a copy.
    if (WEditSelectionSite* pSite = pHost->GetSelectionSite())
        pSite->SetSelectedGeometry(pCurve);
    delete pCurve;
}

int XorPathPolyline(WEditHost* pHost, WPath* pPath)
{
    if (!pPath || !pHost)
        return 1;
    ScaledDC* pDC = pHost->GetScaledDC();
    if (!pDC)
        return 1;
    {
        DcSelect brush(pDC->hdc, ::GetStockObject(HOLLOW_BRUSH));
        DcSelect pen(pDC->hdc, ::GetStockObject(BLACK_PEN));
        DcRop2 rop(pDC->hdc, R2_NOT);
        SdcPolyline(pDC, pPath->GetPoints(), pPath->GetCount());
    }
    pHost->ReleaseScaledDC(pDC);
    return 1;
}

int XorSegment(WEditHost* pHost, int x0, int y0, int x1, int y1)
{
    if (x0 == x1 && y0 == y1)
        return 0;
    const POINT points[2] = {{x0, y0}, {x1, y1}};
    return invertDevicePolyline(pHost, points, 2);
}

int XorPolyline(WEditHost* pHost, const POINT* pPoints, int nCount)
{
    if (!pPoints || nCount < 2)
        return 0;
    return invertDevicePolyline(pHost, pPoints, nCount);
}

SIZE WorldTolerance(WEditHost* pHost)
{
    RECT box{0, 0, 5, 5};
    pHost->DeviceToWorldRect(&box);
    return SIZE{std::abs(box.right - box.left), std::abs(box.bottom - box.top)};
}

int ConstrainAngle(UINT nFlags, POINT* pPoint, LONG ox, LONG oy)
{
    const int nStep = editToolState().nAngleStep;
    if (nStep == 0)
        return 0;
    if (nFlags & MK_CONTROL) {
        const LONG vx = pPoint->x - ox;
        const LONG vy = pPoint->y - oy;
        LONG e = std::abs(vx);
        if (e == 0)
            e = std::abs(vy);
        const Angle a = GeomVectorAngle(ox, oy, ox + e, oy, pPoint->x, pPoint->y);
        const int64_t n = (std::abs(static_cast<int64_t>(a)) + nStep / 2) / nStep;
        int64_t snapped = n * nStep;
        if (a <= 0)
            snapped = -snapped;
        const double r = std::hypot(static_cast<double>(vx), static_cast<double>(vy));
        const double radians = static_cast<double>(snapped) * 1e-6 * 0.017453292519943;
        pPoint->x = ox + static_cast<LONG>(r * std::cos(radians));
        pPoint->y = oy + static_cast<LONG>(r * std::sin(radians));
    }
    return static_cast<int>(nFlags & MK_CONTROL);
}

void XorDottedOutline(WEditHost* pHost, const POINT* pPoints, int nCount)
{
    CDC* pDC = pHost->GetDeviceDC();
    if (!pDC)
        return;
    {
        CPen pen(PS_DOT, 1, kTrackerBlue);
        DcSelect brush(*pDC, ::GetStockObject(HOLLOW_BRUSH));
        DcSelect selectPen(*pDC, pen.GetSafeHandle());
        DcRop2 rop(*pDC, R2_NOTXORPEN);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->Polygon(pPoints, nCount);
        pDC->SetBkMode(nOldMode);
    }
    delete pDC;
}

void XorMarkerSquares(ScaledDC* pDC, const std::vector<POINT>& points)
{
    DcSelect brush(pDC->hdc, ::GetStockObject(HOLLOW_BRUSH));
    DcSelect pen(pDC->hdc, ::GetStockObject(BLACK_PEN));
    DcRop2 rop(pDC->hdc, R2_NOT);
    for (const POINT& p : points)
        SdcRectangle(pDC, p.x - 2, p.y - 2, p.x + 2, p.y + 2);
}

void SetTextMapping(ScaledDC* pDC)
{
    if (!pDC)
        return;
    SdcSetMapMode(pDC, MM_TEXT);
    SdcSetWindowOrg(pDC, 0, 0, nullptr);
    SdcSetViewportOrg(pDC, 0, 0, nullptr);
    SdcSetWindowExt(pDC, 1, 1, nullptr);
    SdcSetViewportExt(pDC, 1, 1, nullptr);
}

SdcDeviceUnits::SdcDeviceUnits(ScaledDC* pDC) : m_pDC(pDC), m_nSaved(pDC ? SdcSaveDC(pDC) : 0)
{
    SetTextMapping(pDC);
}

SdcDeviceUnits::~SdcDeviceUnits()
{
    if (m_nSaved)
        SdcRestoreDC(m_pDC, -1);
}

int GetAngleStep()
{
    return editToolState().nAngleStep;
}

void SetAngleStep(int nStep)
{
    editToolState().nAngleStep = nStep;
}

void NormaliseRect(RECT* pRect)
{
    if (pRect->left > pRect->right)
        std::swap(pRect->left, pRect->right);
    if (pRect->top > pRect->bottom)
        std::swap(pRect->top, pRect->bottom);
}

void ShowPrompt(WEditHost* pHost, UINT nId, double a, double b)
{
    CString format;
    if (!AfxLoadString(nId, format))
        return;
    char text[256];
    // The formats are the resource library's own, each taking two doubles at most.
    std::snprintf(text, sizeof(text), static_cast<LPCSTR>(format), a, b);
    pHost->SetPrompt(text);
}
