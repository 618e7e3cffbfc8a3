#include "platform/framework/devicecontext.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/handlemap.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

using DcHandleMap = CHandleMap<CDC, HDC, &CDC::m_hDC>;

DcHandleMap& dcMap()
{
    thread_local DcHandleMap map;
    return map;
}

HWND windowOf(CWnd* pWnd) { return pWnd != nullptr ? pWnd->m_hWnd : nullptr; }

} // namespace

CDC::~CDC() { DeleteDC(); }

CDC* CDC::FromHandle(HDC hDC) { return dcMap().FromHandle(hDC); }
void CDC::DeleteTempMap() { dcMap().DeleteTemp(); }

BOOL CDC::Attach(HDC hDC)
{
    if (hDC == nullptr || m_hDC != nullptr)
        return FALSE;
    m_hDC = hDC;
    dcMap().SetPermanent(hDC, this);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    if (hDC != nullptr && dcMap().LookupPermanent(hDC) == this)
        dcMap().RemoveHandle(hDC);
    m_hDC = nullptr;
    return hDC;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    HDC hDC = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
    return hDC != nullptr && Attach(hDC);
}

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData)
{
    HDC hDC = ::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData);
    return hDC != nullptr && Attach(hDC);
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pPen->GetSafeHandle())));
}
CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pBrush->GetSafeHandle())));
}
CFont* CDC::SelectObject(CFont* pFont)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pFont->GetSafeHandle())));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(::SelectObject(m_hDC, pBitmap->GetSafeHandle())));
}
int CDC::SelectObject(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle())); }

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    HPALETTE hOld = ::SelectPalette(m_hDC, static_cast<HPALETTE>(pPalette->GetSafeHandle()), bForceBackground);
    return static_cast<CPalette*>(CGdiObject::FromHandle(hOld));
}

namespace {

// The calls that set a point or a size and report the old one.
CPoint setPoint(BOOL (*pfn)(HDC, int, int, LPPOINT), HDC hDC, int x, int y)
{
    POINT old{0, 0};
    pfn(hDC, x, y, &old);
    return old;
}

CSize setSize(BOOL (*pfn)(HDC, int, int, LPSIZE), HDC hDC, int cx, int cy)
{
    SIZE old{0, 0};
    pfn(hDC, cx, cy, &old);
    return old;
}

} // namespace

CPoint CDC::SetWindowOrg(int x, int y) { return setPoint(&::SetWindowOrgEx, m_hDC, x, y); }
CPoint CDC::SetViewportOrg(int x, int y) { return setPoint(&::SetViewportOrgEx, m_hDC, x, y); }
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) { return setPoint(&::OffsetViewportOrgEx, m_hDC, nWidth, nHeight); }
CSize CDC::SetWindowExt(int cx, int cy) { return setSize(&::SetWindowExtEx, m_hDC, cx, cy); }
CSize CDC::SetViewportExt(int cx, int cy) { return setSize(&::SetViewportExtEx, m_hDC, cx, cy); }

CPoint CDC::GetViewportOrg() const
{
    POINT org{0, 0};
    ::GetViewportOrgEx(m_hDC, &org);
    return org;
}

CPoint CDC::MoveTo(int x, int y) { return setPoint(&::MoveToEx, m_hDC, x, y); }

void CDC::FillSolidRect(const RECT* lpRect, COLORREF clr)
{
    COLORREF old = ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(const RECT* lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    const CRect r(lpRect);
    FillSolidRect(r.left, r.top, r.Width() - 1, 1, clrTopLeft);
    FillSolidRect(r.left, r.top, 1, r.Height() - 1, clrTopLeft);
    FillSolidRect(r.right - 1, r.top, 1, r.Height(), clrBottomRight);
    FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, clrBottomRight);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                        nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size);
    return size;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(windowOf(pWnd))
{
    if (!Attach(::BeginPaint(m_hWnd, &m_ps)))
        AfxThrowMemoryException();
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(windowOf(pWnd))
{
    if (!Attach(::GetDC(m_hWnd)))
        AfxThrowMemoryException();
}

CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(windowOf(pWnd))
{
    if (!Attach(::GetWindowDC(m_hWnd)))
        AfxThrowMemoryException();
}

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }

// ---------------------------------------------------------------------------------------------
// Drag outlines

namespace {

// The frame of a rectangle, `size` thick, as a region (empty for a zero thickness).
void frameRegion(CRgn& rgn, const RECT* lpRect, SIZE size)
{
    rgn.CreateRectRgn(0, 0, 0, 0);
    if (lpRect == nullptr || size.cx <= 0 || size.cy <= 0)
        return;
    CRgn outside, inside;
    outside.CreateRectRgnIndirect(lpRect);
    CRect rcInside(lpRect);
    rcInside.InflateRect(-size.cx, -size.cy);
    rcInside &= *lpRect;
    inside.CreateRectRgnIndirect(rcInside);
    rgn.CombineRgn(&outside, &inside, RGN_XOR);
}

} // namespace

CBrush* CDC::GetHalftoneBrush()
{
    static CBrush brush;
    if (brush.m_hObject == nullptr) {
        static const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        HBITMAP hbm = ::CreateBitmap(8, 8, 1, 1, pattern);
        if (hbm != nullptr) {
            brush.Attach(::CreatePatternBrush(hbm));
            ::DeleteObject(hbm);
        }
    }
    return &brush;
}

void CDC::DrawDragRect(const RECT* lpRect, SIZE size, const RECT* lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast)
{
    if (pBrush == nullptr)
        pBrush = GetHalftoneBrush();
    if (pBrushLast == nullptr)
        pBrushLast = pBrush;
    CRgn rgnNew, rgnLast;
    frameRegion(rgnNew, lpRect, size);
    frameRegion(rgnLast, lpRectLast, sizeLast);
    // One pass over the parts that change when both outlines use one brush; otherwise the last
    // one is removed with its own brush before the new one is drawn.
    auto invert = [this](CRgn& rgn, CBrush* pFill) {
        CRect rcBox;
        if (rgn.GetRgnBox(&rcBox) == NULLREGION || rcBox.IsRectEmpty())
            return;
        const int nSaved = SaveDC();
        ::SelectClipRgn(m_hDC, rgn);
        ::SelectObject(m_hDC, static_cast<HBRUSH>(*pFill));
        PatBlt(rcBox.left, rcBox.top, rcBox.Width(), rcBox.Height(), PATINVERT);
        RestoreDC(nSaved);
    };
    if (pBrush == pBrushLast || pBrush->m_hObject == pBrushLast->m_hObject) {
        CRgn rgnUpdate;
        rgnUpdate.CreateRectRgn(0, 0, 0, 0);
        rgnUpdate.CombineRgn(&rgnLast, &rgnNew, RGN_XOR);
        invert(rgnUpdate, pBrush);
    } else {
        invert(rgnLast, pBrushLast);
        invert(rgnNew, pBrush);
    }
}
