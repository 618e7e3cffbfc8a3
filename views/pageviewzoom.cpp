// The geometry of the page views: the world-to-window mapping at the view scale, the zoom and
// its clamps, the zoom commands, fit-page mode, and resizing that keeps the same world point
// in the centre of the window.
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "objects/rendercontext.h"
#include "platform/framework/devicecontext.h"
#include "views/pageview.h"
#include "views/showtool.h"

#include <algorithm>
#include <cmath>

void CPageView::screenDpi(int* pX, int* pY)
{
    HDC hdc = ::GetDC(nullptr);
    *pX = hdc ? ::GetDeviceCaps(hdc, LOGPIXELSX) : 96;
    *pY = hdc ? ::GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    if (hdc)
        ::ReleaseDC(nullptr, hdc);
}

void CPageView::PrepareRenderContext(CRenderContext* pContext, BOOL bPrinting)
{
    CShowView::PrepareRenderContext(pContext, bPrinting);
    if (!bPrinting && m_bPreview && GetSafeHwnd()) {
        RECT client;
        GetClientRect(&client);
        pContext->OffsetViewportOrg((client.right - m_totalDev.cx) / 2,
                                    (client.bottom - m_totalDev.cy) / 2);
    }
    int nDpiX = 96;
    int nDpiY = 96;
    screenDpi(&nDpiX, &nDpiY);
    pContext->SetMapMode(MM_ANISOTROPIC);
    pContext->SetViewportExt(nDpiX, nDpiY);
    if (bPrinting) {
        const SIZE page = GetPageSize();
        pContext->SetWindowExt(kActualSize, -kActualSize);
        pContext->OffsetWindowOrg(-page.cx / 2, page.cy / 2);
        return;
    }
    if (m_bPreview)
        m_nViewScale = m_nFitPageScale;
    pContext->SetWindowExt(m_nViewScale, -m_nViewScale);
    pContext->OffsetWindowOrg(-kDesktopHalf, kDesktopHalf);
}

void CPageView::ApplyZoom()
{
    int nDpiX = 96;
    int nDpiY = 96;
    screenDpi(&nDpiX, &nDpiY);
    RECT client{0, 0, 0, 0};
    if (GetSafeHwnd())
        GetClientRect(&client);
    const auto desktopPixels = [](int nDpi, LONG nScale) {
        return static_cast<LONG>(static_cast<unsigned long long>(nDpi) * kDesktopSize /
                                 static_cast<unsigned long long>(std::max<LONG>(nScale, 1)));
    };
    LONG sx = desktopPixels(nDpiX, m_nViewScale);
    LONG sy = desktopPixels(nDpiY, m_nViewScale);
    // The desktop is always a little larger than the window.
    if (client.right >= sx || client.bottom >= sy) {
        m_nViewScale = std::min(desktopPixels(nDpiX, client.right + 1),
                                desktopPixels(nDpiY, client.bottom + 1));
        sx = desktopPixels(nDpiX, m_nViewScale);
        sy = desktopPixels(nDpiY, m_nViewScale);
    }
    // The scroll range never exceeds the largest zoom.
    if (sx > kMaxScroll || sy > kMaxScroll) {
        m_nViewScale = desktopPixels(nDpiX, kMaxScroll);
        sx = desktopPixels(nDpiX, m_nViewScale);
        sy = desktopPixels(nDpiY, m_nViewScale);
    }
    SetScrollSizes(MM_TEXT, SIZE{sx, sy});
    if (m_bPreview && GetSafeHwnd()) {
        ::ShowScrollBar(GetSafeHwnd(), SB_BOTH, FALSE);
    }
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

WorldRect CPageView::clientWorldRect()
{
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    DPtoLPRect(&client);
    return WorldRect{client.left, client.top, client.right, client.bottom};
}

POINT CPageView::worldCentre(int cx, int cy)
{
    POINT centre{cx / 2, cy / 2};
    DPtoLP(&centre);
    return centre;
}

void CPageView::centreOn(POINT world)
{
    int nDpiX = 96;
    int nDpiY = 96;
    screenDpi(&nDpiX, &nDpiY);
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    // The device position of the point with the scroll position at the origin.
    const double x = (static_cast<double>(world.x) + kDesktopHalf) * nDpiX / m_nViewScale;
    const double y = (kDesktopHalf - static_cast<double>(world.y)) * nDpiY / m_nViewScale;
    POINT position{static_cast<LONG>(x) - client.right / 2, static_cast<LONG>(y) - client.bottom / 2};
    position.x = std::clamp<LONG>(position.x, 0, std::max<LONG>(0, m_totalDev.cx - client.right));
    position.y = std::clamp<LONG>(position.y, 0, std::max<LONG>(0, m_totalDev.cy - client.bottom));
    ScrollToPosition(position);
}

BOOL CPageView::ZoomToRect(const RECT* pDeviceRect)
{
    RECT client;
    GetClientRect(&client);
    if (client.right <= 0 || client.bottom <= 0)
        return FALSE;
    RECT device = *pDeviceRect;
    // A click zooms in by two around the clicked point.
    if (std::abs(device.right - device.left) <= 2 && std::abs(device.bottom - device.top) <= 2)
        ::InflateRect(&device, std::abs(client.right / 4), std::abs(client.bottom / 4));
    RECT world = device;
    DPtoLPRect(&world);
    m_visible = WorldRect{world.left, world.top, world.right, world.bottom};
    const double ratio =
        std::max(std::abs(device.right - device.left) / static_cast<double>(client.right),
                 std::abs(device.bottom - device.top) / static_cast<double>(client.bottom));
    return zoomTo(static_cast<LONG>(m_nViewScale * ratio), centreOf(m_visible));
}

BOOL CPageView::zoomTo(LONG nScale, POINT centre)
{
    int nDpiX = 96;
    int nDpiY = 96;
    screenDpi(&nDpiX, &nDpiY);
    // A world unit may never become larger than a pixel.
    if (nScale <= nDpiX || nScale <= nDpiY)
        return FALSE;
    m_nViewScale = nScale;
    ApplyZoom();
    centreOn(centre);
    Invalidate(TRUE);
    UpdateRulerScale();
    return TRUE;
}

LONG CPageView::fitScale(const WorldRect& world, int cx, int cy)
{
    int nDpiX = 96;
    int nDpiY = 96;
    screenDpi(&nDpiX, &nDpiY);
    const double width = std::abs(world.right - world.left);
    const double height = std::abs(world.top - world.bottom);
    if (width / height >= static_cast<double>(cx) / cy)
        return static_cast<LONG>(width / (static_cast<double>(cx) / nDpiX));
    return static_cast<LONG>(height / (static_cast<double>(cy) / nDpiY));
}

POINT CPageView::centreOf(const WorldRect& world)
{
    return POINT{(world.left + world.right) / 2, (world.top + world.bottom) / 2};
}

void CPageView::SetFitPage(BOOL bOn)
{
    m_bPreview = bOn;
    if (bOn) {
        SIZE page = GetPageSize();
        page.cx += 508000;
        page.cy += 508000;
        int nDpiX = 96;
        int nDpiY = 96;
        screenDpi(&nDpiX, &nDpiY);
        const LONG nMeasure = 2286000;
        const double cx = static_cast<double>(page.cx) * nDpiX / nMeasure;
        const double cy = static_cast<double>(page.cy) * nDpiY / nMeasure;
        RECT client{0, 0, 1, 1};
        if (GetSafeHwnd())
            GetClientRect(&client);
        const double ratio = std::max(cy / std::max<LONG>(client.bottom, 1),
                                      cx / std::max<LONG>(client.right, 1));
        m_nFitPageScale = static_cast<LONG>(nMeasure * ratio);
        if (GetSafeHwnd())
            ::ShowScrollBar(GetSafeHwnd(), SB_BOTH, FALSE);
    }
    m_nViewScale = m_nFitPageScale;
}

void CPageView::OnSize(UINT nType, int cx, int cy)
{
    CShowView::OnSize(nType, cx, cy);
    if (cx == 0 || cy == 0)
        return;
    if (m_visible.left != m_visible.right && m_visible.top != m_visible.bottom &&
        !m_bPreview) {
        const bool bKnown = m_nLastClientWidth != 0 && m_nLastClientHeight != 0;
        const POINT centre = bKnown ? worldCentre(m_nLastClientWidth, m_nLastClientHeight)
                                    : POINT{0, 0};
        m_nViewScale = fitScale(m_visible, cx, cy);
        ApplyZoom();
        // The first size a window gets shows the middle of what was asked for before it.
        centreOn(bKnown ? centre : centreOf(m_visible));
    }
    UpdateRulerScale();
    // The scroll view shows its bars again for the desktop; fit-page mode has none.
    if (m_bPreview)
        ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
    m_nLastClientWidth = cx;
    m_nLastClientHeight = cy;
    UpdateActiveItemRects();
}

// ---------------------------------------------------------------------------------------------
// Zoom commands

void CPageView::OnZoomTool()
{
    CreateTool(this, ToolZoom, 0);
}

void CPageView::OnZoomOut()
{
    RECT client;
    GetClientRect(&client);
    const POINT centre = worldCentre(client.right, client.bottom);
    m_nViewScale = static_cast<LONG>(m_nViewScale * 1.5);
    ApplyZoom();
    centreOn(centre);
    Invalidate(TRUE);
    m_visible = clientWorldRect();
    UpdateRulerScale();
    CreateTool(this, ToolPageSelect, 1);
}

void CPageView::OnZoomActualSize()
{
    if (m_nViewScale == kActualSize)
        return;
    RECT client;
    GetClientRect(&client);
    const POINT centre = worldCentre(client.right, client.bottom);
    m_nViewScale = kActualSize;
    ApplyZoom();
    centreOn(centre);
    Invalidate(TRUE);
    UpdateRulerScale();
    m_visible = clientWorldRect();
}

void CPageView::OnZoomToPage()
{
    const SIZE page = GetPageSize();
    const LONG w = page.cx + page.cx / 5;
    const LONG h = page.cy + page.cy / 5;
    // The page's own rectangle is kept and fitted, not one rounded to whole pixels at the zoom
    // of the moment: zoom to page then gives the scale and the scroll position of the first
    // paint (which a resize fits the same way) whatever the zoom it starts from.
    m_visible = WorldRect{-w / 2, h / 2, w / 2, -h / 2};
    RECT client;
    GetClientRect(&client);
    // A window without a size yet fits the page when it gets one.
    if (client.right > 0 && client.bottom > 0)
        zoomTo(fitScale(m_visible, client.right, client.bottom), centreOf(m_visible));
}

void CPageView::OnZoomToSelection()
{
    CFrameSelection* pSelection = GetSelection();
    if (pSelection && pSelection->GetChildCount() > 0) {
        WorldRect rect;
        pSelection->GetRectAtTime(&rect, GetCurrentTime());
        RECT device{rect.left, rect.top, rect.right, rect.bottom};
        LPtoDPRect(&device);
        ::InflateRect(&device, 10, 10);
        ZoomToRect(&device);
    }
    CreateTool(this, ToolPageSelect, 1);
}

void CPageView::OnUpdateZoomToSelection(CCmdUI* pCmdUI)
{
    CFrameSelection* pSelection = GetSelection();
    pCmdUI->Enable(pSelection && pSelection->GetChildCount() > 0);
}

void CPageView::OnZoomToAll()
{
    CPageFrame* pPage = GetActivePage();
    if (pPage && pPage->GetChildCount() > 0) {
        WorldRect rect;
        pPage->GetRectAtTime(&rect, GetCurrentTime());
        RECT device{rect.left, rect.top, rect.right, rect.bottom};
        LPtoDPRect(&device);
        ::InflateRect(&device, 10, 10);
        ZoomToRect(&device);
    }
    CreateTool(this, ToolPageSelect, 1);
}

void CPageView::OnUpdateZoomToAll(CCmdUI* pCmdUI)
{
    CPageFrame* pPage = GetActivePage();
    pCmdUI->Enable(pPage && pPage->GetChildCount() > 0);
}
