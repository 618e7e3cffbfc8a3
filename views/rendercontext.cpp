#include "objects/rendercontext.h"

#include "colour/palette.h"
#include "document/showshell.h"
#include "platform/framework/devicecontext.h"
#include "players/patterns/tiledraw.h"
#include "udx/udx.h"
#include "views/showview.h"

#include <algorithm>
#include <cstring>

ColorContext* CRenderContext::GetApplicationColorContext()
{
    CShowShell* pShell = ShowShell();
    return pShell ? pShell->GetColorContext() : nullptr;
}

void CRenderContext::attach(HDC hdc)
{
    m_pSdc = hdc ? SdcAttachDC(hdc) : nullptr;
}

void CRenderContext::realizePalette()
{
    if (ColorContext* pColours = GetApplicationColorContext(); pColours && m_pSdc)
        PalRealizePalette(pColours, m_pSdc->hdc);
}

void CRenderContext::InitFromDC(CDC* pDC)
{
    Release();
    if (!pDC || !pDC->GetSafeHdc())
        return;
    m_pDC = pDC;
    attach(pDC->GetSafeHdc());
    realizePalette();
}

void CRenderContext::InitForView(CShowView* pView, CDC* pDC)
{
    Release();
    m_pView = pView;
    if (!pDC && pView && pView->GetSafeHwnd()) {
        HDC hdc = ::GetDC(pView->GetSafeHwnd());
        if (hdc) {
            m_pDC = new CDC;
            m_pDC->Attach(hdc);
            m_bOwnsDevice = TRUE;
        }
    } else {
        m_pDC = pDC;
    }
    if (m_pDC)
        attach(m_pDC->GetSafeHdc());
    realizePalette();
    if (pView && m_pSdc)
        pView->PrepareRenderContext(this, FALSE);
}

int CRenderContext::CreateCompatible(const CRenderContext* pOther)
{
    Release();
    HDC hdc = ::CreateCompatibleDC(pOther ? pOther->GetDC() : nullptr);
    if (!hdc)
        return 0;
    m_pDC = new CDC;
    m_pDC->Attach(hdc);
    m_bOwnsDevice = TRUE;
    attach(hdc);
    return m_pSdc ? 1 : 0;
}

int CRenderContext::CreateMetaFile()
{
    Release();
    m_pSdc = SdcCreateMetaFile(nullptr);
    m_bMetafile = m_pSdc != nullptr;
    return m_bMetafile ? 1 : 0;
}

HMETAFILE CRenderContext::CloseMetaFile()
{
    if (!m_bMetafile || !m_pSdc)
        return nullptr;
    HDC hdc = SdcDetachDC(m_pSdc);
    m_pSdc = nullptr;
    m_bMetafile = FALSE;
    return ::CloseMetaFile(hdc);
}

int CRenderContext::Release()
{
    if (m_pSdc && m_bMetafile)
        SdcDeleteDC(m_pSdc);
    else if (m_pSdc)
        SdcDetachDC(m_pSdc);
    m_bMetafile = FALSE;
    m_pSdc = nullptr;
    if (m_bOwnsDevice && m_pDC) {
        if (m_pView && m_pView->GetSafeHwnd()) {
            ::ReleaseDC(m_pView->GetSafeHwnd(), m_pDC->Detach());
        }
        // A memory DC is deleted by its CDC.
        delete m_pDC;
    }
    m_pDC = nullptr;
    m_bOwnsDevice = FALSE;
    m_pView = nullptr;
    return 1;
}

WUdxHead* CRenderContext::OpenPipeline(ScaledDC* pSdc, int nDeviceType)
{
    ScaledDC* pTarget = pSdc ? pSdc : m_pSdc;
    if (!pTarget)
        return nullptr;
    // Colours of the pipeline go through the application's colour management, its palette
    // realised in the target's DC.
    ColorContext* pColours = GetApplicationColorContext();
    GduInitDrawContext(&m_client, pTarget, pColours);
    m_client.greekThreshold = 5;
    // PostScript texture fills show their texture, which the PostScript import library paints,
    // rather than the display's grey halftone.
    m_client.emulatePostScriptFills = 1;
    if (pColours)
        PalRealizePalette(pColours, pTarget->hdc);
    // The tiles of pattern and texture fills are drawn by the fill module.
    const UdxClientHooks hooks = {FillDrawPatternObject, nullptr, nullptr, nullptr, nullptr};
    static_assert(sizeof(hooks) == sizeof(m_client.hooks), "the client hook words are shared");
    std::memcpy(&m_client.hooks, &hooks, sizeof(hooks));
    return UdxOpen(nDeviceType, &m_client);
}

void CRenderContext::DPtoLP(POINT* pPoint) const
{
    if (m_pSdc && pPoint)
        SdcDPtoLP(m_pSdc, pPoint, pPoint, 1);
}

void CRenderContext::LPtoDP(POINT* pPoint) const
{
    if (m_pSdc && pPoint)
        SdcLPtoDP(m_pSdc, pPoint, pPoint, 1);
}

void CRenderContext::DPtoLPRect(RECT* pRect) const
{
    if (m_pSdc && pRect)
        SdcDPtoLP(m_pSdc, reinterpret_cast<POINT*>(pRect), reinterpret_cast<POINT*>(pRect), 2);
}

void CRenderContext::LPtoDPRect(RECT* pRect) const
{
    if (m_pSdc && pRect)
        SdcLPtoDP(m_pSdc, reinterpret_cast<POINT*>(pRect), reinterpret_cast<POINT*>(pRect), 2);
}

void CRenderContext::ExcludeFilledRect(const RECT& world)
{
    if (!m_pDC)
        return;
    RECT device = world;
    LPtoDPRect(&device);
    ::ExcludeClipRect(m_pDC->GetSafeHdc(), std::min(device.left, device.right), std::min(device.top, device.bottom),
                      std::max(device.left, device.right) - 1, std::max(device.top, device.bottom) - 1);
}

POINT CRenderContext::GetWindowOrg() const
{
    POINT pt{0, 0};
    if (m_pSdc)
        SdcGetWindowOrg(m_pSdc, &pt);
    return pt;
}

SIZE CRenderContext::GetWindowExt() const
{
    SIZE size{1, 1};
    if (m_pSdc)
        SdcGetWindowExt(m_pSdc, &size);
    return size;
}

POINT CRenderContext::GetViewportOrg() const
{
    POINT pt{0, 0};
    if (m_pSdc)
        SdcGetViewportOrg(m_pSdc, &pt);
    return pt;
}

SIZE CRenderContext::GetViewportExt() const
{
    SIZE size{1, 1};
    if (m_pSdc)
        SdcGetViewportExt(m_pSdc, &size);
    return size;
}

void CRenderContext::SetMapMode(int nMode)
{
    if (m_pSdc)
        SdcSetMapMode(m_pSdc, nMode);
}

POINT CRenderContext::SetWindowOrg(int x, int y)
{
    POINT old{0, 0};
    if (m_pSdc)
        SdcSetWindowOrg(m_pSdc, x, y, &old);
    return old;
}

POINT CRenderContext::OffsetWindowOrg(int dx, int dy)
{
    POINT old{0, 0};
    if (m_pSdc)
        SdcOffsetWindowOrg(m_pSdc, dx, dy, &old);
    return old;
}

SIZE CRenderContext::SetWindowExt(int cx, int cy)
{
    SIZE old{1, 1};
    if (m_pSdc)
        SdcSetWindowExt(m_pSdc, cx, cy, &old);
    return old;
}

POINT CRenderContext::SetViewportOrg(int x, int y)
{
    POINT old{0, 0};
    if (m_pSdc)
        SdcSetViewportOrg(m_pSdc, x, y, &old);
    return old;
}

POINT CRenderContext::OffsetViewportOrg(int dx, int dy)
{
    POINT old{0, 0};
    if (m_pSdc)
        SdcOffsetViewportOrg(m_pSdc, dx, dy, &old);
    return old;
}

SIZE CRenderContext::SetViewportExt(int cx, int cy)
{
    SIZE old{1, 1};
    if (m_pSdc)
        SdcSetViewportExt(m_pSdc, cx, cy, &old);
    return old;
}

POINT CRenderContext::SetBrushOrg(int x, int y)
{
    POINT old{0, 0};
    if (m_pSdc)
        SdcSetBrushOrg(m_pSdc, x, y, &old);
    return old;
}

BOOL CRenderContext::PatBlt(int x, int y, int cx, int cy, DWORD dwRop)
{
    return m_pSdc ? SdcPatBlt(m_pSdc, x, y, cx, cy, dwRop) : FALSE;
}

BOOL CRenderContext::BitBlt(int x, int y, int cx, int cy, const CRenderContext* pSource, int xSrc,
                            int ySrc, DWORD dwRop)
{
    if (!m_pSdc || !pSource || !pSource->m_pSdc)
        return FALSE;
    return SdcBitBlt(m_pSdc, x, y, cx, cy, pSource->m_pSdc, xSrc, ySrc, dwRop);
}

BOOL CRenderContext::StretchBlt(int x, int y, int cx, int cy, const CRenderContext* pSource,
                                int xSrc, int ySrc, int cxSrc, int cySrc, DWORD dwRop)
{
    if (!m_pSdc || !pSource || !pSource->m_pSdc)
        return FALSE;
    return SdcStretchBlt(m_pSdc, x, y, cx, cy, pSource->m_pSdc, xSrc, ySrc, cxSrc, cySrc, dwRop);
}

BOOL CRenderContext::Polyline(const POINT* pPoints, int nCount)
{
    return m_pSdc ? SdcPolyline(m_pSdc, pPoints, nCount) : FALSE;
}

BOOL CRenderContext::PolyPolygon(const POINT* pPoints, const INT* pCounts, int nPolygons)
{
    return m_pSdc ? SdcPolyPolygon(m_pSdc, pPoints, pCounts, nPolygons) : FALSE;
}

BOOL CRenderContext::RoundRect(const RECT* pRect, int nWidth, int nHeight)
{
    if (!m_pSdc || !pRect)
        return FALSE;
    return SdcRoundRect(m_pSdc, pRect->left, pRect->top, pRect->right, pRect->bottom, nWidth,
                        nHeight);
}

SIZE CRenderContext::GetTextExtent(LPCSTR lpszText, int nLength)
{
    SIZE size{0, 0};
    if (m_pSdc)
        SdcGetTextExtent(m_pSdc, lpszText, nLength, &size);
    return size;
}

int CRenderContext::SetPolyFillMode(int nMode)
{
    return m_pSdc ? ::SetPolyFillMode(m_pSdc->hdc, nMode) : 0;
}
