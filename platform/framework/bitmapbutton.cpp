#include "platform/framework/bitmapbutton.h"

#include "platform/framework/app.h"
#include "platform/window/resload.h"
#include "platform/gdi/dcscope.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {

// Loads a named bitmap into the object; a null name loads nothing and succeeds.
bool loadInto(CBitmap& bitmap, LPCSTR lpszName)
{
    bitmap.DeleteObject();
    if (lpszName == nullptr)
        return true;
    HBITMAP hBitmap = ::LoadBitmap(AfxGetResourceHandle(), lpszName);
    return hBitmap != nullptr && bitmap.Attach(hBitmap);
}

LPCSTR resourceName(UINT nID) { return nID != 0 ? MAKEINTRESOURCE(nID) : nullptr; }

} // namespace

BOOL CBitmapButton::LoadBitmaps(LPCSTR lpszBitmapResource, LPCSTR lpszBitmapResourceSel,
                                LPCSTR lpszBitmapResourceFocus, LPCSTR lpszBitmapResourceDisabled)
{
    if (lpszBitmapResource == nullptr || !loadInto(m_bitmap, lpszBitmapResource))
        return FALSE;
    bool bAll = loadInto(m_bitmapSel, lpszBitmapResourceSel);
    bAll = loadInto(m_bitmapFocus, lpszBitmapResourceFocus) && bAll;
    bAll = loadInto(m_bitmapDisabled, lpszBitmapResourceDisabled) && bAll;
    return bAll;
}

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel, UINT nIDBitmapResourceFocus,
                                UINT nIDBitmapResourceDisabled)
{
    return LoadBitmaps(resourceName(nIDBitmapResource), resourceName(nIDBitmapResourceSel),
                       resourceName(nIDBitmapResourceFocus), resourceName(nIDBitmapResourceDisabled));
}

BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    CString name;
    GetWindowText(name);
    if (name.IsEmpty())
        return FALSE;
    // Up and down are required; focus and disabled are used when present.
    if (!LoadBitmaps(name + "U", name + "D"))
        return FALSE;
    loadInto(m_bitmapFocus, name + "F");
    loadInto(m_bitmapDisabled, name + "X");
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent()
{
    BITMAP bm{};
    if (m_bitmap.GetSafeHandle() == nullptr || !m_bitmap.GetBitmap(&bm))
        return;
    SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // The state picks the bitmap; a missing one falls back to the up bitmap.
    CBitmap* pBitmap = &m_bitmap;
    if ((lpDIS->itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle() != nullptr)
        pBitmap = &m_bitmapSel;
    else if ((lpDIS->itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle() != nullptr)
        pBitmap = &m_bitmapFocus;
    else if ((lpDIS->itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle() != nullptr)
        pBitmap = &m_bitmapDisabled;
    if (pBitmap->GetSafeHandle() == nullptr)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return;
    DcSelect selected(memDC.GetSafeHdc(), pBitmap->GetSafeHandle());
    const CRect rect(lpDIS->rcItem);
    pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memDC, 0, 0, SRCCOPY);
}
