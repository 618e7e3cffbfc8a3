#include "views/rendercontext.h"

int CRenderContext::CreateCompatible(const CRenderContext* pOther)
{
    Release();
    m_pSdc = SdcCreateCompatibleDC(pOther ? pOther->m_pSdc : nullptr);
    return m_pSdc ? 1 : 0;
}

void CRenderContext::Release()
{
    if (m_pSdc)
        SdcDeleteDC(m_pSdc);
    m_pSdc = nullptr;
}

void CRenderContext::SetMapMode(int nMode)
{
    if (m_pSdc)
        SdcSetMapMode(m_pSdc, nMode);
}

void CRenderContext::SetWindowOrg(int x, int y)
{
    if (m_pSdc)
        SdcSetWindowOrg(m_pSdc, x, y, nullptr);
}

void CRenderContext::SetWindowExt(int cx, int cy)
{
    if (m_pSdc)
        SdcSetWindowExt(m_pSdc, cx, cy, nullptr);
}

void CRenderContext::SetViewportOrg(int x, int y)
{
    if (m_pSdc)
        SdcSetViewportOrg(m_pSdc, x, y, nullptr);
}

void CRenderContext::SetViewportExt(int cx, int cy)
{
    if (m_pSdc)
        SdcSetViewportExt(m_pSdc, cx, cy, nullptr);
}

BOOL CRenderContext::PatBlt(int x, int y, int cx, int cy, DWORD dwRop)
{
    return m_pSdc ? SdcPatBlt(m_pSdc, x, y, cx, cy, dwRop) : FALSE;
}

BOOL CRenderContext::StretchBlt(int x, int y, int cx, int cy, const CRenderContext* pSource,
                                int xSrc, int ySrc, int cxSrc, int cySrc, DWORD dwRop)
{
    if (!m_pSdc || !pSource || !pSource->m_pSdc)
        return FALSE;
    return SdcStretchBlt(m_pSdc, x, y, cx, cy, pSource->m_pSdc, xSrc, ySrc, cxSrc, cySrc, dwRop);
}
